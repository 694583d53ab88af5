// The position library in memory: the game list of "LibFile1.dat" and the positions of
// "LibFile2.dat" as an index by key, answering a look-up with every entry of that key in
// the order of the hit list (the reverse of the file order).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "library/library_files.h"
#include "library/library_key.h"
#include "platform/platform.h"

namespace qor {

struct LibraryGame {
    std::string path;      // full path of the game file
    char result = 0;       // result letter
    char colour = 0;       // colour letter
    bool omitted = false;  // the file changed or went away after the library was built
    bool saved = false;    // saved since the load: its positions give no hits
};

class PositionLibrary {
  public:
    // Frees the entries and empties the game list; the flags go back to not loaded.
    void Release();

    // The game list in file order: game number n is Games()[n - 1].
    const std::vector<LibraryGame>& Games() const { return games_; }
    const LibraryGame* Game(std::int32_t number) const;
    std::int64_t PositionCount() const { return static_cast<std::int64_t>(entries_.size()); }
    int OmittedCount() const { return omitted_; }
    // The bytes the positions take in memory.
    std::size_t EntryBytes() const { return entries_.capacity() * sizeof(LibraryEntry); }

    // Every entry with the key, in hit-list order; games saved since the load included.
    std::span<const LibraryEntry> Matches(LibraryKey key) const;

    // The saved file's game stops producing hits until the next load.
    void InvalidateSavedGame(std::string_view path);

    // "Library loaded": set by a load that succeeded.
    bool loaded = false;
    // The check mark of Library > Ignore: look-ups are switched off.
    bool ignored = false;

    // For the loader: a game, and the positions of the file in file order, made into the
    // index once all are read.
    void AddGame(LibraryGame game);
    void SetEntries(std::vector<LibraryEntry> fileOrder);

  private:
    std::vector<LibraryGame> games_;
    std::vector<LibraryEntry> entries_;  // by key; equal keys in reverse file order
    int omitted_ = 0;
};

// The modification time of a game file as a DOS date and time; nullopt for a missing file.
using FileTimeSource = std::function<std::optional<std::uint32_t>(const std::filesystem::path&)>;
FileTimeSource PlatformFileTimes(Platform& platform);

inline constexpr std::string_view kLibraryLoadFailed =
    "Cannot load from the library files - use Library | Create";

// Reads the bytes of the two files into a library. Each call takes the next bytes of its file;
// the reading stops for good at the first record that does not make sense.
class LibraryReader {
  public:
    LibraryReader(const std::filesystem::path& startFolder, FileTimeSource fileTimes);

    // The whole of "LibFile1.dat". False when a record did not make sense (or was cut).
    bool ReadGames(PositionLibrary& library, std::string_view bytes);
    // The next bytes of "LibFile2.dat", in any pieces. False once a record did not make
    // sense; the records before it are kept.
    bool ReadPositions(const PositionLibrary& library, std::string_view bytes);
    // The end of "LibFile2.dat": false when it ends inside a record. Hands the positions to
    // the library.
    bool FinishPositions(PositionLibrary& library);

    // For the allocation: the expected number of position records.
    void ExpectPositions(std::uint64_t count);

    const std::vector<std::string>& OmittedPaths() const { return omitted_; }

  private:
    bool TakeRecord(const PositionLibrary& library, const char* bytes);

    std::filesystem::path startFolder_;
    FileTimeSource fileTimes_;
    std::vector<LibraryEntry> entries_;
    std::string partial_;
    std::int32_t lastGame_ = 0;
    bool stopped_ = false;
    std::vector<std::string> omitted_;
};

struct LibraryLoadOutcome {
    bool loaded = false;
    // The summary ("Library information from ...") or the failure message.
    std::string message;
    // Full paths of the games left out because their files changed, in file order.
    std::vector<std::string> omittedPaths;
};

// Loads "LibFile1.dat" and "LibFile2.dat" of the start folder, releasing what was in memory.
// On failure the entries read so far stay and take part in look-ups, but the library is
// not marked loaded. Ignore is switched off.
LibraryLoadOutcome LoadLibrary(PositionLibrary& library, const std::filesystem::path& startFolder,
                               const FileTimeSource& fileTimes);

// "Library information from " + files + " files, " + positions + " positions."
std::string LibraryInformation(std::int64_t files, std::int64_t positions);

// The caption of the disabled menu-bar item: the length of the game list + " Library files".
std::string LibraryCountCaption(const PositionLibrary& library);

}  // namespace qor
