/*
 * Converts text between Windows-1252 bytes and UTF-16 one character at a time, with the code page
 * table left to core/text_encoding.h. Decoding gives one unit for each byte, while encoding can
 * shorten the text.
 */
#include "shell/text_codec.h"

#include "core/text_encoding.h"

namespace qor {

namespace {

char16_t Decode(unsigned char byte) {
    return static_cast<char16_t>(UnicodeOfWindows1252(byte));
}

char Encode(char16_t unit) {
    const std::optional<unsigned char> byte = Windows1252OfUnicode(unit);
    return byte ? static_cast<char>(*byte) : '?';
}

}  // namespace

QString FromCp1252(std::string_view text) {
    QString result(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
    for (std::size_t i = 0; i < text.size(); ++i)
        result[static_cast<qsizetype>(i)] = QChar(Decode(static_cast<unsigned char>(text[i])));
    return result;
}

std::string ToCp1252(const QString& text) {
    std::string result;
    result.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A character outside the basic plane is one "?", not two.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
        // For the pair D83D DE00, i already stands on the second half while c still holds the
        // first, so one "?" is written. A lone surrogate ends here as well.
        result.push_back(c.isSurrogate() ? '?' : Encode(c.unicode()));
    }
    return result;
}

}  // namespace qor
