// The games of a PGN file as the PGN dialog lists them: a game starts at each Event tag;
// its row holds the game's number, the line of that tag and the tag values of the game.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qor {

struct PgnGameRow {
    int number = 0;         // from 1
    std::size_t line = 0;   // of the Event tag, from 1
    std::string details;    // the Event value, then " : " and each further tag value
    std::size_t begin = 0;  // the game's text in PgnFile::Text(): from its Event line ...
    std::size_t end = 0;    // ... to the next game's Event line or the end of the file
};

class PgnFile {
  public:
    // The file read and listed; nullopt when it cannot be read.
    static std::optional<PgnFile> Read(const std::filesystem::path& file);
    // The bytes of a PGN file, in any of the encodings Windows1252FromFileBytes takes and
    // with CR LF or LF line ends.
    explicit PgnFile(std::string_view bytes);

    const std::string& Text() const { return text_; }  // Windows-1252
    const std::vector<PgnGameRow>& Games() const { return games_; }
    std::string_view GameText(std::size_t index) const;
    // The offsets in GameText(index) of the characters folded to Windows-1252 on reading.
    std::vector<std::size_t> FoldedIn(std::size_t index) const;

  private:
    // Before text_, which is filled with it.
    std::vector<std::size_t> folded_;  // offsets in text_, in order
    std::string text_;
    std::vector<PgnGameRow> games_;
};

// The games listed from a text: a line whose tag name is exactly Event, with its value
// closed by a second double quote, starts a new row; every other tag line with a closed
// value adds its value to the last row.
std::vector<PgnGameRow> ListPgnGames(std::string_view text);

// The name and value of a tag line ("[Name "Value"]", leading blanks allowed, no line end);
// false when the line is no tag or its value is not closed.
bool ReadTagLine(std::string_view line, std::string_view& name, std::string& value);

// "12 games in " + the file name ("1 game in ...").
std::string ListingCaption(std::size_t games, std::string_view fileName);

}  // namespace qor
