#include "storage/scan_game_files.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "storage/natural_order.h"

namespace qor {

namespace fs = std::filesystem;

namespace {

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsHidden(const fs::path& entry) {
    const std::string name = entry.filename().string();
    return name.empty() || name[0] == '.';
}

// The entries of a folder in natural order of their names; none when it cannot be read.
std::vector<fs::directory_entry> SortedEntries(const fs::path& folder) {
    std::vector<fs::directory_entry> entries;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) return entries;
    for (const fs::directory_iterator end; it != end; it.increment(error)) {
        if (error) break;
        entries.push_back(*it);
    }
    std::sort(entries.begin(), entries.end(),
              [](const fs::directory_entry& a, const fs::directory_entry& b) {
                  return NaturalLess(a.path().filename().native(), b.path().filename().native());
              });
    return entries;
}

bool IsOrdinaryFile(const fs::directory_entry& entry) {
    std::error_code error;
    return entry.is_regular_file(error) && !IsHidden(entry.path());
}

}  // namespace

bool HasExtensionNoCase(std::string_view fileName, std::string_view extension) {
    if (fileName.size() <= extension.size()) return false;
    const std::string_view tail = fileName.substr(fileName.size() - extension.size());
    return std::equal(tail.begin(), tail.end(), extension.begin(), extension.end(),
                      [](char a, char b) { return Lower(a) == Lower(b); });
}

bool HasGameFileExtension(std::string_view fileName) {
    return HasExtensionNoCase(fileName, ".qor");
}

std::vector<fs::path> FilesWithExtension(const fs::path& folder, std::string_view extension) {
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : SortedEntries(folder)) {
        if (IsOrdinaryFile(entry) &&
            HasExtensionNoCase(entry.path().filename().string(), extension))
            files.push_back(entry.path());
    }
    return files;
}

void ForEachGameFile(const fs::path& folder, const GameFileVisitor& visitor, Platform* platform) {
    const std::vector<fs::directory_entry> entries = SortedEntries(folder);
    for (const fs::directory_entry& entry : entries) {
        if (!IsOrdinaryFile(entry) || !HasGameFileExtension(entry.path().filename().string()))
            continue;
        visitor(entry.path());
        if (platform != nullptr) platform->ProcessPendingEvents();
    }
    for (const fs::directory_entry& entry : entries) {
        std::error_code error;
        if (IsHidden(entry.path()) || entry.is_symlink(error) || !entry.is_directory(error))
            continue;
        ForEachGameFile(entry.path(), visitor, platform);
    }
}

void ScanGameFiles(Session& session, const fs::path& folder, const GameFileVisitor& visitor) {
    ForEachGameFile(
        folder,
        [&](const fs::path& file) {
            session.app.gameFileName = file.string();
            visitor(file);
        },
        &session.platform);
}

void ScanGameFiles(Session& session, const GameFileVisitor& visitor) {
    std::error_code error;
    const fs::path current = fs::current_path(error);
    if (error) return;
    ScanGameFiles(session, current, visitor);
}

}  // namespace qor
