#include "cli/text_output.h"

#include <array>
#include <cstdint>

namespace qor::cli {

namespace {

// Unicode of the bytes 0x80 to 0x9F; the rest of the upper half equals Latin-1.
constexpr std::array<std::uint16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace

std::string Utf8FromWindows1252(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 && byte < 0xA0) {
            AppendUtf8(out, kHighControls[byte - 0x80]);
        } else {
            AppendUtf8(out, byte);
        }
    }
    return out;
}

std::string Windows1252FromUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t k = 0; k < text.size();) {
        const auto lead = static_cast<unsigned char>(text[k]);
        std::uint32_t code = lead;
        std::size_t length = 1;
        if (lead >= 0xC2 && lead < 0xE0) {
            length = 2;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            length = 3;
        } else if (lead >= 0xF0 && lead < 0xF5) {
            length = 4;
        } else if (lead >= 0x80) {
            out += '?';
            ++k;
            continue;
        }
        if (length > 1) {
            if (k + length > text.size()) {
                out += '?';
                break;
            }
            code = lead & (0x7F >> length);
            bool valid = true;
            for (std::size_t c = 1; c < length; ++c) {
                const auto next = static_cast<unsigned char>(text[k + c]);
                valid = valid && (next & 0xC0) == 0x80;
                code = code << 6 | (next & 0x3F);
            }
            if (!valid) {
                out += '?';
                ++k;
                continue;
            }
        }
        k += length;
        if (code < 0x80 || (code >= 0xA0 && code < 0x100)) {
            out += static_cast<char>(code);
            continue;
        }
        char mapped = '?';
        for (std::size_t c = 0; c < kHighControls.size(); ++c)
            if (kHighControls[c] == code) mapped = static_cast<char>(0x80 + c);
        out += mapped;
    }
    return out;
}

}  // namespace qor::cli
