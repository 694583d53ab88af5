#include "cli/eco_folder.h"

#include <cstdlib>
#include <string>

#include "library/eco_table.h"

namespace qor::cli {

namespace {

// The folder the launcher starts the program in, where it keeps its files.
std::filesystem::path WorkingFolder() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data != '\0')
        return std::filesystem::path(data) / "qor-chess";
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return std::filesystem::path(home) / ".local" / "share" / "qor-chess";
    return {};
}

}  // namespace

std::filesystem::path DefaultEcoFolder() {
    const std::filesystem::path working = WorkingFolder();
    std::error_code error;
    if (!working.empty() && std::filesystem::exists(working / std::string(kEcoDatName), error))
        return working;
    return QOR_SHIPPED_DATA;
}

}  // namespace qor::cli
