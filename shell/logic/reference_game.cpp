/*
 * Opens one PGN text as a separate game that can be stepped through and written out. Open imports
 * the text, adopts the result into the new object's own session and moves it to the wanted ply.
 * GoToPly and FollowCurrentMove then keep ply_ in step with the session's current move, the first
 * by moving the session, the second by reading where it stands.
 */
#include "shell/logic/reference_game.h"

#include <algorithm>
#include <utility>

#include "core/refresh.h"
#include "game/adopt_game.h"
#include "game/game_tree.h"
#include "game/navigation.h"
#include "interchange/pgn_import.h"
#include "storage/game_file.h"

namespace qor {

std::unique_ptr<ReferenceGame> ReferenceGame::Open(const reference::GameText& text,
                                                   reference::Outcome& outcome) {
    outcome = {};
    if (!text.outcome.ok) {
        outcome = text.outcome;
        if (outcome.reasons.empty()) outcome.reasons.push_back("The game cannot be read");
        return nullptr;
    }
    ImportOutcome imported = ImportMoveText(text.text, ImportOptions{});
    std::unique_ptr<ReferenceGame> game(new ReferenceGame);
    AdoptGame(game->game_.session, std::move(imported.game->session.game));
    Session& session = game->game_.session;
    session.app.refreshSuspended = false;
    session.app.modified = false;
    game->text_ = text.text;
    game->messages_ = imported.messages;
    game->plies_ = imported.plies;
    // A text that stops after some moves still opens, with the messages kept; a game without moves
    // opens too if the import did not stop.
    if (imported.plies == 0 && imported.stopped) {
        outcome.reasons = imported.messages;
        if (outcome.reasons.empty()) outcome.reasons.push_back("The game cannot be read");
        return nullptr;
    }
    game->ply_ = game->plies_;
    game->GoToPly(text.ply >= 0 ? text.ply : game->plies_);
    outcome.ok = true;
    return game;
}

std::string ReferenceGame::Title() const {
    const GameHeader& header = game_.session.header;
    std::string title = std::string(header.White.View()) + " - " + std::string(header.Black.View());
    if (!header.StartDate.View().empty()) title += ", " + std::string(header.StartDate.View());
    return title;
}

void ReferenceGame::GoToPly(int ply) {
    Session& session = game_.session;
    ply = std::clamp(ply, 0, plies_);
    // From the end of the game line, back to the ply.
    EndOfGame(session);
    // With 40 plies and a target of 12 this goes back 28. A target of 40 goes back none, and the
    // legal moves are then rebuilt explicitly.
    BackMoves(session, plies_ - ply);
    if (ply == plies_) RebuildLegalMoves(session);
    ply_ = ply;
}

void ReferenceGame::FollowCurrentMove() {
    int ply = 0;
    // Counts parents up to the root, so the root, or no current move, gives 0. In a side line it
    // is the depth along that branch.
    for (const MoveNode* node = game_.session.app.currentNode;
         node != nullptr && node != game_.session.app.rootNode; node = node->Parent)
        ++ply;
    ply_ = ply;
}

reference::Outcome ReferenceGame::CopyIntoGameFile(const std::filesystem::path& file) {
    reference::Outcome outcome;
    std::error_code reason;
    if (WriteGame(game_.session, file.string(), &reason)) {
        outcome.ok = true;
        return outcome;
    }
    std::string text = "Cannot write " + file.string();
    if (reason) text += ": " + reason.message();
    outcome.reasons.push_back(text);
    return outcome;
}

}  // namespace qor
