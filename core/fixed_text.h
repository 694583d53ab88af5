// A text field of fixed width, held inline. Assignment cuts longer input at the width and
// turns control characters (below 32) into blanks: the game file uses them as separators.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qor {

template <std::size_t Width>
class FixedText {
    static_assert(Width < 256, "length is kept in one byte");

  public:
    FixedText() = default;
    FixedText(std::string_view text) { Assign(text); }  // NOLINT: implicit by design
    FixedText& operator=(std::string_view text) {
        Assign(text);
        return *this;
    }

    void Assign(std::string_view text) {
        length_ = static_cast<std::uint8_t>(std::min(text.size(), Width));
        for (std::size_t i = 0; i < length_; ++i) {
            auto c = static_cast<unsigned char>(text[i]);
            chars_[i] = c < 32 ? ' ' : static_cast<char>(c);
        }
    }

    std::string_view View() const { return {chars_.data(), length_}; }
    std::string Str() const { return std::string(View()); }
    operator std::string_view() const { return View(); }  // NOLINT
    std::size_t size() const { return length_; }
    bool empty() const { return length_ == 0; }
    char operator[](std::size_t i) const { return chars_[i]; }
    static constexpr std::size_t Capacity() { return Width; }

    friend bool operator==(const FixedText& a, std::string_view b) { return a.View() == b; }
    friend bool operator==(const FixedText& a, const FixedText& b) { return a.View() == b.View(); }

  private:
    std::array<char, Width> chars_{};
    std::uint8_t length_ = 0;
};

// Cuts a text to a width, as every fixed-width field does on assignment.
inline std::string CutTo(std::string_view text, std::size_t width) {
    return std::string(text.substr(0, std::min(text.size(), width)));
}

}  // namespace qor
