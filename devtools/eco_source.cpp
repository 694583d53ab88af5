/*
 * Turns tab-separated opening rows into EcoSourceLine records. ReadEcoSource loads the five files
 * in a fixed order and passes each text to ParseEcoSourceFile, which checks the shape of a row and
 * strips the move numbers; whether the moves are legal chess is not tested here. The first fault
 * fills error and ends the reading, and lines may then hold the rows before it, so callers look at
 * error first.
 */
#include "devtools/eco_source.h"

#include <sstream>

#include "storage/text_file.h"

namespace qor::devtools {

namespace {

// A line with n tabs gives n + 1 fields, so an empty line is one empty field. For the last field
// tab is npos, and substr cuts the oversized length to the rest of the line.
std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    return fields;
}

bool IsCode(std::string_view code) {
    return code.size() == 3 && code[0] >= 'A' && code[0] <= 'E' && code[1] >= '0' &&
           code[1] <= '9' && code[2] >= '0' && code[2] <= '9';
}

// "12." and "12..." are move numbers, not moves.
bool IsMoveNumber(std::string_view word) {
    // For "12..." digits is 2 and only dots follow. A bare "12" or a glued "1.e4" fails the test
    // and would be kept as a move.
    const std::size_t digits = word.find_first_not_of("0123456789");
    return digits != 0 && digits != std::string_view::npos &&
           word.find_first_not_of('.', digits) == std::string_view::npos;
}

}  // namespace

EcoSource ParseEcoSourceFile(std::string_view text, std::string_view origin) {
    EcoSource source;
    const auto lines = SplitLines(text);
    if (lines.empty() || lines[0] != "eco\tname\tpgn") {
        source.error = std::string(origin) + ": the first row is not \"eco, name, pgn\"";
        return source;
    }
    for (std::size_t row = 1; row < lines.size(); ++row) {
        // The heading is row 0, so the row after it is reported as 2. Blank rows are skipped but
        // still counted.
        const std::string where = std::string(origin) + ":" + std::to_string(row + 1);
        if (lines[row].empty()) continue;
        const auto fields = SplitTabs(lines[row]);
        if (fields.size() != 3 || !IsCode(fields[0]) || fields[1].empty()) {
            source.error = where + ": not a row of code, name and moves";
            return source;
        }
        EcoSourceLine line{std::string(fields[0]), std::string(fields[1]), {}, where};
        std::istringstream words{std::string(fields[2])};
        for (std::string word; words >> word;) {
            if (!IsMoveNumber(word)) line.moves.push_back(word);
        }
        if (line.moves.empty()) {
            source.error = where + ": no moves";
            return source;
        }
        source.lines.push_back(std::move(line));
    }
    return source;
}

EcoSource ReadEcoSource(const std::filesystem::path& folder) {
    EcoSource all;
    for (const char* name : {"a.tsv", "b.tsv", "c.tsv", "d.tsv", "e.tsv"}) {
        const auto text = ReadWholeFile(folder / name);
        if (!text) {
            all.error = (folder / name).string() + ": cannot be read";
            return all;
        }
        EcoSource one = ParseEcoSourceFile(*text, name);
        if (!one.error.empty()) {
            all.error = one.error;
            return all;
        }
        for (auto& line : one.lines)
            all.lines.push_back(std::move(line));
    }
    return all;
}

}  // namespace qor::devtools
