// Reference collections: PGN files the user keeps as stores of games, each with an index kept
// in the working folder (never beside the PGN unless asked). The PGN stays the store; the
// index only points into it. This header says where an index lives, what state it is in, how
// it is built, and which collections the working folder has registered.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reference/reference_types.h"

namespace qor::reference {

// Folder of the working folder (startDirectory) that holds the indexes and the list of
// registered collections.
inline constexpr const char* kIndexRootName = "References";
// The list of registered collections inside that folder.
inline constexpr const char* kCollectionListName = "collections.txt";
// Positions stored per game unless asked otherwise: the positions before half-moves 1 to 40.
inline constexpr int kDefaultDepth = 40;

// The index folder of a PGN below an index root: root / (PGN's stem + "-" + 16 hex digits of
// a hash of its absolute path), so two PGNs of one name in different folders never share one.
std::filesystem::path IndexFolderFor(const std::filesystem::path& pgn,
                                     const std::filesystem::path& indexRoot);
// The default root: startDirectory / kIndexRootName.
std::filesystem::path DefaultIndexRoot(const std::filesystem::path& startDirectory);

// ---- State ---------------------------------------------------------------------------------

enum class IndexState : std::uint8_t {
    UpToDate,    // the PGN has the size and time the index was built from
    Grown,       // the PGN is longer, same start; extended by the next build if the old
                 // part proves unchanged, else rebuilt
    Stale,       // the PGN's size or time changed otherwise: rebuilt by the next build
    Damaged,     // an index file is missing, cut short or fails its check: rebuilt
    Foreign,     // the folder holds something that is not our index, or one of another
                 // version or of another PGN: refused, rebuilt
    Missing,     // no index yet
    PgnMissing,  // the PGN cannot be found or read
};

struct IndexCheck {
    IndexState state = IndexState::Missing;
    std::string reason;  // a sentence for the user; empty when up to date
};

// Compares the index's manifest with the PGN as it is now. Reads only the manifest and the
// PGN's size and time (and its first bytes for Grown); never changes a file.
IndexCheck CheckIndex(const std::filesystem::path& pgn, const std::filesystem::path& indexFolder);

// The PGN and depth an index was built from, as its manifest says; nothing when the manifest
// cannot be read or is not ours.
struct IndexOrigin {
    std::filesystem::path pgn;
    int depth = kDefaultDepth;
};
std::optional<IndexOrigin> OriginOf(const std::filesystem::path& indexFolder);

// "up to date", "grown", "stale", "damaged", "foreign", "missing", "PGN missing".
std::string StateText(IndexState state);

// ---- Building ------------------------------------------------------------------------------

struct BuildProgress {
    std::int64_t games = 0;       // games read so far (in this build, not counting old ones)
    std::int64_t bytesRead = 0;   // of the PGN, from where this build started
    std::int64_t bytesTotal = 0;  // the bytes this build reads
    double gamesPerSecond = 0;    // 0 until a tenth of a second has passed
    double secondsLeft = -1;      // from the bytes still to read; below 0: not known yet
};

struct BuildRequest {
    std::filesystem::path pgn;
    std::filesystem::path indexFolder;  // usually IndexFolderFor(pgn, root)
    int depth = kDefaultDepth;          // positions before half-moves 1 to depth (1 to 255)
    unsigned threads = 0;               // 0: the machine's cores
    // Called from the building thread a few times a second and once at the end; never after
    // BuildIndex returns. May be empty.
    std::function<void(const BuildProgress&)> progress;
    // Set (from any thread) to stop the build soon; the previous index, if any, stays.
    const std::atomic<bool>* cancel = nullptr;
    // Rebuild from scratch even if the index is up to date or could be extended.
    bool force = false;
};

// A game that could not be read: its number in the PGN (1 = first), the line its text
// starts on, and why.
struct UnreadableGame {
    std::int64_t number = 0;
    std::int64_t line = 0;
    std::string reason;
};

struct BuildOutcome {
    enum class Kind : std::uint8_t {
        UpToDate,   // nothing to do
        Built,      // written from scratch
        Extended,   // the games added at the PGN's end were indexed
        Cancelled,  // stopped by the cancel flag; the previous index is as it was
        Failed,     // see outcome.reasons; the previous index is as it was
    };
    Kind kind = Kind::Failed;
    Outcome outcome;  // ok for UpToDate, Built, Extended (even with games left out)
    IndexState before = IndexState::Missing;  // what CheckIndex said at the start
    std::int64_t games = 0;                   // games in the index now
    std::int64_t gamesAdded = 0;              // read and indexed by this build
    std::int64_t positions = 0;               // stored positions in the index now
    std::vector<UnreadableGame> unreadable;   // by this build, in the PGN's order
    double seconds = 0;
};

// Brings the index up to date: nothing when it is, an extension when the PGN only grew at its
// end (the old part checked unchanged), otherwise a full build (a damaged or foreign index is
// refused, named in the reasons, and replaced). Streams the PGN on several threads in bounded
// memory. The files are written beside their final names and renamed, the manifest last, so
// a build that is killed leaves the previous index usable (or none), never a half one.
// Readers that have the old index open keep their view of it.
BuildOutcome BuildIndex(const BuildRequest& request);

// "Built 1,234 games (5,678 positions) in 1.2 s" and the like: one sentence of the outcome.
std::string BuildSummary(const BuildOutcome& outcome);
// "Game 17 (line 340): <reason>"
std::string UnreadableText(const UnreadableGame& game);

// ---- Registered collections ------------------------------------------------------------------

struct Collection {
    std::filesystem::path pgn;          // absolute
    std::filesystem::path indexFolder;  // absolute
};

// The collections registered in the working folder, in the order they were added. A missing
// list is an empty one; a line that makes no sense is skipped.
std::vector<Collection> LoadCollections(const std::filesystem::path& startDirectory);

// Adds the PGN (made absolute) with its index below `indexRoot`, or below the default root
// when that is empty; a PGN already registered keeps its entry. Writes the list; builds
// nothing. The added entry is returned through `added` when given.
Outcome AddCollection(const std::filesystem::path& startDirectory, const std::filesystem::path& pgn,
                      const std::filesystem::path& indexRoot = {}, Collection* added = nullptr);

// Takes the PGN off the list; with `deleteIndex`, its index folder goes too (the PGN never).
Outcome RemoveCollection(const std::filesystem::path& startDirectory,
                         const std::filesystem::path& pgn, bool deleteIndex);

// Reads the list's text (for the fuzz target and the tests); lines are PGN TAB index folder.
std::vector<Collection> ParseCollectionList(std::string_view text);

}  // namespace qor::reference
