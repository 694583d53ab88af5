// "Send move": the last game move of a game of an Xfcc server sent to it. Everything is
// checked before the user is asked (the game is the server's, the move is the player's and
// not yet sent, the server waits for it and agrees on the moves before it); the caller shows
// the question and stamps the move as sent when the server accepts it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/session.h"
#include "storage/server_game_record.h"
#include "xfcc/xfcc_client.h"

namespace qor::xfcc {

// The server and game a My Reference names; nullopt when it is not "xfcc:SERVER:ID".
struct GameAddress {
    std::string server;
    std::string gameId;
};
std::optional<GameAddress> ParseGameReference(std::string_view myRef);

// What goes to the server besides the move, or instead of it. Texts are Windows-1252.
struct SendChoice {
    std::string message;  // to the opponent; empty for none
    // The message as typed, UTF-8, so that the server gets what the game file's code page
    // cannot keep; empty: `message` itself is sent.
    std::string messageUtf8;
    bool offerDraw = false;   // with my move
    bool acceptDraw = false;  // the opponent's offer, which the server must show; no move
    bool claimDraw = false;   // with my move when there is one to send, else on the board
    bool resign = false;      // no move
};

struct SendPlan {
    Account account;
    MoveRequest request;
    SendChoice choice;
    MoveNode* node = nullptr;  // the move to send, in the caller's game; none without a move
    int ply = 0;               // the half-moves of the game line the server will have
    std::string question;      // what will be sent, for the user to confirm
    // Asked after the first question for what cannot be undone (a resignation); else empty.
    std::string secondQuestion;
};

struct PlanOutcome {
    std::optional<SendPlan> plan;
    std::string refusal;  // why there is nothing to send
};

// Why the game cannot be played on its server from here (not a server game, no such
// account, "I played" neither, finished), or empty; the account found goes to `account`.
std::string ServerGameRefusal(const Game& game, const std::vector<Account>& accounts,
                              const Account** account = nullptr);

// The checks on the game alone: its reference, the account, the last game move, the choice
// (a claim is checked on the board).
PlanOutcome PlanSend(const Game& game, const std::vector<Account>& accounts,
                     const SendChoice& choice = {});

// The checks against the server's own list of games (from GetMyGames).
std::string CheckAgainstServer(const Game& game, const SendPlan& plan,
                               const std::vector<ServerGame>& serverGames);

// Asks the server for its games and checks the plan against them: empty when the move may
// be sent, else why not.
std::string ConfirmWithServer(const Game& game, const SendPlan& plan, const std::string& password,
                              const TransportOptions& options);

// Sends the move: empty when the server accepted it, else why not. Nothing changes locally.
std::string SendPlannedMove(const SendPlan& plan, const std::string& password,
                            const TransportOptions& options);

// What the server's acceptance means for the game, said to the user ("Sent", "Sent with a
// draw offer", "Resigned: 0-1", ...), and the result it decides (Unknown when the game goes
// on or the server has still to decide, as after a claim).
struct SentOutcome {
    std::string said;
    GameResult result = GameResult::Unknown;
};
SentOutcome AcceptedOutcome(const SendPlan& plan, PlayedAs me);

// Keeps in the game what the server accepted: the move stamped by the caller beforehand,
// my message as the comment of my move, the result the server decides. True when the game
// changed (the caller marks it modified).
bool KeepAccepted(Game& game, const SendPlan& plan, const SentOutcome& outcome);

// The record beside the game file brought up to what was sent (the turn passed, my draw
// offer, the last move), so that the lists show it before the next fetch. Nothing is made
// when there is no record yet.
void NoteSentInRecord(const std::string& gameFile, const SendPlan& plan);

}  // namespace qor::xfcc
