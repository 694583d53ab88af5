// What a correspondence server last said of a game, kept in a small file of its own beside
// the game file ("0101.qor" has "0101.xfcc"): the clocks, the time control, the ratings, the
// rules on aids, the server's link, offers and the last message. The game file's own fields
// keep what fits there (players, event, start date, result); readers of game files never
// look at this one. Texts are Windows-1252, as in the game files.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/session.h"
#include "platform/platform.h"

namespace qor {

struct ServerGameRecord {
    std::string server;  // the account's name
    std::string gameId;
    std::string opponent;
    std::optional<Date> fetched;  // the day of the fetch the record comes from
    bool myTurn = false;
    bool hasWhite = false;
    // Time left as the server gave it at the fetch, in minutes.
    std::optional<long> myMinutes;
    std::optional<long> opponentMinutes;
    std::string timeControl;  // as the server writes it: "10/50d", "30d+1d"
    std::optional<int> whiteElo;
    std::optional<int> blackElo;
    std::string eventDate;
    bool noEngines = false;
    bool noBooks = false;
    bool noDatabases = false;
    bool noTablebases = false;
    std::string link;          // the server's page of the game
    bool drawOffered = false;  // the server says a draw offer waits for my answer
    bool myDrawOffer = false;  // I offered a draw with my last move
    std::string message;       // the opponent's last message, one line
    std::string lastMove;      // "12. Nf3" or "12... Nf6"; empty before the first move
    int plies = 0;             // the server's game line, in half-moves
    std::string result;        // the server's word: "Ongoing", "WhiteWins", ...

    bool operator==(const ServerGameRecord&) const = default;
};

// The server ended the game: its result is neither empty, "Ongoing" nor "AdjudicationPending".
bool ServerGameFinished(const ServerGameRecord& record);

// "DIR/0101.xfcc" for "DIR/0101.qor".
std::filesystem::path ServerRecordPath(const std::filesystem::path& gameFile);

// The record as its file holds it (CR LF lines, "name=value").
std::string ServerRecordText(const ServerGameRecord& record);
// Nullopt when the bytes are not such a record; unknown names and bad values are passed over.
std::optional<ServerGameRecord> ParseServerRecord(std::string_view bytes);

// Written through a temporary file and a rename; false with the reason when it failed.
bool WriteServerRecord(const std::filesystem::path& gameFile, const ServerGameRecord& record,
                       std::error_code* reason = nullptr);
// The record beside a game file; nullopt when there is none or it cannot be read.
std::optional<ServerGameRecord> ReadServerRecord(const std::filesystem::path& gameFile);

// Minutes as "12d 3h 5m" (the parts that are not 0; "0m" for nothing left); "?" for none.
std::string ClockText(const std::optional<long>& minutes);

// My time left today: the server's figure less the whole days since the fetch while it was
// my move (the server's clock ran on meanwhile); the figure itself when it was not.
std::optional<long> MyMinutesNow(const ServerGameRecord& record, Date today);

// My time left for each of my moves until the next time control: for "N/Dd" controls the
// time left shared out over the moves still to make before it, else the time left itself.
std::optional<long> MinutesPerMoveLeft(const ServerGameRecord& record, Date today);

// Within five days of running out (today's figure).
bool TimeRunsShort(const ServerGameRecord& record, Date today);

// Why engines may not be used on the game, or nothing when they may: the server's rule
// holds while the game is in progress, and after its end too unless the player allowed
// engines for finished games.
std::optional<std::string> EngineRefusal(const std::optional<ServerGameRecord>& record,
                                         bool gameFinished, bool allowAfterTheEnd);

}  // namespace qor

namespace qor {

// EngineRefusal for the open game, from the record beside its file: finished when its
// result is entered or the server ended it; the engine settings say whether finished games
// may be analysed.
std::optional<std::string> EngineRefusalFor(const Session& session);

}  // namespace qor
