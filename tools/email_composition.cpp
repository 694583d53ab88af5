/*
 * Keeps the text gathered for an e-mail, with its caret and selection as offsets into the LF form.
 * Everything coming in through Paste or Close is brought to that form first, and TakeAll turns it
 * into CR LF on the way out.
 */
#include "tools/email_composition.h"

#include <algorithm>

namespace qor {

std::string WithLfLineEnds(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            // CR LF is one break, so the LF is skipped: both "a\r\nb" and "a\rb" become "a\nb".
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string WithCrLfLineEnds(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    // Going through LF first keeps breaks that are already CR LF from getting a second CR.
    for (const char c : WithLfLineEnds(text)) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

void EmailComposition::Paste(std::string_view text) {
    const std::string pasted = WithLfLineEnds(text);
    const std::size_t at = std::min<std::size_t>(std::size_t(std::max(caret_, 0)), text_.size());
    // The start was limited to the text's size above, so this subtraction cannot wrap.
    const std::size_t length =
        std::min<std::size_t>(std::size_t(std::max(selection_, 0)), text_.size() - at);
    text_.replace(at, length, pasted);
    caret_ = int(at + pasted.size());
    selection_ = 0;
}

void EmailComposition::Close(std::string_view text, int caret, int selectionLength) {
    text_ = WithLfLineEnds(text);
    const int size = int(text_.size());
    caret_ = std::clamp(caret, 0, size);
    // With 10 characters and the caret at 8, a selection of 5 is cut to 2.
    selection_ = std::clamp(selectionLength, 0, size - caret_);
}

std::string EmailComposition::TakeAll() {
    std::string all = WithCrLfLineEnds(text_);
    text_.clear();
    caret_ = 0;
    selection_ = 0;
    return all;
}

}  // namespace qor
