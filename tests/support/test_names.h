// Names for the cases of parameterised tests, so that ctest lists them as words.
#pragma once

#include <string>
#include <string_view>

namespace qor::testing {

// A test name from a description: letters and digits kept, every word begun with a capital,
// everything else dropped ("Shift+F4 is not a Shift key" gives ShiftF4IsNotAShiftKey).
inline std::string TestNameFrom(std::string_view text) {
    std::string name;
    bool wordStart = true;
    for (const char c : text) {
        const bool lower = c >= 'a' && c <= 'z';
        const bool upper = c >= 'A' && c <= 'Z';
        const bool digit = c >= '0' && c <= '9';
        if (!lower && !upper && !digit) {
            wordStart = true;
            continue;
        }
        name += wordStart && lower ? static_cast<char>(c - 'a' + 'A') : c;
        wordStart = false;
    }
    return name;
}

}  // namespace qor::testing
