/*
 * Splits PGN text into games at its Event tags and hands out each game's text by index. The bytes
 * are converted first and the games listed from the converted text, so the offsets in a row count
 * in that text and not in the file. GameText and FoldedIn both cut by the same row.
 */
#include "interchange/pgn_listing.h"

#include <algorithm>

#include "interchange/pgn_encoding.h"
#include "storage/text_file.h"

namespace qor {

// The outputs may be changed even when the result is false, as for a value without its closing
// quote, so they count only after true.
bool ReadTagLine(std::string_view line, std::string_view& name, std::string& value) {
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string_view::npos || line[at] != '[') return false;
    ++at;
    while (at < line.size() && line[at] == ' ')
        ++at;
    const std::size_t quote = line.find('"', at);
    if (quote == std::string_view::npos) return false;
    // npos is the largest size, so without a blank the quote ends the name: [Event "A"] and
    // [Event"A"] both give Event.
    const std::size_t nameEnd = std::min(line.find(' ', at), quote);
    name = line.substr(at, nameEnd - at);
    value.clear();
    for (std::size_t i = quote + 1; i < line.size(); ++i) {
        char c = line[i];
        if (c == '"') return true;
        if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\'))
            c = line[++i];
        // Without the cast, bytes from 128 up would be negative where char is signed and turn into
        // blanks.
        value += static_cast<unsigned char>(c) < 32 ? ' ' : c;
    }
    return false;
}

std::vector<PgnGameRow> ListPgnGames(std::string_view text) {
    std::vector<PgnGameRow> rows;
    std::size_t lineNumber = 0;
    std::string value;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ++lineNumber;
        std::string_view name;
        if (ReadTagLine(line, name, value)) {
            if (name == "Event") {
                // Text between two games stays with the earlier one; text before the first Event
                // is in no row.
                if (!rows.empty()) rows.back().end = start;
                rows.push_back({static_cast<int>(rows.size()) + 1, lineNumber, value, start, 0});
            } else if (!rows.empty()) {
                rows.back().details += " : ";
                rows.back().details += value;
            }
        }
        start = next;
    }
    if (!rows.empty()) rows.back().end = text.size();
    return rows;
}

std::optional<PgnFile> PgnFile::Read(const std::filesystem::path& file) {
    const std::optional<std::string> bytes = ReadWholeFile(file);
    if (!bytes) return std::nullopt;
    return PgnFile(*bytes);
}

PgnFile::PgnFile(std::string_view bytes)
    : text_(Windows1252FromFileBytes(bytes, &folded_)), games_(ListPgnGames(text_)) {}

std::vector<std::size_t> PgnFile::FoldedIn(std::size_t index) const {
    const PgnGameRow& row = games_.at(index);
    // Both searches need folded_ in rising order. In a row from 100 to 200, a folded offset 130
    // comes out as 30.
    const auto first = std::lower_bound(folded_.begin(), folded_.end(), row.begin);
    const auto last = std::lower_bound(first, folded_.end(), row.end);
    std::vector<std::size_t> folded(first, last);
    for (std::size_t& at : folded)
        at -= row.begin;
    return folded;
}

std::string_view PgnFile::GameText(std::size_t index) const {
    const PgnGameRow& row = games_.at(index);
    return std::string_view(text_).substr(row.begin, row.end - row.begin);
}

std::string ListingCaption(std::size_t games, std::string_view fileName) {
    return std::to_string(games) + (games == 1 ? " game" : " games") + " in " +
           std::string(fileName);
}

}  // namespace qor
