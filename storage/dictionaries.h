// Compressed game files: the twelve dictionaries that stand before the node lines, and the
// expansion of the two-character codes in a node line back into the text they replace.
//
// A code is a marker (character 14 + k for dictionary k) followed by an index character
// (32 + i for entry i); it stands for the three characters of that entry. Entries may hold
// codes of earlier dictionaries, which is why expansion runs from dictionary 11 down to 0.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qor {

inline constexpr int kDictionaryCount = 12;
inline constexpr int kMaxDictionaryEntries = 94;
inline constexpr char kFirstMarker = 14;  // dictionary 0; dictionary k uses 14 + k
inline constexpr char kFirstIndexChar = 32;

struct Dictionaries {
    // Each entry is three characters, or fewer when its line ended early.
    std::array<std::vector<std::string>, kDictionaryCount> entries;
};

// Reads the twelve dictionary lines starting at lines[next] and advances next past them.
// Throws EQOR for a missing line, a count that is not two hexadecimal digits ("Hex char?")
// or a count above 94.
Dictionaries ReadDictionaries(const std::vector<std::string_view>& lines, std::size_t& next);

// Expands every code of the line, dictionary 11 first. Throws EQOR for a marker without an
// index character, an index the dictionary does not have, or a line that grows past any size
// a game file could hold (entries that keep producing their own marker).
std::string ExpandLine(const Dictionaries& dictionaries, std::string_view line);
// The same into `line`, with `scratch` as work space; both keep their capacity from one node
// line to the next.
void ExpandLine(const Dictionaries& dictionaries, std::string_view text, std::string& line,
                std::string& scratch);

}  // namespace qor
