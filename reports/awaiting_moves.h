// Games awaiting a move: over every game file below a folder, my games still in progress
// split into those where I am to move (with the days since the opponent's move came in) and
// those where the opponent is (with the days since I sent mine), the longest waits first.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/session.h"
#include "platform/platform.h"
#include "storage/game_line_summary.h"
#include "storage/server_game_record.h"

namespace qor {

enum class AwaitingSide { MyMove, TheirMove };

// Where a row's date comes from: the last move's Received or Sent field, or, when that
// field is empty or holds no date, the time the file was last changed.
enum class WaitingSince { Received, Sent, FileChanged };

struct AwaitingRow {
    std::filesystem::path file;
    AwaitingSide side = AwaitingSide::MyMove;
    std::string opponent;  // Windows-1252, as stored
    std::string event;
    int plies = 0;  // the last game move's number of half-moves from the start
    bool whiteStarts = true;
    MoveLanguage language = MoveLanguage::English;
    std::string shortMove;  // the last game move; both empty before the first move
    std::string longMove;
    WaitingSince source = WaitingSince::FileChanged;
    std::optional<Date> since;  // none when no date could be found at all
    std::optional<long> days;   // days from `since` to today
    // What the server said at the last fetch of a server game (the record beside its file).
    std::optional<ServerGameRecord> server;
};

// The order of each section: by my time left on the server (least first), by my time per
// move left until the next time control, or by the days waited (longest first). Under the
// first two, games without a server clock follow in the order of the days waited.
enum class AwaitingOrder { MyTimeLeft, TimePerMove, LongestWait };

struct AwaitingReport {
    std::filesystem::path folder;        // the folder read
    std::vector<AwaitingRow> myMove;     // oldest first
    std::vector<AwaitingRow> theirMove;  // oldest first
    // One message per game file that could not be read: "Cannot read " + path.
    std::vector<std::string> messages;
    std::vector<std::filesystem::path> unreadable;
};

// A date as correspondence players write it in the move details, read by the game's date
// reader (game/date_reading.h): "2026.03.07", "7 Mar 26", "7Mar2026", "7 Mar", "07/03/2026",
// "7.3.26", "7/3". A date without a year is the latest such day not after today. Nullopt for
// any other text or a day that does not exist.
std::optional<Date> ParseMoveDate(std::string_view text, Date today);

// The row of one game, or nullopt when the game is not one that waits: finished, not mine,
// or the side to move not decided by "I played". `changed` is the file's change time.
std::optional<AwaitingRow> AwaitingRowFor(const GameLineSummary& game,
                                          const std::filesystem::path& file,
                                          std::optional<Date> changed, Date today);

// Every game file of the folder and its subfolders (in the walk order of the reports),
// sorted by days, longest first; rows without a date last, ties by file path. The platform
// gives today, the files' change times and handles pending window messages between files.
// A file written before short forms were stored is read in full for the short form of its
// last move (and left as it is).
AwaitingReport GamesAwaiting(const std::filesystem::path& folder, Platform& platform,
                             AwaitingOrder order = AwaitingOrder::MyTimeLeft);

// Sorts both sections again (today counts the server clocks on).
void SortAwaiting(AwaitingReport& report, AwaitingOrder order, Date today);

// The server columns of a row: my time left today ("3d 4h", with " !" when it runs out
// within five days), the opponent's, the time control, the opponent's rating and the last
// message; all empty for a game without a server record.
struct AwaitingClocks {
    std::string mine;
    std::string theirs;
    std::string timeControl;
    std::string rating;
    std::string message;
    bool runsShort = false;
};
AwaitingClocks ClocksOf(const AwaitingRow& row, Date today);

// The last move as "12. e4" or "12... e5" in the given notation (short or long form, piece
// letters of the game's move language); empty before the first move. Without a stored
// short form the long form is shown.
std::string LastMoveText(const AwaitingRow& row, bool shortAlgebraic);

// The last move as stored, in English letters, without the blank a pawn move's form begins
// with: the short form ("e4", "Nxf6+"), or the long form where no short one is stored.
std::string LastMoveStored(const AwaitingRow& row);

// The date as "2026-03-07", or "?".
std::string IsoDateText(const std::optional<Date>& date);

}  // namespace qor
