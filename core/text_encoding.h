// The program's texts are Windows-1252 bytes; the world outside speaks Unicode. The one table
// between the two, and the reading and writing of UTF-8, for every boundary that converts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qor {

// The Unicode character of a Windows-1252 byte; the five bytes the code page leaves
// undefined give the control characters of the same number, as Windows maps them.
char32_t UnicodeOfWindows1252(unsigned char byte);
// The Windows-1252 byte of a character, or nullopt when the code page has no place for it.
std::optional<unsigned char> Windows1252OfUnicode(char32_t code);

// One UTF-8 sequence at `at`: its length and character; length 0 when it is malformed (an
// overlong form, a surrogate, a character past U+10FFFF or a sequence cut short).
struct Utf8Sequence {
    std::size_t length = 0;
    char32_t code = 0;
};
Utf8Sequence DecodeUtf8At(std::string_view bytes, std::size_t at);
bool IsValidUtf8(std::string_view bytes);
// The number of ASCII bytes (below 0x80) from `at` on, up to the first other byte or the end.
std::size_t AsciiRunAt(std::string_view bytes, std::size_t at);
void AppendUtf8(std::string& out, char32_t code);

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

}  // namespace qor
