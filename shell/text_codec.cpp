#include "shell/text_codec.h"

#include "core/character_folding.h"
#include "core/text_encoding.h"

namespace qor {

namespace {

char16_t Decode(unsigned char byte) {
    return static_cast<char16_t>(UnicodeOfWindows1252(byte));
}

// The character's Windows-1252 byte, else its closest form there (Đ as D), else "?".
void Encode(std::string& out, char16_t unit) {
    const std::optional<std::string_view> form = Windows1252FormOf(unit);
    if (form) {
        out += *form;
    } else {
        out += '?';
    }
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
        if (c.isSurrogate()) {
            result.push_back('?');
        } else {
            Encode(result, c.unicode());
        }
    }
    return result;
}

}  // namespace qor
