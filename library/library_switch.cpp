#include "library/library_switch.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "library/hash_side_file.h"
#include "library/library_files.h"
#include "storage/text_file.h"

namespace qor {

namespace fs = std::filesystem;

namespace {

struct Names {
    fs::path live;
    fs::path staged;
};

Names NamesOf(const fs::path& folder, std::string_view name) {
    return {folder / name, folder / (std::string(name) + std::string(kStagedSuffix))};
}

// In the order of the renames: the positions first, so that a reader of the old layout that
// meets a switch cut off between them sees new positions beside the old game list and stops
// at the first record that names a game the list lacks, rather than the reverse.
std::array<Names, 3> AllNames(const fs::path& folder) {
    return {NamesOf(folder, kPositionFileName), NamesOf(folder, kGameFileName),
            NamesOf(folder, kLibraryHashFileName)};
}

bool Exists(const fs::path& file) {
    std::error_code error;
    return fs::exists(fs::symlink_status(file, error));
}

// The bytes into a new file of that name (never through a link), synced. The system's
// reason on failure, with nothing left behind.
std::string WriteSynced(const fs::path& file, std::string_view bytes) {
    ::unlink(file.c_str());
    const std::error_code failure = WriteNewFile(file, bytes, true, 0644);
    if (!failure) return {};
    ::unlink(file.c_str());
    return failure.message();
}

// Renames whatever is still staged. Empty on success, else "Cannot create FILE: reason".
std::string FinishSwitch(const fs::path& folder) {
    for (const Names& names : AllNames(folder)) {
        if (!Exists(names.staged)) continue;
        if (::rename(names.staged.c_str(), names.live.c_str()) != 0)
            return "Cannot create " + names.live.string() + ": " + std::strerror(errno);
    }
    SyncFolder(folder);
    const fs::path marker = folder / kLibrarySwitchMarker;
    if (::unlink(marker.c_str()) != 0 && errno != ENOENT)
        return "Cannot remove " + marker.string() + ": " + std::strerror(errno);
    SyncFolder(folder);
    return {};
}

}  // namespace

LibraryFolderLock::LibraryFolderLock(const fs::path& folder, bool exclusive) {
    descriptor_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor_ >= 0) {
        while (::flock(descriptor_, exclusive ? LOCK_EX : LOCK_SH) != 0 && errno == EINTR) {
        }
    }
}

LibraryFolderLock::~LibraryFolderLock() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

LibraryFilePaths LibraryFilesToRead(const fs::path& folder) {
    const auto names = AllNames(folder);
    LibraryFilePaths paths{names[1].live, names[0].live, names[2].live};
    if (!Exists(folder / kLibrarySwitchMarker)) return paths;
    if (FinishSwitch(folder).empty()) return paths;
    // The new set is whole but cannot be moved into place here: read it where it is.
    if (Exists(names[0].staged)) paths.positions = names[0].staged;
    if (Exists(names[1].staged)) paths.games = names[1].staged;
    if (Exists(names[2].staged)) paths.hashes = names[2].staged;
    return paths;
}

std::string ReplaceLibraryFiles(const fs::path& folder, std::string_view games,
                                std::string_view positions, std::string_view hashes) {
    // A switch that an earlier build left halfway goes through first, so that its staged
    // files are not mistaken for ours; if it cannot, nothing more is touched.
    if (Exists(folder / kLibrarySwitchMarker)) {
        if (std::string failure = FinishSwitch(folder); !failure.empty()) return failure;
    }
    const auto names = AllNames(folder);
    const std::string_view contents[] = {positions, games, hashes};
    auto dropStaged = [&names] {
        for (const Names& n : names)
            ::unlink(n.staged.c_str());
    };
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string reason = WriteSynced(names[i].staged, contents[i]);
        if (!reason.empty()) {
            dropStaged();
            return "Cannot create " + names[i].live.string() + ": " + reason;
        }
    }
    SyncFolder(folder);
    const fs::path marker = folder / kLibrarySwitchMarker;
    if (const std::string reason = WriteSynced(marker, {}); !reason.empty()) {
        dropStaged();
        return "Cannot create " + marker.string() + ": " + reason;
    }
    SyncFolder(folder);
    for (const Names& n : names) {
        if (::rename(n.staged.c_str(), n.live.c_str()) != 0) {
            // The set is whole and marked: the next load or build finishes the switch.
            return "Cannot create " + n.live.string() + ": " + std::strerror(errno);
        }
    }
    SyncFolder(folder);
    ::unlink(marker.c_str());
    SyncFolder(folder);
    return {};
}

}  // namespace qor
