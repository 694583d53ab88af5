/*
 * Reads the first line of a game file and cuts it into fields, and gives the upper-case form of
 * Windows-1252 text that searches compare with.
 */
#include "reports/header_line.h"

#include <fstream>

#include "storage/game_file.h"

namespace qor {

std::optional<std::string> ReadHeaderLine(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string line;
    // An empty file sets both the fail and the end-of-file state; it yields an empty line, not
    // nullopt.
    if (!std::getline(in, line) && !in.eof()) return std::nullopt;
    if (in.bad()) return std::nullopt;
    // The file is opened in binary mode, so the CR of a CR LF line end is still there.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// The fields are views into `line`, so the text behind it must outlive the result.
HeaderFields SplitHeaderLine(std::string_view line) {
    HeaderFields header;
    std::size_t start = 0;
    for (std::size_t k = 0; k < header.fields.size(); ++k) {
        const std::size_t end = line.find(kFieldSeparator, start);
        // The last piece goes into the current field; later fields and the tail stay empty.
        if (end == std::string_view::npos) {
            header.fields[k] = line.substr(start);
            return header;
        }
        header.fields[k] = line.substr(start, end - start);
        start = end + 1;
    }
    header.tail = line.substr(start);
    header.complete = true;
    return header;
}

char UpperCase1252(char c) {
    const auto u = static_cast<unsigned char>(c);
    // Capitals lie 32 below their small letters.
    if (u >= 'a' && u <= 'z') return static_cast<char>(u - 32);
    // à..þ except the division sign; š, œ, ž and ÿ have their capitals lower in the table.
    if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return static_cast<char>(u - 32);
    switch (u) {
        case 0x9A:
            return static_cast<char>(0x8A);
        case 0x9C:
            return static_cast<char>(0x8C);
        case 0x9E:
            return static_cast<char>(0x8E);
        case 0xFF:
            return static_cast<char>(0x9F);
        default:
            return c;
    }
}

std::string UpperCase1252(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        c = UpperCase1252(c);
    return upper;
}

}  // namespace qor
