/*
 * Keeps the recent files as numbered menu captions, with no separate path stored. Paths are
 * recovered by cutting off the number prefix, so Caption and RecentFilePath must agree on its
 * length.
 */
#include "storage/recent_files.h"

#include <string>

#include "storage/file_commands.h"

namespace qor {

namespace {

// Index 0 gives "&1 " before the path. The prefix has three characters only for single-digit
// numbers, that is up to index 8.
std::string Caption(std::size_t index, std::string_view path) {
    return "&" + std::to_string(index + 1) + " " + std::string(path);
}

}  // namespace

// The result points into the entry's caption and is good only until that caption changes.
std::string_view RecentFilePath(const Settings::RecentFile& entry) {
    const std::string_view caption = entry.caption;
    return caption.size() > 3 ? caption.substr(3) : std::string_view{};
}

void AddToRecentFiles(Session& session) {
    if (session.app.refreshSuspended || session.app.importRunning) return;
    auto& entries = session.settings.recentFiles;
    const std::string path = session.app.gameFileName.Str();
    if (RecentFilePath(entries[0]) == path) return;

    // The first later entry naming the file, or the last one, gives up its place.
    std::size_t freed = entries.size() - 1;
    // The last entry needs no test, being the one given up anyway.
    for (std::size_t k = 1; k + 1 < entries.size(); ++k) {
        if (RecentFilePath(entries[k]) == path) {
            freed = k;
            break;
        }
    }
    // Runs downwards so that each entry is read before it is overwritten. Opening c in a, b, c, d
    // gives c, a, b, d, and each shifted caption is rebuilt with its new number.
    for (std::size_t j = freed; j > 0; --j) {
        entries[j].visible = entries[j - 1].visible;
        entries[j].caption = Caption(j, RecentFilePath(entries[j - 1]));
    }
    entries[0].caption = Caption(0, path);
    entries[0].visible = true;
}

bool OpenRecentFile(Session& session, int number) {
    if (number < 1 || number > static_cast<int>(session.settings.recentFiles.size())) return false;
    const auto& entry = session.settings.recentFiles[static_cast<std::size_t>(number - 1)];
    // An unused place is refused before any question about saving.
    if (!entry.visible) return false;
    if (!OfferToSaveGame(session)) return false;
    session.app.gameFileName = RecentFilePath(entry);
    session.app.pickedSquare = {};
    return LoadGame(session, true);
}

}  // namespace qor
