// Replacing the library's files as one: LibFile1.dat, LibFile2.dat and the side file of
// hashes change together or not at all, so that a build that fails or is killed leaves the
// library that worked. The new files are written beside the old ones under staged names
// ("LibFile1.dat.new", ...) and synced; then an empty marker file says that they are whole,
// and only then are they renamed over the old ones and the marker removed. A switch cut off
// after the marker is finished by the next load or build; staged files without the marker
// are an unfinished build and are never read.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace qor {

inline constexpr std::string_view kLibrarySwitchMarker = "LibFiles.switch";
inline constexpr std::string_view kStagedSuffix = ".new";

// The three files a load reads.
struct LibraryFilePaths {
    std::filesystem::path games;
    std::filesystem::path positions;
    std::filesystem::path hashes;
};

// Finishes a switch that was cut off, where the folder lets it; the files to read: the live
// names, or the staged ones of a switch that could not be finished here (a folder the user
// cannot write to).
LibraryFilePaths LibraryFilesToRead(const std::filesystem::path& folder);

// Writes the three files as a set. Empty on success; otherwise "Cannot create FILE: reason",
// and the files that were there are as they were.
std::string ReplaceLibraryFiles(const std::filesystem::path& folder, std::string_view games,
                                std::string_view positions, std::string_view hashes);

// An advisory lock on the library's folder for as long as it lives: exclusive while files are
// switched, shared while they are read, so that a load never reads half a switch of another
// process. Without a lock (the folder cannot be opened) the work goes on unguarded.
class LibraryFolderLock {
  public:
    LibraryFolderLock(const std::filesystem::path& folder, bool exclusive);
    ~LibraryFolderLock();
    LibraryFolderLock(const LibraryFolderLock&) = delete;
    LibraryFolderLock& operator=(const LibraryFolderLock&) = delete;

  private:
    int descriptor_ = -1;
};

}  // namespace qor
