/*
 * Compares two names in step, digit runs by value and other characters by byte, without converting
 * a run to an integer, so its length cannot overflow anything.
 */
#include "storage/natural_order.h"

namespace qor {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The run of digits at text[at], without its leading zeros; `at` moves past the run.
std::string_view DigitRun(std::string_view text, std::size_t& at) {
    const std::size_t start = at;
    while (at < text.size() && IsDigit(text[at]))
        ++at;
    std::string_view run = text.substr(start, at - start);
    // The last digit stays, so "000" becomes "0".
    while (run.size() > 1 && run.front() == '0')
        run.remove_prefix(1);
    return run;
}

}  // namespace

bool NaturalLess(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            const std::string_view x = DigitRun(a, i);
            const std::string_view y = DigitRun(b, j);
            // Without leading zeros the longer run is the larger number: 9 comes before 10.
            if (x.size() != y.size()) return x.size() < y.size();
            if (x != y) return x < y;
            continue;
        }
        if (a[i] != b[j])
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
        ++i;
        ++j;
    }
    // A name that is used up first comes first: "a" before "a1".
    if ((i < a.size()) != (j < b.size())) return j < b.size();
    return a < b;
}

}  // namespace qor
