#include "engine/engine_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace qor::engine {

namespace {

bool IsExecutableFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

std::string OnPath(std::string_view name) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return {};
    std::string_view folders(path);
    while (!folders.empty()) {
        const std::size_t colon = folders.find(':');
        std::string folder(folders.substr(0, colon));
        folders = colon == std::string_view::npos ? std::string_view{} : folders.substr(colon + 1);
        if (folder.empty()) folder = ".";
        std::string candidate = folder + "/" + std::string(name);
        if (IsExecutableFile(candidate)) return candidate;
    }
    return {};
}

// A name as the user gave it: a path as it is, a bare name on PATH.
std::string Resolve(std::string_view name) {
    if (name.find('/') != std::string_view::npos) {
        return IsExecutableFile(std::string(name)) ? std::string(name) : std::string();
    }
    return OnPath(name);
}

}  // namespace

std::string FindEnginePath(std::string_view chosen) {
    // A choice the user made is kept even when it does not run, so that the error names it.
    if (!chosen.empty()) {
        const std::string found = Resolve(chosen);
        return found.empty() ? std::string(chosen) : found;
    }
    if (const char* fromEnvironment = std::getenv("QOR_ENGINE");
        fromEnvironment != nullptr && *fromEnvironment != '\0') {
        const std::string found = Resolve(fromEnvironment);
        return found.empty() ? std::string(fromEnvironment) : found;
    }
    if (std::string found = OnPath("stockfish"); !found.empty()) return found;
    if (IsExecutableFile("/usr/games/stockfish")) return "/usr/games/stockfish";
    return {};
}

}  // namespace qor::engine
