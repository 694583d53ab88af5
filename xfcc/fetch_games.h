// "Fetch my games": the games a server lists brought into the game files of its folder.
// Each server game is found by its id in My Reference ("xfcc:SERVER:ID") among the game
// files of the server's folder, or a game file is made for it; the moves the server has and
// the file lacks are added to the game line through the program's own move matching, each
// new opponent move stamped as received. A game whose game line disagrees with the server's
// is named and left as it is; variations and comments are never touched.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "storage/server_game_record.h"
#include "xfcc/xfcc_client.h"

namespace qor::xfcc {

// Texts from the server (id, players, time left) are UTF-8; the file name is the
// file system's.
struct FetchRow {
    std::string gameId;
    std::string file;     // the game file's name inside the server's folder
    std::string players;  // "White - Black", UTF-8
    bool myTurn = false;
    std::string timeLeft;  // "12 days 3 hours", empty when the server gives none
    std::string state;     // "new game", "2 moves added", "up to date", "differs", ...
    bool written = false;  // the game file was written
    // What the server says of the game besides its moves (clocks, ratings, rules, offers,
    // the opponent's message), as kept beside the game file; Windows-1252.
    ServerGameRecord record;
};

struct FetchOutcome {
    std::vector<FetchRow> rows;
    // One per game that could not be brought in, and faults; Windows-1252 like every message.
    std::vector<std::string> messages;
    bool failed = false;  // the server could not be asked at all
    int gamesFailed = 0;
};

struct FetchOptions {
    std::filesystem::path startFolder;  // the server's folder lies below it
    std::string receivedStamp;          // the text new opponent moves get as Received
    std::optional<Date> today;          // the day the server records are dated
    TransportOptions transport;
};

// The prefix of an opponent's message kept as the comment of the move it came with.
inline constexpr std::string_view kMessagePrefix = "Message: ";

// A message appended to a comment (after a blank) and cut to the comment's width; the
// comment itself when it holds the message already (a server repeats it on every fetch).
std::string CommentWithMessage(std::string_view comment, std::string_view message,
                               std::size_t width);

// My Reference as a game file keeps it: control characters made blanks, cut to the field's
// width, trailing blanks gone. Ids are compared in this form, so that one found once is
// found again.
std::string StoredReference(const std::string& reference);

// The folder of a server's games: the account name, with characters a folder name cannot
// hold replaced by "_".
std::filesystem::path ServerFolder(const std::filesystem::path& startFolder,
                                   const std::string& accountName);

// "xfcc:SERVER:ID", Windows-1252 like the header field it goes into.
std::string GameReference(const std::string& accountName, const std::string& gameId);

// Brings the listed games into the folder (no network: the reply is given).
FetchOutcome BringInGames(const Account& account, const std::vector<ServerGame>& games,
                          const FetchOptions& options);

// Asks the server for the games, then BringInGames.
FetchOutcome FetchMyGames(const Account& account, const std::string& password,
                          const FetchOptions& options);

}  // namespace qor::xfcc
