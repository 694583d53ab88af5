/*
 * Converts text between the Windows-1252 of the games and the UTF-8 of the terminal, and escapes
 * control characters so that printed rows keep their shape. The functions share no state and work
 * from left to right into a new string. Message conversion builds on the plain conversion, and
 * whole rows are escaped field by field through the function for one field.
 */
#include "cli/text_output.h"

#include <algorithm>

#include "core/character_folding.h"
#include "core/text_encoding.h"

namespace qor::cli {

std::string Utf8FromWindows1252(std::string_view text) {
    std::string out;
    // The extra eighth allows for characters that need more than one byte in UTF-8: 800 bytes
    // reserve 900. It is only an estimate, and the string still grows when accented text needs
    // more.
    out.reserve(text.size() + text.size() / 8);
    for (const char c : text)
        AppendUtf8(out, UnicodeOfWindows1252(static_cast<unsigned char>(c)));
    return out;
}

std::string Windows1252FromUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Sequence sequence = DecodeUtf8At(text, at);
        if (sequence.length == 0) {
            out += '?';
            ++at;
            continue;
        }
        at += sequence.length;
        // Its own byte, else its closest form (Đ as D), else "?".
        const std::optional<std::string_view> form = Windows1252FormOf(sequence.code);
        if (form) {
            out += *form;
        } else {
            out += '?';
        }
    }
    return out;
}

std::string Utf8FromMessage(std::string_view text, std::span<const std::string> fileNames) {
    std::string out;
    while (!text.empty()) {
        // The earliest file name in what is left, the longest where two start together.
        std::size_t at = text.size();
        std::size_t length = 0;
        for (const std::string& name : fileNames) {
            // An empty name would be found at position 0 with length 0; nothing would then be
            // removed from the text and the outer loop would never end.
            if (name.empty()) continue;
            const std::size_t found = text.find(name);
            // A name that is not found gives npos, which is larger than any position and so fails
            // both tests. With "a.qor" and "a.qor.old" both starting at the same place, the longer
            // one wins.
            if (found < at || (found == at && found != text.size() && name.size() > length)) {
                at = found;
                length = name.size();
            }
        }
        // Without any match, at is the whole length and length is 0: the rest is converted,
        // nothing is copied, and the text becomes empty, which ends the loop.
        out += Utf8FromWindows1252(text.substr(0, at));
        out += text.substr(at, length);
        text.remove_prefix(std::min(text.size(), at + length));
    }
    return out;
}

std::string RowField(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // The unsigned value matters: the bytes of a multi-byte UTF-8 character are 0x80 and above
        // and must pass the test below, but as signed chars they would be negative and be escaped.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            out += c;
            continue;
        }
        switch (c) {
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default: {
                // The high four bits give the first digit and the low four the second: byte 0x1b
                // becomes \x1b.
                constexpr char kDigits[] = "0123456789abcdef";
                out += "\\x";
                out += kDigits[byte >> 4];
                out += kDigits[byte & 15];
            }
        }
    }
    return out;
}

std::string RowOfFields(std::string_view row) {
    std::string out;
    for (;;) {
        // The row is split before escaping, since RowField would turn the separating tabs into \t.
        // Empty fields between two tabs are kept, and the last field is the one with no tab after
        // it.
        const std::size_t tab = row.find('\t');
        out += RowField(row.substr(0, tab));
        if (tab == std::string_view::npos) return out;
        out += '\t';
        row.remove_prefix(tab + 1);
    }
}

}  // namespace qor::cli
