// The correspondence-server commands of the main window, without Qt: "Fetch my games" into
// the folders below the start folder, and "Send move" for the open game, asked first and
// stamped as F8 stamps when the server takes it, then saved.
#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <string>

#include "core/session.h"
#include "shell/logic/game_text_clipboard.h"
#include "xfcc/fetch_games.h"
#include "xfcc/send_move.h"

namespace qor {

// The password of an account: from the store, or asked of the user (nullopt: cancelled).
using PasswordSource = std::function<std::optional<std::string>(const ServerAccount&)>;

// An exchange with a server, handed to whoever runs it: the window runs the job off its
// thread under a progress note with Cancel (which sets the flag the job gives the
// transport); without a runner the job runs at once. No question is asked while it runs.
using ServerJob = std::function<void(const std::atomic<bool>& cancel)>;
using ServerWork = std::function<void(const std::string& note, const ServerJob& job)>;

struct XfccFetchResult {
    xfcc::FetchOutcome outcome;
    bool ran = false;  // false when the save question was cancelled
    bool reloadedOpenGame = false;
};

// Offers to save a modified open game first (it may be one of the server's), fetches, and
// reads the open game again when the fetch changed its file.
XfccFetchResult FetchGamesCommand(Session& session, const ServerAccount& account,
                                  const std::string& password,
                                  const xfcc::TransportOptions& transport,
                                  const ServerWork& work = {});

// What the confirmation of Send move offers: the move waiting to be sent (empty when there
// is none), whether the server shows a draw offer, the opponent's last message, and the
// question (or the refusal) for each choice the user may make in it.
struct SendDialogState {
    std::string move;  // "2. Nf3"
    bool drawOffered = false;
    std::string opponentMessage;
    std::function<xfcc::PlanOutcome(const xfcc::SendChoice&)> preview;
};
// Shows the confirmation; the choice made, or nullopt when the user cancelled.
using SendChooser = std::function<std::optional<xfcc::SendChoice>(const SendDialogState&)>;

// Send move for the open game: the checks, then the question with exactly what will be sent
// (the chooser's dialog, or a Yes/No question of the plain move without one); a resignation
// is asked a second time. On the server's success the move is stamped as F8 does, my
// message kept as its comment, the result entered when the server ends the game, the game
// file saved and "Sent" said. Every refusal and fault is shown as a message; nothing
// changes locally unless the server accepted. Returns whether it did.
bool SendMoveCommand(Session& session, GameTextClipboard& texts, const PasswordSource& password,
                     const xfcc::TransportOptions& transport, const ServerWork& work = {},
                     const SendChooser& chooser = {});

}  // namespace qor
