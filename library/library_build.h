// Building the position library: every game file below the start folder is read, and the
// position after each move up to the depth is stored with the game's number and the move's
// Id, in "LibFile1.dat" and "LibFile2.dat" of the start folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/game.h"
#include "core/session.h"
#include "library/library_files.h"

namespace qor {

// Appends one entry for every node of the game's tree at most maxDepth moves below the root
// (the root itself excluded), in the order in which WalkPostOrderToDepth visits them: the
// position after the node's move, its Id negated for a variation move. The tree is walked
// once, each move made on the game's position and taken back on the way up. Throws
// FatalError when a stored move cannot be made. The game is left at its root. With `hashes`,
// the strong hash (PositionHash) of each entry's position is appended there too.
void CollectGamePositions(Game& game, std::int32_t gameNumber, int maxDepth,
                          std::vector<LibraryEntry>& out,
                          std::vector<std::uint64_t>* hashes = nullptr);

// The strong hash of the position after every node of the game file, by the node's Id as the
// library stores it (negated for a variation move), the way the build computes them; empty
// when the file cannot be read or a stored move cannot be made. Shows no message.
std::unordered_map<std::int32_t, std::uint64_t> ReplayedNodeHashes(const std::string& path);

// What one game file gives the library: its game text and positions, or why it gives none.
struct LibraryGameReading {
    enum class Outcome { Included, Excluded, LeftOut };
    Outcome outcome = Outcome::LeftOut;
    std::string reason;  // why a game was left out
    std::string text;    // the game text of an included game
    // The positions of an included game, with the game number 0 until it is given one, and
    // their strong hashes.
    std::vector<LibraryEntry> entries;
    std::vector<std::uint64_t> hashes;
};

// What a game read from a file gives the library: its game text (the path as the library
// stores it, with the game's result and colour letters) and its positions to maxDepth moves
// below the root; left out when the text does not fit or a stored move cannot be made.
LibraryGameReading LibraryPositionsOf(Game& game, std::string_view storedPath, int maxDepth);

// Reads one game file for the library on the session (a session of its own when files are
// read side by side) and walks its tree to maxDepth moves below the root. The session is
// left with the game read (or the new game a failed reading leaves).
LibraryGameReading ReadGameForLibrary(Session& session, const std::filesystem::path& file,
                                      const std::filesystem::path& startFolder, int maxDepth);

struct LibraryCreation {
    std::filesystem::path startFolder;
    int depth = 24;  // positions after half-moves 1 to depth - 1 are stored
    // Percent of the files done, after each file.
    std::function<void(int percent)> gauge;
    // How many game files are read side by side; 0 for one per core.
    int jobs = 0;
};

struct LibraryCreationOutcome {
    bool written = false;
    int filesFound = 0;
    int gamesIncluded = 0;
    std::int64_t positions = 0;
    // The lines for GameMemo, in the order of the scan: "Excluding " + path for each game
    // marked as excluded, and for each game left out for another reason, with the reason.
    struct MemoLine {
        std::string text;
        bool failed = false;  // left out for a reason other than its mark
    };
    std::vector<MemoLine> memoLines;
    int failures = 0;
    // The closing message, or the message of the file that could not be written.
    std::string message;
};

// The closing message: "Library information from " + games + " files, " + positions +
// " positions." + "  Reload RIDUzure".
std::string LibraryCreatedMessage(int games, std::int64_t positions);

// The scan over the start folder, the game files read on several threads and taken in the
// order of the scan, and the two files written with the side file of strong hashes, the three
// replacing the old ones as one (a failure at any point leaves the old library as it was).
// The messages of reading a game are shown on the session's platform in the order of the
// files, and the pending window messages are handled between files. The times of the files
// are asked of the session's platform from the reading threads. Starts with a new game
// (which offers to save a modified one) and leaves a new game behind. Shows no message
// itself.
LibraryCreationOutcome CreateLibrary(Session& session, const LibraryCreation& request);

}  // namespace qor
