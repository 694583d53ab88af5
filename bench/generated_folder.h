// A folder of generated game files shared by the benchmarks of one run: made once, in the
// temporary folder (removed at exit), or kept in the folder an environment variable names,
// so that repeated runs skip the writing.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace qor::bench {

// Removes the folder when the run ends.
inline void RemoveAtExit(const std::filesystem::path& path) {
    static std::vector<std::filesystem::path> folders;
    if (folders.empty()) {
        std::atexit([] {
            for (const std::filesystem::path& folder : folders) {
                std::error_code ignored;
                std::filesystem::remove_all(folder, ignored);
            }
        });
    }
    folders.push_back(path);
}

// Writes the folder with write(path) unless a finished one is there already.
template <typename Write>
std::filesystem::path GeneratedFolder(const char* keptVariable, const std::string& name,
                                      Write write) {
    const char* kept = std::getenv(keptVariable);
    const std::filesystem::path path =
        kept != nullptr
            ? std::filesystem::path(kept)
            : std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()));
    if (!std::filesystem::exists(path / "done")) {
        std::filesystem::remove_all(path);
        write(path);
        std::filesystem::create_directories(path / "done");
    }
    if (kept == nullptr) RemoveAtExit(path);
    return path;
}

}  // namespace qor::bench
