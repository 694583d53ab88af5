/*
 * Plans, checks and sends one action in a server game: a move, a resignation, or a draw offered,
 * accepted or claimed. PlanSend judges the local game and builds a SendPlan, ConfirmWithServer
 * holds it against the server's list, and SendPlannedMove transmits its request. AcceptedOutcome,
 * KeepAccepted and NoteSentInRecord then carry the result into words, the game and its record.
 * Refusals and errors travel as text, empty for none. The plan's node points into the caller's
 * game, whose tree must outlive the plan.
 */
#include "xfcc/send_move.h"

#include <algorithm>

#include "interchange/pgn_encoding.h"
#include "xfcc/draw_claim.h"
#include "xfcc/fetch_games.h"
#include "xfcc/server_line.h"

namespace qor::xfcc {

std::optional<GameAddress> ParseGameReference(std::string_view myRef) {
    constexpr std::string_view kPrefix = "xfcc:";
    if (myRef.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
    myRef.remove_prefix(kPrefix.size());
    // The id is after the last colon: a server name may hold one, an id does not.
    const auto colon = myRef.rfind(':');
    // Both parts must be there: "xfcc:club:42" gives "club" and "42", while "xfcc:42", "xfcc::42"
    // and "xfcc:club:" are refused.
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == myRef.size())
        return std::nullopt;
    return GameAddress{std::string(myRef.substr(0, colon)), std::string(myRef.substr(colon + 1))};
}

namespace {

// The choice in words for the question: ", offering a draw", ...
std::string ChoiceWords(const SendChoice& choice) {
    std::string words;
    if (choice.offerDraw) words += ", offering a draw";
    if (choice.claimDraw) words += ", claiming a draw";
    if (!choice.message.empty()) words += ", with the message \"" + choice.message + "\"";
    return words;
}

// Why the flags cannot go together, or empty.
std::string MixedChoice(const SendChoice& choice) {
    // Each flag counts as 0 or 1, so a sum above 1 means two draw actions at once.
    const int draws = int(choice.offerDraw) + int(choice.acceptDraw) + int(choice.claimDraw);
    if (choice.resign && draws > 0)
        return "A resignation goes alone: not with a draw offer, an acceptance or a claim";
    if (draws > 1) return "Choose one: offer a draw, accept the offer or claim a draw";
    return {};
}

}  // namespace

// The first unmet condition is the one told. found is written only when all of them hold, and then
// points into accounts, so that vector must stay unchanged while the pointer is used.
std::string ServerGameRefusal(const Game& game, const std::vector<Account>& accounts,
                              const Account** found) {
    const std::optional<GameAddress> address = ParseGameReference(game.header.MyRef.View());
    if (!address)
        return "This game is not from a correspondence server (My Reference is not "
               "xfcc:SERVER:ID)";
    const Account* account = nullptr;
    for (const Account& candidate : accounts)
        if (candidate.name == address->server) account = &candidate;
    if (account == nullptr) return "There is no server account named " + address->server;
    if (game.header.IPlayed == PlayedAs::Neither)
        return "\"I played\" is neither White nor Black in this game";
    if (game.header.Result != GameResult::Unknown)
        return "The game is finished (" +
               std::string(game.header.Result == GameResult::Draw       ? "a draw"
                           : game.header.Result == GameResult::WhiteWin ? "1-0"
                                                                        : "0-1") +
               ")";
    if (found != nullptr) *found = account;
    return {};
}

PlanOutcome PlanSend(const Game& game, const std::vector<Account>& accounts,
                     const SendChoice& choice) {
    PlanOutcome outcome;
    const Account* account = nullptr;
    if (std::string refusal = ServerGameRefusal(game, accounts, &account); !refusal.empty()) {
        outcome.refusal = std::move(refusal);
        return outcome;
    }
    // The dereference relies on ServerGameRefusal, which has already parsed the same text.
    const GameAddress address = *ParseGameReference(game.header.MyRef.View());
    if (std::string mixed = MixedChoice(choice); !mixed.empty()) {
        outcome.refusal = std::move(mixed);
        return outcome;
    }
    const PlayedAs me = game.header.IPlayed;
    const std::vector<MoveNode*> line = GameLineNodes(game);
    const int plies = static_cast<int>(line.size());
    // Plies count from 1, so odd ones are White's. Neither was refused above, so a player who is
    // not White is Black here.
    auto mine = [me](int ply) { return (ply % 2 == 1) == (me == PlayedAs::White); };
    // My move waits to be sent when the last game move is mine and has no sent date.
    const bool moveToSend = plies > 0 && mine(plies) && line.back()->Sent.View().empty();
    // A claim takes an unsent move of mine along, and goes alone when there is none. A plain send
    // or an offer stays true even without a move to send, so that the branch below can say what is
    // missing.
    const bool withMove = !choice.resign && !choice.acceptDraw && (moveToSend || !choice.claimDraw);

    SendPlan plan;
    plan.account = *account;
    plan.choice = choice;
    plan.request.gameId = address.gameId;
    plan.request.resign = choice.resign;
    plan.request.acceptDraw = choice.acceptDraw;
    plan.request.offerDraw = choice.offerDraw;
    plan.request.claimDraw = choice.claimDraw;
    const std::string where = account->name + ", game " + address.gameId;

    if (withMove) {
        // Also guards line.back() below. This refusal and the next two concern a plain move or an
        // offer; with a claim, withMove already implies moveToSend.
        if (plies == 0) {
            outcome.refusal = "The game has no move to send";
            return outcome;
        }
        MoveNode* node = line.back();
        if (!mine(plies)) {
            outcome.refusal = "The last game move (" + NumberedMove(plies, SanOf(*node)) +
                              ") is not yours" +
                              (choice.offerDraw ? "; a draw is offered with a move of yours" : "");
            return outcome;
        }
        if (!node->Sent.View().empty()) {
            outcome.refusal = "The last game move (" + NumberedMove(plies, SanOf(*node)) +
                              ") was sent already (" + std::string(node->Sent.View()) + ")";
            return outcome;
        }
        plan.node = node;
        plan.ply = plies;
        // Plies 1 and 2 are both move 1; ply 7 gives (7 + 1) / 2 = 4.
        plan.request.moveNumber = (plies + 1) / 2;
        plan.request.move = SanOf(*node);
        // The claim is judged at the move about to be sent. The question names the ground, which
        // ChoiceWords does not know.
        if (choice.claimDraw) {
            const std::optional<std::string> ground = DrawClaimGround(game, node);
            if (!ground) {
                outcome.refusal = "No draw can be claimed after " +
                                  NumberedMove(plies, plan.request.move) +
                                  ": the position has not come for the third time and the "
                                  "last 50 moves had a pawn move or a capture";
                return outcome;
            }
            plan.question =
                "Send to " + where + ": move " + NumberedMove(plies, plan.request.move) +
                ", claiming a draw (" + *ground + ")" +
                (choice.message.empty() ? std::string()
                                        : ", with the message \"" + choice.message + "\"") +
                "?";
        } else {
            plan.question = "Send to " + where + ": move " +
                            NumberedMove(plies, plan.request.move) + ChoiceWords(choice) + "?";
        }
    } else {
        // No move: the server's game line ends where it is my move.
        plan.ply = moveToSend ? plies - 1 : plies;
        if (!mine(plan.ply + 1)) {
            outcome.refusal = "It is not your move in this game";
            return outcome;
        }
        // The number of the move now due, after plan.ply half-moves: 8 / 2 + 1 = 5 for White, and
        // 9 / 2 + 1 = 5 for Black.
        plan.request.moveNumber = plan.ply / 2 + 1;
        const std::string message = choice.message.empty()
                                        ? std::string()
                                        : ", with the message \"" + choice.message + "\"";
        if (choice.resign) {
            plan.question =
                "Resign " + where + " (no move is sent)" + message + "? The game is then lost.";
            plan.secondQuestion = "Really resign " + where + "? This cannot be undone.";
        } else if (choice.acceptDraw) {
            plan.question =
                "Accept the draw offered in " + where + " (no move is sent)" + message + "?";
        } else {
            // Before the first half-move the position is the root's; otherwise ply plan.ply stands
            // at index plan.ply - 1.
            const MoveNode* at = plan.ply > 0 ? line[plan.ply - 1] : game.rootNode;
            const std::optional<std::string> ground = DrawClaimGround(game, at);
            if (!ground) {
                outcome.refusal =
                    "No draw can be claimed in this position: it has not come for "
                    "the third time and the last 50 moves had a pawn move or a "
                    "capture";
                return outcome;
            }
            plan.question =
                "Claim a draw in " + where + " (" + *ground + "; no move is sent)" + message + "?";
        }
    }
    // The typed UTF-8 text goes first, while the questions above quote choice.message in either
    // case.
    plan.request.message =
        choice.messageUtf8.empty() ? Utf8FromWindows1252Text(choice.message) : choice.messageUtf8;
    outcome.plan = std::move(plan);
    return outcome;
}

// The tests build on each other: the game must be found before its fields are read, and the
// server's moves must parse before they are compared. The local line is walked anew, so the game
// must not have changed since PlanSend.
std::string CheckAgainstServer(const Game& game, const SendPlan& plan,
                               const std::vector<ServerGame>& serverGames) {
    const ServerGame* found = nullptr;
    for (const ServerGame& candidate : serverGames)
        if (candidate.id == plan.request.gameId) found = &candidate;
    const std::string label = plan.account.name + " game " + plan.request.gameId;
    if (found == nullptr) return label + ": the server lists no such game of yours";
    if (!found->myTurn) return label + ": it is not your turn on the server";
    if (plan.choice.acceptDraw && !found->drawOffered)
        return label + ": the server shows no draw offer to accept";
    const ServerLine server = ReadServerLine(found->moves);
    if (!server.error.empty())
        return label + ": the server's moves cannot be read (" + server.error + ")";
    std::vector<MoveNode*> line = GameLineNodes(game);
    // Cuts the local line to what the server should have: for a move at ply 9 the first 8
    // half-moves, without a move plan.ply of them. min keeps resize from filling a shorter line
    // with null nodes.
    line.resize(std::min<std::size_t>(line.size(), plan.node != nullptr ? plan.ply - 1 : plan.ply));
    // The lengths are compared too, because FirstDifference looks only at the part both lines
    // share.
    if (server.moves.size() != line.size() || FirstDifference(line, server.moves) >= 0) {
        if (plan.node != nullptr)
            return label + ": the server's moves do not match the game line before " +
                   NumberedMove(plan.ply, plan.request.move) + "; fetch the game first";
        return label + ": the server's moves do not match the game line; fetch the game first";
    }
    return {};
}

std::string ConfirmWithServer(const Game& game, const SendPlan& plan, const std::string& password,
                              const TransportOptions& options) {
    // The list is fetched at this moment, so a turn or draw offer that changed since the plan was
    // made is noticed.
    const GamesReply reply = GetMyGames(plan.account, password, options);
    if (!reply.error.empty()) return reply.error;
    return CheckAgainstServer(game, plan, reply.games);
}

std::string SendPlannedMove(const SendPlan& plan, const std::string& password,
                            const TransportOptions& options) {
    const MoveReply reply = MakeAMove(plan.account, password, plan.request, options);
    if (!reply.error.empty()) return reply.error;
    // An exchange without an error can still carry a refusal; only the exact word "Success" counts
    // as accepted.
    if (reply.result != "Success")
        return plan.account.name + " game " + plan.request.gameId + ": " +
               MoveResultText(reply.result) + " (" + reply.result + "); nothing was changed";
    return {};
}

SentOutcome AcceptedOutcome(const SendPlan& plan, PlayedAs me) {
    SentOutcome outcome;
    const SendChoice& choice = plan.choice;
    // PlanSend lets at most one of the four flags through, so the order of these branches decides
    // nothing.
    if (choice.resign) {
        outcome.result = me == PlayedAs::White ? GameResult::BlackWin : GameResult::WhiteWin;
        outcome.said = std::string("Resigned: ") +
                       (outcome.result == GameResult::WhiteWin ? "1-0" : "0-1") +
                       " entered as the result";
    } else if (choice.acceptDraw) {
        outcome.result = GameResult::Draw;
        outcome.said = "Draw accepted: 1/2-1/2 entered as the result";
    } else if (choice.claimDraw) {
        outcome.said = plan.node != nullptr ? "Sent with a draw claim; the server decides it"
                                            : "Draw claimed; the server decides it";
    } else if (choice.offerDraw) {
        outcome.said = "Sent with a draw offer";
    } else {
        outcome.said = "Sent";
    }
    // Told only with a move, the one case in which KeepAccepted puts the message into the game.
    if (!choice.message.empty() && plan.node != nullptr) outcome.said += " (and the message)";
    return outcome;
}

bool KeepAccepted(Game& game, const SendPlan& plan, const SentOutcome& outcome) {
    bool changed = false;
    if (plan.node != nullptr && !plan.choice.message.empty()) {
        const std::string comment =
            CommentWithMessage(plan.node->Comment.View(), plan.choice.message,
                               decltype(MoveNode::Comment)::Capacity());
        if (comment != plan.node->Comment.View()) {
            plan.node->Comment = comment;
            changed = true;
        }
    }
    // Only Unknown is replaced; a result entered in the meantime stays.
    if (outcome.result != GameResult::Unknown && game.header.Result == GameResult::Unknown) {
        game.header.Result = outcome.result;
        changed = true;
    }
    return changed;
}

}  // namespace qor::xfcc

namespace qor::xfcc {

void NoteSentInRecord(const std::string& gameFile, const SendPlan& plan) {
    std::optional<ServerGameRecord> record = ReadServerRecord(gameFile);
    if (!record) return;
    // Only a sent move lengthens the line. A claim without one leaves plies, lastMove and myTurn
    // as they were.
    if (plan.node != nullptr) {
        record->plies = plan.ply;
        record->lastMove = NumberedMove(plan.ply, plan.request.move);
        record->myTurn = false;
        record->message.clear();
    }
    // Set on each call, so an earlier offer is cleared when this action brings none.
    record->myDrawOffer = plan.choice.offerDraw;
    // Either one ends the game, so no offer stays open and the turn is not mine. A resignation
    // with hasWhite set is recorded as "BlackWins".
    if (plan.choice.acceptDraw || plan.choice.resign) {
        record->drawOffered = false;
        record->myTurn = false;
        // In the server's own words, as a fetch would bring them.
        record->result = plan.choice.acceptDraw ? "Draw"
                         : record->hasWhite     ? "BlackWins"
                                                : "WhiteWins";
    }
    WriteServerRecord(gameFile, *record);
}

}  // namespace qor::xfcc
