/*
 * Converts PGN text between file bytes and the program's Windows-1252. Both directions use the
 * same loop: a run of ASCII is copied whole, otherwise one character is converted, so the index
 * advances on every pass.
 */
#include "interchange/pgn_encoding.h"

#include "core/text_encoding.h"

namespace qor {

namespace {

// The number of ASCII bytes from `at` on, which read the same in both encodings and are
// copied as one piece.
std::size_t PlainRunAt(std::string_view text, std::size_t at) {
    std::size_t end = at;
    while (end < text.size() && static_cast<unsigned char>(text[end]) < 0x80)
        ++end;
    return end - at;
}

}  // namespace

std::string Windows1252FromFileBytes(std::string_view bytes) {
    if (bytes.starts_with(kUtf8ByteOrderMark)) bytes.remove_prefix(kUtf8ByteOrderMark.size());
    // The whole text is tested first, so bytes that break UTF-8 anywhere are returned unconverted
    // and the loop below decodes complete sequences.
    if (!IsValidUtf8(bytes)) return std::string(bytes);
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t plain = PlainRunAt(bytes, at);
        if (plain > 0) {
            out.append(bytes.substr(at, plain));
            at += plain;
            continue;
        }
        const Utf8Sequence sequence = DecodeUtf8At(bytes, at);
        const std::optional<unsigned char> mapped = Windows1252OfUnicode(sequence.code);
        out += mapped ? static_cast<char>(*mapped) : '?';
        at += sequence.length;
    }
    return out;
}

std::string Utf8FromWindows1252Text(std::string_view text) {
    std::string out;
    // An eighth more is a first estimate; the string grows when accented letters, such as E9
    // becoming C3 A9, need more.
    out.reserve(text.size() + text.size() / 8);
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t plain = PlainRunAt(text, at);
        if (plain > 0) {
            out.append(text.substr(at, plain));
            at += plain;
            continue;
        }
        AppendUtf8(out, UnicodeOfWindows1252(static_cast<unsigned char>(text[at++])));
    }
    return out;
}

}  // namespace qor
