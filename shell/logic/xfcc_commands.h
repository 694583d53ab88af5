// The correspondence-server commands of the main window, without Qt: "Fetch my games" into
// the folders below the start folder, and "Send move" for the open game, asked first and
// stamped as F8 stamps when the server takes it.
#pragma once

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
// Told true before each exchange with a server and false after it (the window's wait
// cursor), so that no question is asked under it.
using BusySignal = std::function<void(bool)>;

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
                                  const BusySignal& busy = {});

// Send move for the open game: the checks, then the question (Yes/No) with exactly what will
// be sent; on Yes the move goes, and on the server's success the move is stamped as F8 does.
// Every refusal and fault is shown as a message; nothing changes locally unless the move was
// accepted. Returns whether it was.
bool SendMoveCommand(Session& session, GameTextClipboard& texts, const PasswordSource& password,
                     const xfcc::TransportOptions& transport, const BusySignal& busy = {});

}  // namespace qor
