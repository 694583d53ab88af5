/*
 * Converts the library's records between structs and fixed-size bytes, and builds and splits the
 * text that describes a game. The integer helpers place bytes by shifting, so the files do not
 * depend on the machine's byte order. Encoding and decoding mirror each other's offsets, and
 * DecodeGameRecord relies on SplitGameText to judge the text, so a change to one side needs the
 * same change to the other.
 */
#include "library/library_files.h"

#include <algorithm>

namespace qor {

namespace {

void PutLittle32(char* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<char>((value >> (8 * i)) & 0xFFu);
}

std::uint32_t GetLittle32(const char* at) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= std::uint32_t{static_cast<unsigned char>(at[i])} << (8 * i);
    return value;
}

}  // namespace

// Byte 0 holds the length, bytes 1 to 123 the text and bytes 124 to 127 the time.
std::array<char, kGameRecordSize> EncodeGameRecord(const GameRecord& record) {
    std::array<char, kGameRecordSize> bytes{};
    const std::size_t length = std::min(record.text.size(), kGameTextCapacity);
    bytes[0] = static_cast<char>(length);
    std::copy_n(record.text.data(), length, bytes.data() + 1);
    PutLittle32(bytes.data() + 1 + kGameTextCapacity, record.modificationTime);
    return bytes;
}

std::optional<GameRecord> DecodeGameRecord(std::string_view bytes) {
    if (bytes.size() != kGameRecordSize) return std::nullopt;
    const std::size_t length = static_cast<unsigned char>(bytes[0]);
    if (length > kGameTextCapacity) return std::nullopt;
    GameRecord record;
    record.text.assign(bytes.data() + 1, length);
    // A zero byte inside the stated length also rejects the record; the time is accepted whatever
    // its value.
    if (record.text.find('\0') != std::string::npos || !SplitGameText(record.text))
        return std::nullopt;
    record.modificationTime = GetLittle32(bytes.data() + 1 + kGameTextCapacity);
    return record;
}

void AppendPositionRecord(std::string& out, const LibraryEntry& entry) {
    char bytes[kPositionRecordSize];
    PutLittle32(bytes, static_cast<std::uint32_t>(entry.gameNumber));
    // The cast keeps the bits of a negative Id: -13 is stored as 0xFFFFFFF3 and decodes to -13
    // again.
    PutLittle32(bytes + 4, static_cast<std::uint32_t>(entry.nodeId));
    // W0 to W3, each little-endian: the packed key's bytes from the lowest up.
    PutLittle32(bytes + 8, static_cast<std::uint32_t>(entry.key & 0xFFFFFFFFu));
    PutLittle32(bytes + 12, static_cast<std::uint32_t>(entry.key >> 32));
    out.append(bytes, kPositionRecordSize);
}

LibraryEntry DecodePositionRecord(const char* bytes) {
    LibraryEntry entry;
    entry.gameNumber = static_cast<std::int32_t>(GetLittle32(bytes));
    entry.nodeId = static_cast<std::int32_t>(GetLittle32(bytes + 4));
    // Both halves are widened first, since a 32-bit value cannot be shifted by 32.
    entry.key = std::uint64_t{GetLittle32(bytes + 8)} | std::uint64_t{GetLittle32(bytes + 12)}
                                                            << 32;
    return entry;
}

// For 15 March 2024, 10:30:45, the date is 44 << 9 | 3 << 5 | 15 = 0x586F, the time 10 << 11 | 30
// << 5 | 22 = 0x53D6, and the result 0x586F53D6.
std::uint32_t DosDateTime(const DateTime& moment) {
    if (moment.date.year < 1980) return (0u << 9 | 1u << 5 | 1u) << 16;
    // The year has seven bits, so 127 is the most it can hold; month, day and time are kept when
    // it is capped.
    const int year = std::min(moment.date.year, 2107) - 1980;
    const std::uint32_t date =
        static_cast<std::uint32_t>(year << 9 | moment.date.month << 5 | moment.date.day);
    const std::uint32_t time =
        static_cast<std::uint32_t>(moment.hour << 11 | moment.minute << 5 | moment.second / 2);
    return date << 16 | (time & 0xFFFFu);
}

std::string MakeGameText(std::string_view path, GameResult result, PlayedAs played) {
    static constexpr char kResultLetters[] = {'W', 'B', 'D', 'U'};
    const auto resultIndex = static_cast<std::size_t>(result);
    std::string text(path);
    text += ' ';
    // The enum's value is the index, so the table must follow the order of GameResult.
    text += resultIndex < 4 ? kResultLetters[resultIndex] : 'U';
    text += played == PlayedAs::White ? 'w' : played == PlayedAs::Black ? 'b' : '-';
    return text;
}

std::optional<GameTextParts> SplitGameText(std::string_view text) {
    // Searching from the end keeps blanks in the path: "my games/g1 Ww" gives "my games/g1", W and
    // w.
    const std::size_t blank = text.rfind(' ');
    if (blank == std::string_view::npos || blank == 0) return std::nullopt;
    GameTextParts parts;
    parts.path = text.substr(0, blank);
    if (blank + 1 < text.size()) parts.result = text[blank + 1];
    if (blank + 2 < text.size()) parts.colour = text[blank + 2];
    return parts;
}

std::string_view ColourWord(char colourLetter) {
    if (colourLetter == 'w') return "White";
    if (colourLetter == 'b') return "Black";
    return {};
}

std::string_view ResultText(char resultLetter) {
    switch (resultLetter) {
        case 'W':
            return "1-0";
        case 'D':
            return "\xBD-\xBD";
        case 'B':
            return "0-1";
        default:
            return {};
    }
}

}  // namespace qor
