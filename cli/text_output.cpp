#include "cli/text_output.h"

#include "core/text_encoding.h"

namespace qor::cli {

std::string Utf8FromWindows1252(std::string_view text) {
    std::string out;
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
        const std::optional<unsigned char> byte = Windows1252OfUnicode(sequence.code);
        out += byte ? static_cast<char>(*byte) : '?';
    }
    return out;
}

}  // namespace qor::cli
