// The order in which folders of game files are listed and walked: names compared as a reader
// counts, a run of digits by its value, so "2.qor" comes before "10.qor" and "1000.qor"
// before "10000.qor"; other characters by their bytes.
#pragma once

#include <string_view>

namespace qor {

// True when `a` comes before `b`. Names equal by value ("01" and "1") fall back to their
// bytes, so the order is total and every run lists the same names the same way.
bool NaturalLess(std::string_view a, std::string_view b);

}  // namespace qor
