// What every fuzz target shares: a finding stops the run with its reason (libFuzzer then
// saves the input), a FatalError that escapes the code under test is a finding, and the
// inputs that code reads from files are written into one scratch folder of the process,
// removed when the run ends.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "core/fatal_error.h"

namespace qor::fuzz {

// Prints "TARGET: what" and aborts.
[[noreturn]] inline void Finding(std::string_view what) {
    std::fprintf(stderr, "%s: %.*s\n", program_invocation_short_name, static_cast<int>(what.size()),
                 what.data());
    std::abort();
}

// The process's own folder in the temporary folder, made on first use.
inline const std::filesystem::path& ScratchFolder() {
    static const std::filesystem::path folder = [] {
        const std::filesystem::path path =
            std::filesystem::temp_directory_path() /
            (std::string("qor-") + program_invocation_short_name + "-" + std::to_string(getpid()));
        std::error_code error;
        std::filesystem::create_directories(path, error);
        if (error)
            Finding("cannot make the scratch folder " + path.string() + ": " + error.message());
        return path;
    }();
    // Registered after the path exists, so it runs before the path is destroyed.
    static const bool removedAtExit = std::atexit([] {
                                          std::error_code ignored;
                                          std::filesystem::remove_all(folder, ignored);
                                      }) == 0;
    (void)removedAtExit;
    return folder;
}

// Writes the bytes as the file `name` of the scratch folder (its subfolders made as needed)
// and returns its path. A file that cannot be written whole is a finding, since every later
// check would read something else.
inline std::filesystem::path WriteInput(std::string_view name, std::string_view bytes) {
    const std::filesystem::path path = ScratchFolder() / name;
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) Finding("cannot write the input file " + path.string());
    const bool whole =
        bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !whole) Finding("cannot write the input file " + path.string());
    return path;
}

// Runs one input's checks; a FatalError that escapes them is a finding.
template <class Checks>
int Guarded(Checks&& checks) {
    try {
        checks();
    } catch (const FatalError& error) {
        Finding("FatalError: " + error.BoxText());
    }
    return 0;
}

}  // namespace qor::fuzz
