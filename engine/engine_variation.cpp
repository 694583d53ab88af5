/*
 * Walks an engine line down the game tree from the current node, following children that already
 * hold a move and adding nodes from the first one missing. The walk uses the game's own current
 * node and position as its cursor, so both are saved beforehand and put back afterwards. The
 * Session overload runs the Game one and refreshes the window only when nodes were added.
 */
#include "engine/engine_variation.h"

#include "core/refresh.h"
#include "engine/engine_moves.h"
#include "game/game_tree.h"

namespace qor::engine {

namespace {

// The child of the node with this long form (a shown "#" counts as "+").
MoveNode* ChildWithMove(const MoveNode& node, std::string_view longForm) {
    MoveNode* const first = node.FirstChild;
    MoveNode* child = first;
    while (child != nullptr) {
        std::string stored(child->LongMove.View());
        for (char& c : stored)
            if (c == '#') c = '+';
        if (stored == longForm) return child;
        child = child->NextSibling;
        // Siblings may form a ring as well as end in null; without this check a ring holding no
        // match would loop forever.
        if (child == first) break;
    }
    return nullptr;
}

}  // namespace

VariationOutcome AddLineAsVariation(Game& game, const Position& analysed,
                                    const std::vector<std::string>& uciMoves,
                                    std::string_view comment) {
    VariationOutcome outcome;
    MoveNode* const start = game.currentNode;
    if (start == nullptr || !(game.position == analysed)) {
        outcome.message = kLineForAnotherPosition;
        return outcome;
    }
    const CheckedLine line = CheckEngineMoves(analysed, uciMoves);
    if (line.moves.empty()) {
        outcome.message = kLineWithoutLegalMove;
        return outcome;
    }

    const Position before = game.position;
    for (const LineMove& move : line.moves) {
        MoveNode* current = game.currentNode;
        // Once a node is new, the moves after it hang below it, so the tree is no longer searched.
        // With two of four moves stored, two are followed and newMoves ends at 2.
        if (outcome.firstNew == nullptr) {
            if (MoveNode* existing = ChildWithMove(*current, move.longForm)) {
                // No node is made here, so the position has to be advanced by hand to stay in step
                // with currentNode.
                ApplyMove(game.position, move.move, current->Id);
                game.currentNode = existing;
                continue;
            }
        }
        MoveNode& node = AddNewMoveNode(game, move.move, move.longForm, move.shortForm);
        // A move new at its place would extend the game line below the last game move;
        // engine lines stay variations.
        node.IsGameMove = 0;
        if (outcome.firstNew == nullptr) {
            outcome.firstNew = &node;
            node.Comment = comment;
        }
        ++outcome.newMoves;
    }

    // Restored before the check below, so a line already stored in full also leaves the board
    // where it was.
    game.currentNode = start;
    game.position = before;
    if (outcome.firstNew == nullptr) {
        outcome.message = kLineAlreadyInGame;
        return outcome;
    }
    // The nodes were not played on the board: none of them is a last move to take back.
    game.lastAddedNode = nullptr;
    outcome.added = true;
    return outcome;
}

VariationOutcome AddLineAsVariation(Session& session, const Position& analysed,
                                    const std::vector<std::string>& uciMoves,
                                    std::string_view comment) {
    VariationOutcome outcome = AddLineAsVariation(session.game, analysed, uciMoves, comment);
    // A refused line leaves the modified flag and the view as they were.
    if (!outcome.added) return outcome;
    session.view->NodeCountChanged(session.tree.NodeCount);
    session.view->SetDeleteLastMoveEnabled(false);
    session.app.modified = true;
    RebuildLegalMoves(session);
    session.view->Redraw();
    return outcome;
}

}  // namespace qor::engine
