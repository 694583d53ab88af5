#include "interchange/separate_game.h"

#include <utility>

#include "game/adopt_game.h"
#include "game/game_tree.h"

namespace qor {

SeparateGame::SeparateGame() {
    session.app.refreshSuspended = true;
    session.tree.SetUpStart = false;
    NewGame(session, false);
    session.app.gameActive = true;
}

void AdoptGame(Session& target, SeparateGame& game) {
    AdoptGame(target, std::move(game.session.game));
}

}  // namespace qor
