/*
 * Walks folders for game files and hands each one found to a visitor. SortedEntries reads one
 * folder and puts it in order, the small predicates decide what counts as a game file, and
 * ForEachGameFile visits a folder's files before it calls itself for the subfolders. ScanGameFiles
 * is the same walk with the session's game file name set before each visit. File system errors go
 * into error codes, so a folder that cannot be listed adds nothing and the walk goes on.
 */
#include "storage/scan_game_files.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "storage/natural_order.h"
#include "storage/text_file.h"

namespace qor {

namespace fs = std::filesystem;

namespace {

char Lower(char c) {
    // Folds A to Z alone, whatever the locale; bytes outside ASCII must match exactly.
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
        // A listing that fails partway keeps the entries read so far.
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
    // is_regular_file follows links, so a link to a regular file passes and a broken one does not.
    return entry.is_regular_file(error) && !IsHidden(entry.path());
}

// What an entry named like a game file is, when it is not one to read; empty for a game file.
std::string OddnessOf(const fs::directory_entry& entry, bool linksLeftOut) {
    std::error_code error;
    const bool link = entry.is_symlink(error);
    // Looks through the link, whereas is_symlink above looks at the link itself; the pair tells a
    // broken link from a link to a folder.
    const fs::file_status status = fs::status(entry.path(), error);
    if (link && !fs::exists(status)) return "a link that leads nowhere";
    if (fs::is_directory(status))
        return link ? "a link to a folder, not a game file" : "a folder, not a game file";
    if (!fs::is_regular_file(status)) return UnreadableReason(entry.path()).message();
    if (link && linksLeftOut) return "a link, left out";
    return {};
}

bool IsNamedLikeAGame(const fs::directory_entry& entry) {
    return !IsHidden(entry.path()) && HasGameFileExtension(entry.path().filename().string());
}

}  // namespace

std::vector<std::pair<fs::path, std::string>> OddGameEntries(const fs::path& folder) {
    std::vector<std::pair<fs::path, std::string>> odd;
    for (const fs::directory_entry& entry : SortedEntries(folder)) {
        if (!IsNamedLikeAGame(entry)) continue;
        std::string what = OddnessOf(entry, false);
        if (!what.empty()) odd.emplace_back(entry.path(), std::move(what));
    }
    return odd;
}

bool HasExtensionNoCase(std::string_view fileName, std::string_view extension) {
    // The name must be longer than the extension: "a.qor" passes, a bare ".qor" does not. This
    // also keeps the subtraction below from wrapping round.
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

void ForEachGameFile(const fs::path& folder, const GameFileVisitor& visitor, Platform* platform,
                     const OddEntries* odd) {
    // Listed before the first visit, so files the visitor creates in this folder are not visited.
    const std::vector<fs::directory_entry> entries = SortedEntries(folder);
    for (const fs::directory_entry& entry : entries) {
        if (!IsNamedLikeAGame(entry)) continue;
        if (odd != nullptr) {
            const std::string what = OddnessOf(entry, odd->linksLeftOut);
            if (!what.empty()) {
                if (odd->visitor) odd->visitor(entry.path(), what);
                continue;
            }
        }
        // Without `odd`, folders, broken links and pipes named like games are dropped here in
        // silence.
        if (!IsOrdinaryFile(entry)) continue;
        visitor(entry.path());
        if (platform != nullptr) platform->ProcessPendingEvents();
    }
    // A real folder named like a game, "old.qor" say, may have been told to `odd` above and is
    // still walked here.
    for (const fs::directory_entry& entry : entries) {
        std::error_code error;
        // The link test is needed because is_directory follows links; a link to a parent folder
        // would make the recursion go round.
        if (IsHidden(entry.path()) || entry.is_symlink(error) || !entry.is_directory(error))
            continue;
        ForEachGameFile(entry.path(), visitor, platform, odd);
    }
}

void ScanGameFiles(Session& session, const fs::path& folder, const GameFileVisitor& visitor,
                   const OddEntries* odd) {
    ForEachGameFile(
        folder,
        [&](const fs::path& file) {
            // Set before the visitor runs, which may rely on it. The former name is not put back
            // after the walk.
            session.app.gameFileName = file.string();
            visitor(file);
        },
        &session.platform, odd);
}

void ScanGameFiles(Session& session, const GameFileVisitor& visitor) {
    std::error_code error;
    const fs::path current = fs::current_path(error);
    if (error) return;
    ScanGameFiles(session, current, visitor);
}

}  // namespace qor
