/*
 * Carries out the two exchanges with a correspondence server: fetching the player's games into
 * files and sending a move or another answer. Both commands do their network work in jobs passed
 * to RunExchange, and use the session, messages and questions outside them. Sending runs in a
 * fixed order: local checks, password, the server's present state, the plan, the questions, the
 * transmission. Only after the server has accepted is the game stamped, updated and written, so a
 * refusal on the way leaves it as it was.
 */
#include "shell/logic/xfcc_commands.h"

#include "game/game_tree.h"
#include "interchange/pgn_encoding.h"
#include "shell/logic/date_texts.h"
#include "shell/logic/stamp.h"
#include "storage/file_commands.h"
#include "storage/game_file.h"
#include "xfcc/server_line.h"

namespace qor {

namespace {

// Runs one exchange through the runner, or at once without one.
void RunExchange(const ServerWork& work, const std::string& note, const ServerJob& job) {
    // The jobs fill local variables of the caller by reference and these are read straight
    // afterwards, so a runner must not return before its job has ended.
    if (work) {
        work(note, job);
        return;
    }
    // Without a runner nobody can cancel; the job still gets a flag, one that stays false.
    const std::atomic<bool> never{false};
    job(never);
}

// The options come in by value, so the caller's set is not altered. Only the flag's address is
// stored: the flag must outlive the use of the returned options.
xfcc::TransportOptions WithCancel(xfcc::TransportOptions transport,
                                  const std::atomic<bool>& cancel) {
    transport.cancel = &cancel;
    return transport;
}

}  // namespace

XfccFetchResult FetchGamesCommand(Session& session, const ServerAccount& account,
                                  const std::string& password,
                                  const xfcc::TransportOptions& transport, const ServerWork& work) {
    XfccFetchResult result;
    // Backing out of the save question returns before ran is set. Answering that the game need not
    // be saved goes on, with modified possibly still true.
    if (session.app.gameActive && session.app.modified && !OfferToSaveGame(session)) return result;
    xfcc::FetchOptions options;
    options.startFolder = std::filesystem::path(session.app.startDirectory.Str());
    // Cut the same way as the Sent date in StampGameMove. The dates are taken before the exchange,
    // so the job itself needs nothing from the session.
    options.receivedStamp = CutTo(ShortDateText(session.platform, 0), 6);
    options.today = session.platform.Today();
    RunExchange(work, "Fetching the games of " + account.name + "...",
                [&](const std::atomic<bool>& cancel) {
                    // The cancel flag exists only inside the job, so the transport is completed
                    // here. After the job only startFolder is read from options.
                    options.transport = WithCancel(transport, cancel);
                    result.outcome = xfcc::FetchMyGames(account, password, options);
                });
    // Says that the exchange took place, not that it succeeded; the outcome tells that.
    result.ran = true;

    // The open game was written by the fetch: show what is in the file now. A modified game
    // the user chose not to save is not replaced.
    if (!session.app.gameActive || session.app.modified || session.app.gameFileName.empty())
        return result;
    const std::filesystem::path folder = xfcc::ServerFolder(options.startFolder, account.name);
    const std::filesystem::path open(session.app.gameFileName.Str());
    std::error_code error;
    for (const xfcc::FetchRow& row : result.outcome.rows) {
        // equivalent compares the files themselves, so two spellings of one path still match. With
        // the error code it does not throw, and a file that cannot be examined counts as no match.
        if (row.written && std::filesystem::equivalent(folder / row.file, open, error)) {
            result.reloadedOpenGame = OpenGameFile(session, session.app.gameFileName.Str());
            break;
        }
    }
    return result;
}

// Returns true once the server has accepted, even when the game file could not be written
// afterwards. False covers refusals, failures and a user who backed out.
bool SendMoveCommand(Session& session, GameTextClipboard& texts, const PasswordSource& password,
                     const xfcc::TransportOptions& transport, const ServerWork& work,
                     const SendChooser& chooser) {
    // The game and its account first; with a chooser the move itself may be missing, as a
    // resignation or an acceptance goes without one.
    const ServerAccount* account = nullptr;
    // An empty refusal has to mean that account was set, as it is dereferenced from here on
    // without a test.
    if (std::string refusal =
            xfcc::ServerGameRefusal(session.game, session.settings.serverAccounts, &account);
        !refusal.empty()) {
        session.platform.ShowMessage(refusal, MessageKind::Warning);
        return false;
    }
    const xfcc::PlanOutcome first = xfcc::PlanSend(session.game, session.settings.serverAccounts);
    // Without a chooser a missing plan ends the command here, before a password is asked for.
    if (!first.plan && !chooser) {
        session.platform.ShowMessage(first.refusal, MessageKind::Warning);
        return false;
    }
    // Dereferenced without a test, so this must stay behind the refusal check above.
    const xfcc::GameAddress address = *xfcc::ParseGameReference(session.header.MyRef.View());
    const std::optional<std::string> secret = password(*account);
    // No password means the user gave up, so no message is shown.
    if (!secret) return false;

    // What the server has now: the game's moves, whether it is my turn, an offer.
    xfcc::GamesReply games;
    RunExchange(work, "Asking " + account->name + " for game " + address.gameId + "...",
                [&](const std::atomic<bool>& cancel) {
                    games = xfcc::GetMyGames(*account, *secret, WithCancel(transport, cancel));
                });
    if (!games.error.empty()) {
        session.platform.ShowMessage(games.error, MessageKind::Warning);
        return false;
    }
    // Points into games, which lives to the end of the function. It stays null when the server
    // does not list the game; the dialog then opens without an offer or a message.
    const xfcc::ServerGame* serverGame = nullptr;
    for (const xfcc::ServerGame& game : games.games)
        if (game.id == address.gameId) serverGame = &game;

    std::optional<xfcc::SendPlan> plan;
    if (chooser) {
        SendDialogState state;
        if (first.plan) state.move = xfcc::NumberedMove(first.plan->ply, first.plan->request.move);
        if (serverGame != nullptr) {
            state.drawOffered = serverGame->drawOffered;
            state.opponentMessage = Windows1252FromFileBytes(serverGame->message);
        }
        // The preview uses the same PlanSend as the final choice below, so the dialog can show the
        // plan or refusal a choice would bring.
        state.preview = [&session](const xfcc::SendChoice& choice) {
            return xfcc::PlanSend(session.game, session.settings.serverAccounts, choice);
        };
        const std::optional<xfcc::SendChoice> choice = chooser(state);
        if (!choice) return false;
        xfcc::PlanOutcome chosen =
            xfcc::PlanSend(session.game, session.settings.serverAccounts, *choice);
        if (!chosen.plan) {
            session.platform.ShowMessage(chosen.refusal, MessageKind::Warning);
            return false;
        }
        plan = std::move(chosen.plan);
    } else {
        plan = first.plan;
    }
    // This check needs the finished plan, so it follows the choice, yet it still comes before any
    // question and before the sending.
    if (std::string why = xfcc::CheckAgainstServer(session.game, *plan, games.games);
        !why.empty()) {
        session.platform.ShowMessage(why, MessageKind::Warning);
        return false;
    }
    // With a chooser the dialog has already served as the confirmation. The second question is
    // asked either way.
    if (!chooser && session.platform.Confirm(plan->question, Buttons::YesNo) != Answer::Yes)
        return false;
    if (!plan->secondQuestion.empty() &&
        session.platform.Confirm(plan->secondQuestion, Buttons::YesNo) != Answer::Yes)
        return false;

    std::string why;
    RunExchange(work, "Sending to " + account->name + "...", [&](const std::atomic<bool>& cancel) {
        why = xfcc::SendPlannedMove(*plan, *secret, WithCancel(transport, cancel));
    });
    // An empty text means accepted. The cancel text is searched for rather than compared, so it is
    // also found inside a longer message.
    if (!why.empty()) {
        // Given up while on its way, the move may have reached the server all the same.
        if (why.find(xfcc::kCancelledError) != std::string::npos)
            why +=
                "; nothing was changed here, but the server may have taken it: fetch the "
                "game to see";
        session.platform.ShowMessage(why, MessageKind::Error);
        return false;
    }
    // A plan without a node, such as a resignation, has no move to stamp. GoToNode must come first
    // because StampGameMove works on the current node.
    if (plan->node != nullptr) {
        GoToNode(session, *plan->node, true);
        StampGameMove(session, texts, ClipboardGameText::Pgn);
    }
    const xfcc::SentOutcome outcome = xfcc::AcceptedOutcome(*plan, session.header.IPlayed);
    xfcc::KeepAccepted(session.game, *plan, outcome);
    // Set before the write, so a game that has no file name yet is left marked as changed.
    session.app.modified = true;
    // The server has the move: the file keeps it at once, so no later fetch asks to save.
    std::string said = outcome.said;
    if (!session.app.gameFileName.empty()) {
        const std::string file = session.app.gameFileName.Str();
        // The sending is noted in the record only after the game file was written. A failed write
        // only lengthens the message, since the server's acceptance stands.
        if (WriteGame(session, file)) {
            xfcc::NoteSentInRecord(file, *plan);
        } else {
            said += "; but the game file " + file + " could not be saved: save it now";
        }
    }
    session.platform.ShowMessage(said, MessageKind::Information);
    return true;
}

}  // namespace qor
