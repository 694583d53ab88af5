// The position library in memory: the game list of "LibFile1.dat" and the positions of
// "LibFile2.dat" as an index by key, answering a look-up with every entry of that key in
// the order of the hit list (the reverse of the file order). Equal keys do not make equal
// positions, so each entry of a key is a candidate until its stored position is confirmed:
// by the strong hash of the side file "LibHash.dat", or, where that file is missing or
// belongs to other library files, by replaying the game file to the entry's node.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "library/hash_side_file.h"
#include "library/library_files.h"
#include "library/library_key.h"
#include "platform/platform.h"

namespace qor {

// The modification time of a game file as a DOS date and time; nullopt for a missing file.
using FileTimeSource = std::function<std::optional<std::uint32_t>(const std::filesystem::path&)>;

struct LibraryGame {
    std::string path;      // full path of the game file
    char result = 0;       // result letter
    char colour = 0;       // colour letter
    bool omitted = false;  // the file changed or went away after the library was built
    bool saved = false;    // saved since the load: its positions give no hits
    // Whether `omitted` is known: a library whose file times are checked as games are hit
    // learns it the first time an entry of the game is confirmed.
    bool timeChecked = true;
    std::uint32_t builtTime = 0;  // the file's time when the library was built
};

// When the loader compares the game files' times with those the library was built with: all
// at the load (the window lists the changed games), or only for the games of the hits, the
// first time one is listed (a single look-up need not visit every file).
enum class FileTimeCheck { AtLoad, WhenHit };

// What a load keeps: every entry, for the window, which looks up each position it shows; or,
// for a single look-up, only the entries of its key.
struct LibraryLoadScope {
    FileTimeCheck times = FileTimeCheck::AtLoad;
    std::optional<LibraryKey> onlyKey;
};

// An entry in memory: the record and the strong hash of its position (when the side file
// gave it).
struct LibraryPosition : LibraryEntry {
    std::uint64_t hash = 0;
};

class PositionLibrary {
  public:
    // Frees the entries and empties the game list; the flags go back to not loaded.
    void Release();

    // The game list in file order: game number n is Games()[n - 1].
    const std::vector<LibraryGame>& Games() const { return games_; }
    const LibraryGame* Game(std::int32_t number) const;
    // Whether the game's file changed or went away since the build; asks the file system
    // the first time when the times are checked as games are hit.
    bool Omitted(std::int32_t number) const;
    std::int64_t PositionCount() const { return static_cast<std::int64_t>(entries_.size()); }
    // The games known to be omitted, and their paths in file order.
    int OmittedCount() const { return omitted_; }
    std::vector<std::string> OmittedPaths() const;
    // "Library information from ..." for the games and positions not known to be omitted.
    std::string Summary() const;
    // The bytes the positions take in memory.
    std::size_t EntryBytes() const { return entries_.capacity() * sizeof(LibraryPosition); }

    // Every entry with the key, in hit-list order; games saved since the load included.
    // Candidates only: Confirms says which of them hold the position.
    std::span<const LibraryPosition> Matches(LibraryKey key) const;

    // Whether the entry's stored position is the position of this strong hash (PositionHash):
    // from the side file's hash, else by reading the game file and replaying it to the node
    // (remembered per game until the next load). An entry whose game cannot be read or
    // replayed, or no longer has the node, is not confirmed.
    bool Confirms(const LibraryPosition& entry, std::uint64_t positionHash) const;
    // True when the side file gave the hashes of all entries.
    bool HasHashes() const { return hasHashes_; }

    // The saved file's game stops producing hits until the next load.
    void InvalidateSavedGame(std::string_view path);

    // "Library loaded": set by a load that succeeded.
    bool loaded = false;
    // The check mark of Library > Ignore: look-ups are switched off.
    bool ignored = false;

    // For the loader: a game, and the positions of the file in file order, made into the
    // index once all are read.
    void AddGame(LibraryGame game);
    // hasHashes: the entries' hash fields hold the side file's hashes.
    void SetEntries(std::vector<LibraryPosition> fileOrder, bool hasHashes);
    // Where the times of games not yet checked come from.
    void CheckTimesWith(FileTimeSource fileTimes) { fileTimes_ = std::move(fileTimes); }
    // The positions the files hold for the games not omitted at the load, in all and game by
    // game (entries of other keys included when only one key was kept).
    void SetStoredPositions(std::int64_t total, std::vector<std::int32_t> byGame);

