// The reader's own failure: thrown inside LoadGame and caught there, so it never reaches the
// user by itself; the user sees the one message for a damaged game file.
#pragma once

#include <stdexcept>
#include <string>

namespace qor {

class EQOR : public std::runtime_error {
  public:
    explicit EQOR(const std::string& text) : std::runtime_error(text) {}
};

}  // namespace qor
