// The opening lines the ECO table is made from: tab-separated files a.tsv to e.tsv with the
// columns eco, name and pgn ("1. e4 c5 2. Nf3"), one line a row after a heading row.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qor::devtools {

struct EcoSourceLine {
    std::string code;                // "B20"
    std::string name;                // UTF-8: "Sicilian Defense: Najdorf Variation"
    std::vector<std::string> moves;  // "e4", "c5", "Nf3": the move numbers left out
    std::string origin;              // "b.tsv:12", for messages
};

struct EcoSource {
    std::vector<EcoSourceLine> lines;
    std::string error;  // empty when every file was read
};

// The rows of one file's text; origin names the file in the lines and in the error.
EcoSource ParseEcoSourceFile(std::string_view text, std::string_view origin);

// a.tsv to e.tsv of the folder, in this order.
EcoSource ReadEcoSource(const std::filesystem::path& folder);

}  // namespace qor::devtools
