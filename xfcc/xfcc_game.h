// What an Xfcc server tells of one game, and the answer codes of a move sent to it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qor::xfcc {

// One XfccGame element of a GetMyGames reply. Texts are UTF-8 as the server sent them.
struct ServerGame {
    std::string id;
    std::string white;
    std::string black;
    std::string event;
    std::string site;
    std::string eventDate;
    bool myTurn = false;
    bool hasWhite = false;
    bool drawOffered = false;
    // Time left to the player and the opponent, when the server gives it.
    std::optional<int> daysPlayer, hoursPlayer, minutesPlayer;
    std::optional<int> daysOpponent, hoursOpponent, minutesOpponent;
    std::string moves;   // PGN movetext, may be empty
    std::string result;  // "Ongoing", "WhiteWins", "BlackWins", "Draw", ... ; may be empty
    std::string message;
    // What servers add about the game; empty or none when a server leaves it out.
    std::string timeControl;  // "10/50d", "30d+1d"
    std::optional<int> whiteElo, blackElo;
    std::string gameLink;  // the server's page of the game
    bool noEngines = false;
    bool noOpeningBooks = false;
    bool noDatabases = false;
    bool noTablebases = false;
};

// Errors are messages of the program: Windows-1252 text, like every message it shows.
struct GamesReply {
    std::vector<ServerGame> games;
    std::string error;  // in words; empty when the reply was read
};

struct MoveReply {
    std::string result;  // the MakeAMoveResult code: "Success", "InvalidMove", ...
    std::string error;   // in words; empty when the reply was read
};

// The MakeAMoveResult code explained for the user.
std::string MoveResultText(const std::string& code);

}  // namespace qor::xfcc
