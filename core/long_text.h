// A text field that may grow long (a move's comment, a player's name, the event): held on
// the heap, bounded by its width as a fixed-width field is, with the same interface.
// Assignment cuts longer input at the width and turns control characters (below 32) into
// blanks: the game file uses them as separators.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace qor {

// The widest a long text grows: a comment, a name, an event, a site or a round.
inline constexpr std::size_t kLongTextWidth = 4096;

template <std::size_t Width>
class LongText {
  public:
    LongText() = default;
    LongText(std::string_view text) { Assign(text); }  // NOLINT: implicit by design
    LongText& operator=(std::string_view text) {
        Assign(text);
        return *this;
    }

    void Assign(std::string_view text) {
        const std::size_t length = std::min(text.size(), Width);
        chars_.assign(text.data(), length);
        for (char& c : chars_) {
            if (static_cast<unsigned char>(c) < 32) c = ' ';
        }
    }

    std::string_view View() const { return chars_; }
    const std::string& Str() const { return chars_; }
    operator std::string_view() const { return chars_; }  // NOLINT
    std::size_t size() const { return chars_.size(); }
    bool empty() const { return chars_.empty(); }
    char operator[](std::size_t i) const { return chars_[i]; }
    static constexpr std::size_t Capacity() { return Width; }

    friend bool operator==(const LongText& a, std::string_view b) { return a.View() == b; }
    friend bool operator==(const LongText& a, const LongText& b) { return a.chars_ == b.chars_; }

  private:
    std::string chars_;
};

// A text for a layout of fixed width where a user reads it (a printout line, a report
// column): whole when it fits, else cut to leave room for the mark "…" (Windows-1252 byte
// 0x85) at the end. The texts are single-byte, so every cut falls between characters.
inline std::string FitWithMark(std::string_view text, std::size_t width) {
    if (text.size() <= width) return std::string(text);
    if (width == 0) return {};
    std::string fitted(text.substr(0, width - 1));
    fitted += '\x85';
    return fitted;
}

}  // namespace qor
