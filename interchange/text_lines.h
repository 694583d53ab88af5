// A text assembled line by line, as the hidden text buffer of a window holds it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qor {

class TextLines {
  public:
    void Add(std::string line) { lines_.push_back(std::move(line)); }
    // Every line of a text (CR LF or LF ends), as a paste into the buffer adds them.
    void AddText(std::string_view text);
    const std::vector<std::string>& Lines() const { return lines_; }
    bool Empty() const { return lines_.empty(); }
    // Each line followed by CR LF.
    std::string Text() const;

  private:
    std::vector<std::string> lines_;
};

}  // namespace qor
