/*
 * Finds a file by name, first by the exact path and then by going through the folder's entries
 * without regard to ASCII case.
 */
#include "tools/program_file.h"

#include <string>
#include <system_error>

namespace qor {

namespace {

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace

std::filesystem::path ProgramFile(const std::filesystem::path& folder, std::string_view name) {
    const std::filesystem::path exact = folder / std::string(name);
    std::error_code error;
    if (std::filesystem::exists(exact, error)) return exact;
    // The error code keeps a missing folder from throwing; the loop then ends and the exact path
    // is returned. Entries come in no fixed order, so of two names differing only in case either
    // may be taken.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        if (SameIgnoringAsciiCase(it->path().filename().string(), name)) return it->path();
    }
    return exact;
}

}  // namespace qor
