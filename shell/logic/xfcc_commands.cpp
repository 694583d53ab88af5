/*
 * Runs the two exchanges with a correspondence server and joins them to the open game. Fetching
 * settles unsaved changes first, then compares the written files with the open one and reloads it
 * on a match. Sending goes through plan, password, server check, question and transmission in that
 * order, and each step can end the command before the game is touched. The local move is stamped
 * last, after the server has taken it.
 */
#include "shell/logic/xfcc_commands.h"

#include "game/game_tree.h"
#include "shell/logic/date_texts.h"
#include "shell/logic/stamp.h"
#include "storage/file_commands.h"
#include "storage/game_file.h"

namespace qor {

namespace {

// The busy signal for the time of one exchange.
class Busy {
  public:
    // Keeps a reference, so the signal must outlive this object. An empty signal is allowed and
    // does nothing.
    explicit Busy(const BusySignal& signal) : signal_(signal) {
        if (signal_) signal_(true);
    }
    ~Busy() {
        if (signal_) signal_(false);
    }
    // A copy would report the end of the exchange a second time.
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

  private:
    const BusySignal& signal_;
};

}  // namespace

XfccFetchResult FetchGamesCommand(Session& session, const ServerAccount& account,
                                  const std::string& password,
                                  const xfcc::TransportOptions& transport, const BusySignal& busy) {
    XfccFetchResult result;
    // Returning here leaves ran false, which tells a cancelled command from a fetch that brought
    // nothing.
    if (session.app.gameActive && session.app.modified && !OfferToSaveGame(session)) return result;
    xfcc::FetchOptions options;
    options.startFolder = std::filesystem::path(session.app.startDirectory.Str());
    options.receivedStamp = CutTo(ShortDateText(session.platform, 0), 6);
    options.transport = transport;
    {
        const Busy working(busy);
        result.outcome = xfcc::FetchMyGames(account, password, options);
    }
    result.ran = true;

    // The open game was written by the fetch: show what is in the file now. A modified game
    // the user chose not to save is not replaced.
    if (!session.app.gameActive || session.app.modified || session.app.gameFileName.empty())
        return result;
    const std::filesystem::path folder = xfcc::ServerFolder(options.startFolder, account.name);
    const std::filesystem::path open(session.app.gameFileName.Str());
    std::error_code error;
    for (const xfcc::FetchRow& row : result.outcome.rows) {
        // equivalent compares the files themselves, so different spellings of one path still
        // match. With the error code given, a file that cannot be examined counts as no match
        // instead of throwing.
        if (row.written && std::filesystem::equivalent(folder / row.file, open, error)) {
            result.reloadedOpenGame = OpenGameFile(session, session.app.gameFileName.Str());
            break;
        }
    }
    return result;
}

bool SendMoveCommand(Session& session, GameTextClipboard& texts, const PasswordSource& password,
                     const xfcc::TransportOptions& transport, const BusySignal& busy) {
    const xfcc::PlanOutcome planned = xfcc::PlanSend(session, session.settings.serverAccounts);
    if (!planned.plan) {
        session.platform.ShowMessage(planned.refusal, MessageKind::Warning);
        return false;
    }
    const xfcc::SendPlan& plan = *planned.plan;
    const std::optional<std::string> secret = password(plan.account);
    // The user cancelled the password, so no message is needed.
    if (!secret) return false;
    // An empty text means success for both server calls below.
    std::string why;
    {
        const Busy working(busy);
        why = xfcc::ConfirmWithServer(session, plan, *secret, transport);
    }
    if (!why.empty()) {
        session.platform.ShowMessage(why, MessageKind::Warning);
        return false;
    }
    // Asked after the server check, so the user is not asked about a move that the check has
    // refused.
    if (session.platform.Confirm(plan.question, Buttons::YesNo) != Answer::Yes) return false;
    {
        const Busy working(busy);
        why = xfcc::SendPlannedMove(plan, *secret, transport);
    }
    if (!why.empty()) {
        session.platform.ShowMessage(why, MessageKind::Error);
        return false;
    }
    // StampGameMove works on the current node, and the user may be looking at another move than
    // the one sent.
    GoToNode(session, *plan.node, true);
    StampGameMove(session, texts, ClipboardGameText::Pgn);
    return true;
}

}  // namespace qor
