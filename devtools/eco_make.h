// Turns named opening lines into the program's ECO table: ECO.dat (identifier, parent, text;
// CR LF lines of at most 40 characters) and ECO.lib (one 16-byte record per line with the
// key of its position), with the side tables ECOHash.dat (the strong hash of each position)
// and ECOMen.dat (what each position holds that a game only loses).
//
// Every line is replayed from the initial position with the program's own move reader. A
// name "Family: Variation, Sub-variation" gives levels 1, 2 and 3 (further parts stay with
// level 3); each entry holds only its own level's text, the others come from the entries
// above it. An entry's parent is the nearest shorter line whose moves begin it and whose
// name is its own or one level up; otherwise the entry of the name one level up. Names that
// no line carries get an entry of their own, placed before the line that needs it and given
// that line's key, so it never wins a match. Where a line would pass 40 characters the
// words of the table's "#" abbreviations are shortened, then the code left out where the
// parent has the same one, and only then are the last parts of the name dropped.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devtools/eco_source.h"

namespace qor::devtools {

struct EcoFiles {
    std::string dat;
    std::string lib;
    std::string hashes;    // ECOHash.dat: the strong hash of each record's position
    std::string material;  // ECOMen.dat: EcoMaterialOf each record's position
    int lines = 0;         // entries in ECO.dat, the closing line included
    int nameEntries = 0;   // entries for names no line carries
    int shortened = 0;     // names that lost parts to fit
    std::string error;     // a line that does not replay or whose name cannot be written
};

EcoFiles MakeEcoFiles(const std::vector<EcoSourceLine>& lines);

// The name in the program's single-byte code page, with the spelling "Defence" of the
// abbreviation table; nullopt for a character the code page lacks and no plain letter
// stands for.
std::optional<std::string> TableName(std::string_view utf8Name);

// "Family: Variation, Sub-variation, ..." (or without the colon, "Family, with d5") as parts.
std::vector<std::string> NameParts(std::string_view name);

}  // namespace qor::devtools
