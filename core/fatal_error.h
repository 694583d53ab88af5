// The program's stop for states that must not occur. The front end shows
// "Error : " + Text() + "?" with a single Yes button and ends the program.
#pragma once

#include <stdexcept>
#include <string>

namespace qor {

class FatalError : public std::runtime_error {
  public:
    explicit FatalError(const std::string& text) : std::runtime_error(text) {}
    std::string Text() const { return what(); }
    // The text of the error box.
    std::string BoxText() const { return "Error : " + Text() + "?"; }
};

}  // namespace qor
