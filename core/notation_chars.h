// Small character helpers shared by the notation files. Every read of a text position goes
// through CharAt, so short or odd texts never lead to a read past their end.
#pragma once

#include <cstddef>
#include <string_view>

namespace qor::notation_chars {

// The character at index i, or '\0' when the text is shorter; '\0' is never compared for.
inline char CharAt(std::string_view text, std::size_t i) {
    return i < text.size() ? text[i] : '\0';
}
inline bool IsFileLetter(char c) {
    return c >= 'a' && c <= 'h';
}
inline bool IsRankDigit(char c) {
    return c >= '1' && c <= '8';
}
inline bool Contains(std::string_view text, char c) {
    return text.find(c) != std::string_view::npos;
}

}  // namespace qor::notation_chars
