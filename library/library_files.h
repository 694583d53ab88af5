// The two files of the position library, field by field and little-endian:
// "LibFile1.dat", one 128-byte record per game, and "LibFile2.dat", one 16-byte record per
// position stored.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/game_records.h"
#include "platform/platform.h"

namespace qor {

inline constexpr std::string_view kGameFileName = "LibFile1.dat";
inline constexpr std::string_view kPositionFileName = "LibFile2.dat";

inline constexpr std::size_t kGameRecordSize = 128;
inline constexpr std::size_t kPositionRecordSize = 16;
// The game text: the game file's path, a blank, the result letter and the colour letter.
inline constexpr std::size_t kGameTextCapacity = 123;

struct GameRecord {
    std::string text;                    // at most kGameTextCapacity bytes
    std::uint32_t modificationTime = 0;  // DOS date in the high word, time in the low word
};

// One position stored; also the entry the library keeps in memory, so that it costs 16 bytes.
struct LibraryEntry {
    std::int32_t gameNumber = 0;  // 1-based index into the game records
    std::int32_t nodeId = 0;      // the move's Id, negated for a variation move; never 0
    std::uint64_t key = 0;        // LibraryKey::Packed()
    bool operator==(const LibraryEntry&) const = default;
};
static_assert(sizeof(LibraryEntry) == 16);

// The 128 bytes of a record; the bytes after the text are zero. The text must fit.
std::array<char, kGameRecordSize> EncodeGameRecord(const GameRecord& record);
// nullopt when the record does not make sense: a length beyond 123, or a text that is not a
// path, a blank and the two letters (the letters may be missing: libraries made before paths
// were stored relative cut long texts at 123 characters).
std::optional<GameRecord> DecodeGameRecord(std::string_view bytes);

void AppendPositionRecord(std::string& out, const LibraryEntry& entry);
// The 16 bytes as they stand; the caller decides whether they make sense.
LibraryEntry DecodePositionRecord(const char* bytes);

// The 32-bit DOS date and time of a moment: seconds in steps of two, years 1980 to 2107
// (earlier moments give 1 January 1980, later ones 2107).
std::uint32_t DosDateTime(const DateTime& moment);

// The game text of a game file: path, blank, result letter ("W", "B", "D", "U") and colour
// letter ("w", "b", "-").
std::string MakeGameText(std::string_view path, GameResult result, PlayedAs played);

struct GameTextParts {
    std::string path;
    char result = 0;  // 0 when the text ends after the blank
    char colour = 0;
};
// The path is the text before the last blank; nullopt when there is no blank or no path.
std::optional<GameTextParts> SplitGameText(std::string_view text);

// "White" for "w", "Black" for "b", empty for anything else.
std::string_view ColourWord(char colourLetter);
// "1-0" for "W", "½-½" (Windows-1252) for "D", "0-1" for "B", empty for anything else.
std::string_view ResultText(char resultLetter);

}  // namespace qor