  private:
    // Learnt by Omitted, so mutable like the replayed hashes.
    mutable std::vector<LibraryGame> games_;
    std::vector<LibraryPosition> entries_;  // by key; equal keys in reverse file order
    mutable int omitted_ = 0;
    std::int64_t storedPositions_ = 0;
    std::vector<std::int32_t> storedByGame_;
    // Stored positions of games found omitted after the load.
    mutable std::int64_t omittedPositions_ = 0;
    FileTimeSource fileTimes_;
    bool hasHashes_ = false;
    // The hashes of the nodes of the games replayed so far, by signed node Id; an empty map
    // for a game that could not be replayed.
    mutable std::unordered_map<std::int32_t, std::unordered_map<std::int32_t, std::uint64_t>>
        replayed_;
};

FileTimeSource PlatformFileTimes(Platform& platform);

inline constexpr std::string_view kLibraryLoadFailed =
    "Cannot load from the library files - use Library | Create";

// Reads the bytes of the two files into a library. Each call takes the next bytes of its file;
// the reading stops for good at the first record that does not make sense.
class LibraryReader {
  public:
    LibraryReader(const std::filesystem::path& startFolder, FileTimeSource fileTimes,
                  LibraryLoadScope scope = {});

    // The whole of "LibFile1.dat". False when a record did not make sense (or was cut), or
    // its game's path leads out of the start folder.
    bool ReadGames(PositionLibrary& library, std::string_view bytes);
    // The hashes of the side file, one for each record of "LibFile2.dat" in file order, and
    // the checksum of the two library files they were made for. Used only when the files
    // read are those: otherwise the candidates are confirmed by replay.
    void UseHashes(std::vector<std::uint64_t> hashes, std::uint64_t binding);
    // The next bytes of "LibFile2.dat", in any pieces. False once a record did not make
    // sense; the records before it are kept.
    bool ReadPositions(const PositionLibrary& library, std::string_view bytes);
    // The end of "LibFile2.dat": false when it ends inside a record. Hands the positions to
    // the library.
    bool FinishPositions(PositionLibrary& library);

    // For the allocation: the expected number of position records.
    void ExpectPositions(std::uint64_t count);

    const std::vector<std::string>& OmittedPaths() const { return omitted_; }
    // What did not make sense, for the message: "record N ...". Empty when all did.
    const std::string& Problem() const { return problem_; }
    // Whether the problem is in the positions (else in the game list).
    bool ProblemInPositions() const { return problemInPositions_; }

  private:
    bool TakeRecord(const PositionLibrary& library, const char* bytes);

    std::filesystem::path startFolder_;
    FileTimeSource fileTimes_;
    LibraryLoadScope scope_;
    std::int64_t stored_ = 0;
    std::vector<std::int32_t> storedByGame_;
    std::vector<LibraryPosition> entries_;
    std::string partial_;
    std::int32_t lastGame_ = 0;
    bool stopped_ = false;
    std::vector<std::string> omitted_;
    std::uint64_t records_ = 0;  // position records taken, omitted games' included
    Checksum64 checksum_;        // of the game list's bytes, then the positions'
    std::vector<std::uint64_t> hashes_;
    std::optional<std::uint64_t> binding_;
    std::string problem_;
    bool problemInPositions_ = false;
};

struct LibraryLoadOutcome {
    bool loaded = false;
    // The summary ("Library information from ...") or the failure message.
    std::string message;
    // After a failure: the file and what is wrong with it ("DIR/LibFile2.dat: No such file or
    // directory").
    std::string problem;
    // Full paths of the games left out because their files changed, in file order (with the
    // times checked as games are hit: none yet).
    std::vector<std::string> omittedPaths;
};

// Loads "LibFile1.dat" and "LibFile2.dat" of the start folder, with the hashes of
// "LibHash.dat" where it belongs to them, releasing what was in memory. A switch of the
// files that a build left halfway is finished first. On failure the entries read so far
// stay and take part in look-ups, but the library is not marked loaded. Ignore is switched
// off. A missing, damaged or out-of-date side file is no failure.
LibraryLoadOutcome LoadLibrary(PositionLibrary& library, const std::filesystem::path& startFolder,
                               const FileTimeSource& fileTimes, LibraryLoadScope scope = {});

// "Library information from " + files + " files, " + positions + " positions."
std::string LibraryInformation(std::int64_t files, std::int64_t positions);

// The caption of the disabled menu-bar item: the length of the game list + " Library files".
std::string LibraryCountCaption(const PositionLibrary& library);

}  // namespace qor
