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

struct LibraryGame {
    std::string path;      // full path of the game file
    char result = 0;       // result letter
    char colour = 0;       // colour letter
    bool omitted = false;  // the file changed or went away after the library was built
    bool saved = false;    // saved since the load: its positions give no hits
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
    std::int64_t PositionCount() const { return static_cast<std::int64_t>(entries_.size()); }
    int OmittedCount() const { return omitted_; }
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

  private:
    std::vector<LibraryGame> games_;
    std::vector<LibraryPosition> entries_;  // by key; equal keys in reverse file order
    int omitted_ = 0;
    bool hasHashes_ = false;
    // The hashes of the nodes of the games replayed so far, by signed node Id; an empty map
    // for a game that could not be replayed.
    mutable std::unordered_map<std::int32_t, std::unordered_map<std::int32_t, std::uint64_t>>
        replayed_;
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
    // Full paths of the games left out because their files changed, in file order.
    std::vector<std::string> omittedPaths;
};

// Loads "LibFile1.dat" and "LibFile2.dat" of the start folder, with the hashes of
// "LibHash.dat" where it belongs to them, releasing what was in memory. A switch of the
// files that a build left halfway is finished first. On failure the entries read so far
// stay and take part in look-ups, but the library is not marked loaded. Ignore is switched
// off. A missing, damaged or out-of-date side file is no failure.
LibraryLoadOutcome LoadLibrary(PositionLibrary& library, const std::filesystem::path& startFolder,
                               const FileTimeSource& fileTimes);

// "Library information from " + files + " files, " + positions + " positions."
std::string LibraryInformation(std::int64_t files, std::int64_t positions);

// The caption of the disabled menu-bar item: the length of the game list + " Library files".
std::string LibraryCountCaption(const PositionLibrary& library);

}  // namespace qor
