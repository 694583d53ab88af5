// "Send move": the last game move of a game of an Xfcc server sent to it. Everything is
// checked before the user is asked (the game is the server's, the move is the player's and
// not yet sent, the server waits for it and agrees on the moves before it); the caller shows
// the question and stamps the move as sent when the server accepts it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/session.h"
#include "xfcc/xfcc_client.h"

namespace qor::xfcc {

// The server and game a My Reference names; nullopt when it is not "xfcc:SERVER:ID".
struct GameAddress {
    std::string server;
    std::string gameId;
};
std::optional<GameAddress> ParseGameReference(std::string_view myRef);

struct SendPlan {
    Account account;
    MoveRequest request;
    MoveNode* node = nullptr;  // the move to send, in the caller's game
    int ply = 0;
    std::string question;  // what will be sent, for the user to confirm
};

struct PlanOutcome {
    std::optional<SendPlan> plan;
    std::string refusal;  // why there is nothing to send
};

// The checks on the game alone: its reference, the account, the last game move.
PlanOutcome PlanSend(const Session& game, const std::vector<Account>& accounts);

// The checks against the server's own list of games (from GetMyGames).
std::string CheckAgainstServer(const Session& game, const SendPlan& plan,
                               const std::vector<ServerGame>& serverGames);

// Asks the server for its games and checks the plan against them: empty when the move may
// be sent, else why not.
std::string ConfirmWithServer(const Session& game, const SendPlan& plan,
                              const std::string& password, const TransportOptions& options);

// Sends the move: empty when the server accepted it, else why not. Nothing changes locally.
std::string SendPlannedMove(const SendPlan& plan, const std::string& password,
                            const TransportOptions& options);

}  // namespace qor::xfcc
