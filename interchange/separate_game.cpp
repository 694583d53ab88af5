/*
 * Suspends refreshes before NewGame runs, then marks the game active once it exists.
 */
#include "interchange/separate_game.h"

#include "game/game_tree.h"

namespace qor {

SeparateGame::SeparateGame() {
    session.app.refreshSuspended = true;
    session.tree.SetUpStart = false;
    NewGame(session, false);
    session.app.gameActive = true;
}

}  // namespace qor
