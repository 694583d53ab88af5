// The first line of a game file (the header line), as the reports read it: whole, however
// long its comment, so the result letters at its end are always reached.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qor {

// The first line without its line end; nullopt when the file cannot be opened or read.
std::optional<std::string> ReadHeaderLine(const std::filesystem::path& file);

// The header line cut at its field separators: the seven texts White, Black, tournament,
// start date, adjudication date, my reference and comment, then the rest of the line (the
// result letter and the "I played" letter). A line with fewer separators fills what it has;
// `complete` tells whether the seventh separator was there.
struct HeaderFields {
    std::array<std::string_view, 7> fields;
    std::string_view tail;
    bool complete = false;
};
HeaderFields SplitHeaderLine(std::string_view line);

// Windows-1252 letters in upper case, accented ones included.
char UpperCase1252(char c);
std::string UpperCase1252(std::string_view text);

// "s" unless the count is exactly one, for "3 files", "1 hit".
inline std::string Plural(long long count, std::string_view word) {
    return std::to_string(count) + " " + std::string(word) + (count == 1 ? "" : "s");
}

}  // namespace qor
