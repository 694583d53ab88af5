/*
 * Prepares a new game in a session of its own and later hands it to another session by swapping
 * the trees, so that no node ever belongs to both.
 */
#include "interchange/separate_game.h"

#include <utility>

#include "core/refresh.h"
#include "game/game_tree.h"

namespace qor {

SeparateGame::SeparateGame() {
    session.app.refreshSuspended = true;
    session.tree.SetUpStart = false;
    NewGame(session, false);
    session.app.gameActive = true;
}

void AdoptGame(Session& target, SeparateGame& game) {
    Session& source = game.session;
    AppState& to = target.app;
    AppState& from = source.app;
    // The target's old tree goes to the separate game, which frees it with its session.
    std::swap(to.rootNode, from.rootNode);
    std::swap(to.currentNode, from.currentNode);
    // Derived anew from the swapped nodes: null when the game stands at its root.
    to.lastAddedNode = to.currentNode != to.rootNode ? to.currentNode : nullptr;
    from.lastAddedNode = nullptr;
    std::swap(target.tree, source.tree);
    target.header = source.header;
    target.position = source.position;
    // The tree is already swapped, so this asks about the adopted game; without a set-up start the
    // target's set-up board stays.
    if (target.tree.SetUpStart) {
        target.setUp.board = source.setUp.board;
        target.setUp.whiteMove = source.setUp.whiteMove;
    }
    to.modified = true;
    to.gameActive = true;
    target.view->NodeCountChanged(target.tree.NodeCount);
    RebuildLegalMoves(target);
}

}  // namespace qor
