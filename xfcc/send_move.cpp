/*
 * A move goes out in three steps that the caller runs in order: PlanSend builds a plan from the
 * local game, ConfirmWithServer compares it with the server's present state, and SendPlannedMove
 * submits the request. The later two return an empty string for success and a reason otherwise.
 * The plan holds a pointer into the caller's game, so that game must outlive it and keep its last
 * move unchanged between the steps. Nothing here modifies the game.
 */
#include "xfcc/send_move.h"

#include "xfcc/server_line.h"

namespace qor::xfcc {

std::optional<GameAddress> ParseGameReference(std::string_view myRef) {
    constexpr std::string_view kPrefix = "xfcc:";
    if (myRef.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
    myRef.remove_prefix(kPrefix.size());
    // The id is after the last colon: a server name may hold one, an id does not.
    const auto colon = myRef.rfind(':');
    // Both parts must be non-empty, so "xfcc::5" and "xfcc:a:" are refused. "xfcc:my:site:123"
    // gives server "my:site" and id "123".
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == myRef.size())
        return std::nullopt;
    return GameAddress{std::string(myRef.substr(0, colon)), std::string(myRef.substr(colon + 1))};
}

// The outcome holds either a plan or a refusal. The checks run from the reference to the account
// to the move, and the first that fails supplies the message.
PlanOutcome PlanSend(const Session& game, const std::vector<Account>& accounts) {
    PlanOutcome outcome;
    const std::optional<GameAddress> address = ParseGameReference(game.header.MyRef.View());
    if (!address) {
        outcome.refusal =
            "This game is not from a correspondence server (My Reference is not xfcc:SERVER:ID)";
        return outcome;
    }
    const Account* account = nullptr;
    // The loop runs to the end, so of several accounts with the same name the last is taken.
    for (const Account& candidate : accounts)
        if (candidate.name == address->server) account = &candidate;
    if (account == nullptr) {
        outcome.refusal = "There is no server account named " + address->server;
        return outcome;
    }
    const std::vector<MoveNode*> line = GameLineNodes(game);
    if (line.empty()) {
        outcome.refusal = "The game has no move to send";
        return outcome;
    }
    // The length of the line is the ply of its last move, and odd plies are White's: 23 moves end
    // with White's 12th, 24 with Black's 12th, since (23 + 1) / 2 and (24 + 1) / 2 are both 12.
    const int ply = static_cast<int>(line.size());
    const bool whiteMove = ply % 2 == 1;
    const PlayedAs me = game.header.IPlayed;
    // The side that made the last move must be the user's. With ply 24 and the user as White,
    // whiteMove is false and the other side of the test true, so the plan is refused.
    if (me == PlayedAs::Neither || whiteMove != (me == PlayedAs::White)) {
        outcome.refusal =
            "The last game move (" + NumberedMove(ply, SanOf(*line.back())) + ") is not yours";
        return outcome;
    }
    MoveNode* node = line.back();
    // A non-empty Sent marks a move that has gone out already; this keeps it from being planned a
    // second time.
    if (!node->Sent.View().empty()) {
        outcome.refusal = "The last game move (" + NumberedMove(ply, SanOf(*node)) +
                          ") was sent already (" + std::string(node->Sent.View()) + ")";
        return outcome;
    }
    SendPlan plan;
    plan.account = *account;
    plan.node = node;
    plan.ply = ply;
    plan.request.gameId = address->gameId;
    plan.request.moveNumber = (ply + 1) / 2;
    plan.request.move = SanOf(*node);
    plan.question = "Send to " + account->name + ", game " + address->gameId + ": move " +
                    NumberedMove(ply, plan.request.move) + "?";
    outcome.plan = std::move(plan);
    return outcome;
}

// Expects a plan that PlanSend made from this same game, which also guarantees that the line has a
// last move to take off below.
std::string CheckAgainstServer(const Session& game, const SendPlan& plan,
                               const std::vector<ServerGame>& serverGames) {
    const ServerGame* found = nullptr;
    for (const ServerGame& candidate : serverGames)
        if (candidate.id == plan.request.gameId) found = &candidate;
    const std::string label = plan.account.name + " game " + plan.request.gameId;
    if (found == nullptr) return label + ": the server lists no such game of yours";
    if (!found->myTurn) return label + ": it is not your turn on the server";
    const ServerLine server = ReadServerLine(found->moves);
    if (!server.error.empty())
        return label + ": the server's moves cannot be read (" + server.error + ")";
    std::vector<MoveNode*> line = GameLineNodes(game);
    line.pop_back();  // the move to send
    // FirstDifference gives -1 also when one line is merely the start of the other, so the lengths
    // are compared as well. If the move to send is ply 24, the server must list exactly the 23
    // moves before it.
    if (server.moves.size() != line.size() || FirstDifference(line, server.moves) >= 0)
        return label + ": the server's moves do not match the game line before " +
               NumberedMove(plan.ply, plan.request.move) + "; fetch the game first";
    return {};
}

std::string ConfirmWithServer(const Session& game, const SendPlan& plan,
                              const std::string& password, const TransportOptions& options) {
    const GamesReply reply = GetMyGames(plan.account, password, options);
    // Tested before the games are looked at, as a failed fetch would otherwise read as a missing
    // game.
    if (!reply.error.empty()) return reply.error;
    return CheckAgainstServer(game, plan, reply.games);
}

std::string SendPlannedMove(const SendPlan& plan, const std::string& password,
                            const TransportOptions& options) {
    const MoveReply reply = MakeAMove(plan.account, password, plan.request, options);
    if (!reply.error.empty()) return reply.error;
    // An exchange that worked can still carry a refusal, and no code but "Success" counts as
    // acceptance. The message gives both the explanation and the raw code.
    if (reply.result != "Success")
        return plan.account.name + " game " + plan.request.gameId + ": " +
               MoveResultText(reply.result) + " (" + reply.result + "); nothing was changed";
    return {};
}

}  // namespace qor::xfcc
