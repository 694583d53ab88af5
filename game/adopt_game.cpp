/*
 * Saves the open game's display options and start board, overwrites the game by move, puts back
 * what must outlast it, then updates the node count and legal moves from the new state.
 */
#include "game/adopt_game.h"

#include <utility>

#include "core/refresh.h"

namespace qor {

void AdoptGame(Session& target, Game&& game) {
    Game& open = target.game;
    const ViewOrientation viewSide = open.viewSide;
    const MoveLanguage moveLanguage = open.moveLanguage;
    const bool internationalAsWell = open.internationalAsWell;
    const bool daysPresent = open.daysPresent;
    // Without a set-up start the start board is the set-up panel's, not the game's.
    GameStart panelStart = open.start;

    open = std::move(game);
    // The flag read here is already the incoming game's, since the move is done.
    if (!open.tree.SetUpStart) open.start = panelStart;
    open.viewSide = viewSide;
    open.moveLanguage = moveLanguage;
    open.internationalAsWell = internationalAsWell;
    open.daysPresent = daysPresent;
    // Set after the move, so that both nodes compared are the adopted game's.
    open.lastAddedNode = open.currentNode != open.rootNode ? open.currentNode : nullptr;

    AppState& app = target.app;
    app.modified = true;
    app.gameActive = true;
    target.view->NodeCountChanged(target.tree.NodeCount);
    RebuildLegalMoves(target);
}

}  // namespace qor
