/*
 * Converts text between UTF-8 and Windows-1252. Incoming file bytes are judged as a whole: either
 * all of them are valid UTF-8 and get converted, or they are kept as they stand. Both directions
 * copy runs of ASCII in one piece and handle other characters one at a time.
 */
#include "interchange/pgn_encoding.h"

#include "core/character_folding.h"
#include "core/text_encoding.h"

namespace qor {

std::string Windows1252FromFileBytes(std::string_view bytes, std::vector<std::size_t>* foldedAt) {
    if (bytes.starts_with(kUtf8ByteOrderMark)) bytes.remove_prefix(kUtf8ByteOrderMark.size());
    // A lone 0xE9 before an ASCII letter is not valid UTF-8, so such text passes through
    // unchanged.
    if (!IsValidUtf8(bytes)) return std::string(bytes);
    std::string out;
    out.reserve(bytes.size());
    AppendWindows1252OfUtf8(bytes, out, foldedAt);
    return out;
}

void AppendWindows1252OfUtf8(std::string_view bytes, std::string& out,
                             std::vector<std::size_t>* foldedAt) {
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t plain = AsciiRunAt(bytes, at);
        if (plain > 0) {
            out.append(bytes.substr(at, plain));
            at += plain;
            continue;
        }
        const Utf8Sequence sequence = DecodeUtf8At(bytes, at);
        if (const std::optional<unsigned char> own = Windows1252OfUnicode(sequence.code)) {
            out += static_cast<char>(*own);
        } else if (const std::optional<std::string_view> folded =
                       Windows1252FormOf(sequence.code)) {
            // Recorded before appending, so it is the offset in out where the replacement begins,
            // counting text already there.
            if (foldedAt != nullptr) foldedAt->push_back(out.size());
            out += *folded;
        } else {
            out += '?';
        }
        at += sequence.length;
    }
}

std::string Utf8FromWindows1252Text(std::string_view text) {
    std::string out;
    // The extra eighth is only a first allowance for characters that grow; the string can still
    // expand.
    out.reserve(text.size() + text.size() / 8);
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t plain = AsciiRunAt(text, at);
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
