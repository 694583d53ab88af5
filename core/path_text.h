// A path held in memory: the open game's file, the games folder, the start folder. It keeps
// every byte it is given, as long as the system allows a path to be (4,095 bytes); a longer
// one is refused where it is taken, never cut. The fixed records that store a path (the
// library's game list) keep their own width and say so when a path does not fit.
#pragma once

#include <string>
#include <string_view>

namespace qor {

class PathText {
  public:
    PathText() = default;
    PathText(std::string_view text) : text_(text) {}  // NOLINT: implicit, as the texts are
    PathText& operator=(std::string_view text) {
        text_.assign(text);
        return *this;
    }

    std::string_view View() const { return text_; }
    const std::string& Str() const { return text_; }
    operator std::string_view() const { return text_; }  // NOLINT
    std::size_t size() const { return text_.size(); }
    bool empty() const { return text_.empty(); }
    char operator[](std::size_t i) const { return text_[i]; }
    // The longest path the system opens: PATH_MAX less its closing NUL.
    static constexpr std::size_t Capacity() { return 4095; }

    friend bool operator==(const PathText& a, std::string_view b) { return a.View() == b; }
    friend bool operator==(const PathText& a, const PathText& b) { return a.View() == b.View(); }

  private:
    std::string text_;
};

}  // namespace qor
