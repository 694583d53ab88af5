/*
 * Converts single characters between Windows-1252 and Unicode, and reads, checks and writes UTF-8.
 * One table serves both directions of the code page, by index one way and by search the other. The
 * validity check alternates between skipping ASCII runs and decoding one longer sequence, and a
 * zero length is how the decoder reports malformed input.
 */
#include "core/text_encoding.h"

#include <array>
#include <cstring>

namespace qor {

namespace {

// Unicode of the bytes 0x80 to 0x9F; the rest of the upper half equals Latin-1.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

char32_t UnicodeOfWindows1252(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : char32_t{byte};
}

// A code from 0x80 to 0x9F is no shortcut to the same byte: 0x81 is found in the table, but 0x80
// is not and gives nullopt.
std::optional<unsigned char> Windows1252OfUnicode(char32_t code) {
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<unsigned char>(code);
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == code) return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

// The caller must pass an `at` below the size, since the lead byte is read before any length
// check.
Utf8Sequence DecodeUtf8At(std::string_view bytes, std::size_t at) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80) return {1, lead};
    std::size_t length = 0;
    char32_t least = 0;
    // 0xC0 and 0xC1 could only begin overlong forms, so two-byte leads start at 0xC2.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        least = 0x10000;
    } else {
        return {};
    }
    if (at + length > bytes.size()) return {};
    // The shift keeps just the lead's payload bits. For E2 82 AC the mask is 0x0F, and the steps
    // give 2, then 130, then 0x20AC.
    char32_t code = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(bytes[at + k]);
        if ((next & 0xC0) != 0x80) return {};
        code = code << 6 | (next & 0x3F);
    }
    // The lead byte alone does not rule out everything: E0 80 80 decodes to 0, below the least
    // value of 0x800, and F4 90 80 80 passes 0x10FFFF.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
    return {length, code};
}

std::size_t AsciiRunAt(std::string_view bytes, std::size_t at) {
    // Eight bytes at a time while no top bit is set: game texts are mostly ASCII.
    std::size_t end = at;
    while (bytes.size() - end >= sizeof(std::uint64_t)) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + end, sizeof word);
        // The word only tells that some byte is not ASCII; the byte loop below finds which one.
        if ((word & 0x8080808080808080ull) != 0) break;
        end += sizeof word;
    }
    while (end < bytes.size() && static_cast<unsigned char>(bytes[end]) < 0x80)
        ++end;
    return end - at;
}

bool IsValidUtf8(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        at += AsciiRunAt(bytes, at);
        // The run may have reached the end, where there is no lead byte left to decode.
        if (at == bytes.size()) break;
        const Utf8Sequence sequence = DecodeUtf8At(bytes, at);
        if (sequence.length == 0) return false;
        at += sequence.length;
    }
    return true;
}

void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace qor
