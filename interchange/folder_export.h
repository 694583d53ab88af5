// A folder's game files written into one PGN file, each game as the PGN of Copy to
// Clipboard renders it (move comments on unless asked otherwise), the games one after the other.
// The list offered is preselected from each file's header line: "My Games only" leaves out the
// games I did not play, "Completed Games only" those without a result.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "core/game.h"
#include "interchange/game_text.h"

namespace qor {

inline constexpr std::string_view kDirPgnCaption =
    "Export Selected files (*.QOR) in PGN Format from Selected directory";

struct ExportListItem {
    std::string name;  // the file name in the folder
    bool selected = false;
    bool headerRead = true;  // false when the file has no header line to preselect by
};

// The game files ("*.qor") of the folder sorted by name, each preselected unless myGamesOnly
// and its "I played" letter is "-", or completedOnly and its result letter is "U". A file
// whose header line cannot be read is listed unselected.
std::vector<ExportListItem> ExportList(const std::filesystem::path& folder, bool myGamesOnly,
                                       bool completedOnly);

// The names of the game files of the folder in the order of ExportList, without reading them:
// the list when nothing is left out. Only the names are held, so that a folder of any size
// is listed in little room.
std::vector<std::string> ExportNames(const std::filesystem::path& folder);

// Whether the folder holds an entry named like a game file (not hidden) that is no file to
// read: what OddGameEntries would name. Looked at without holding the listing.
bool AnyOddGameEntry(const std::filesystem::path& folder);

struct FolderExportRequest {
    std::filesystem::path folder;
    std::vector<std::string> names;  // the files to write, in this order
    std::filesystem::path output;
    // "Suppress comments from [Site] PGN tag": the game comment is written as "?".
    bool suppressComment = true;
    // The variations too, in parentheses; "%ccsnt" with the Sent date of each move.
    bool variations = false;
    bool ccsnt = false;
    // The comments of the moves, with their arrows and coloured squares.
    bool moveComments = true;
    // The ECO code of a game for its ECO tag; none gives "?". With more than one thread it is
    // called from them all at once, each time with a game of its own.
    std::function<std::string(const Game& game)> classify;
    // In place of classify: makes a namer for each thread of the export, which names the
    // ECO code from the game line as the text is written, so the line is played once for both.
    std::function<std::unique_ptr<OpeningNamer>()> namer;
    // Games read and rendered side by side; the file is the same for any number.
    unsigned threads = 1;
    // Counts the games done as they are done, for a progress display; may be null.
    std::atomic<int>* done = nullptr;
};

struct FolderExportOutcome {
    bool written = false;
    int games = 0;
    long long plies = 0;
    std::vector<std::string> unreadable;  // files that did not load, left out
    std::string message;                  // when not written: "Cannot write " + the output file
    std::error_code reason;               // and the system's reason
};

// Writes the PGN file in UTF-8 through a temporary file and a rename, so that a failure
// leaves no half file under the name (and a file there as it was). No game selected writes
// an empty file. The games go to the temporary file as they are rendered, a few at a time,
// so that the memory taken does not grow with their number.
FolderExportOutcome ExportFolderToPgn(const FolderExportRequest& request);

// The PGN text (Windows-1252) of one loaded game as the export writes it.
std::string ExportedGameText(const Game& game, const FolderExportRequest& request,
                             const std::string& eco);
// The same with the ECO code named by the namer (which sees the game line from the game's
// start position).
std::string ExportedGameText(const Game& game, const FolderExportRequest& request,
                             OpeningNamer& namer);

}  // namespace qor
