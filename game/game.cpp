/*
 * Works out positions by replay: StartPosition builds the board before the first move, and
 * PositionAt runs PlayStoredMove over it for each move down to the wanted node.
 */
#include "game/game.h"

#include <string>
#include <vector>

#include "core/notation.h"

namespace qor {

Position StartPosition(const Game& game) {
    const bool setUp = game.tree.SetUpStart;
    Position pos;
    pos.PlyCount = setUp && !game.start.whiteMove ? 1 : 0;
    // The root supplies the castling state for the normal start as well; without a root it is 0.
    pos.CastlingState = game.rootNode != nullptr ? game.rootNode->CastlingState : 0;
    pos.EnPassantFile = setUp ? game.start.enPassantFile : 0;
    // The set-up loop writes only files and ranks 1 to 8, so the squares around them keep this
    // value.
    pos.Board.fill(piece::OffBoard);
    if (setUp) {
        for (int f = 1; f <= 8; ++f)
            for (int r = 1; r <= 8; ++r)
                pos.Put(f, r, game.start.board.At(f, r));
    } else {
        PlaceInitialPieces(pos);
    }
    return pos;
}

Position PositionAt(const Game& game, const MoveNode& node) {
    std::vector<const MoveNode*> path;
    for (const MoveNode* at = &node; at->Parent != nullptr; at = at->Parent)
        path.push_back(at);
    Position position = StartPosition(game);
    // The path was gathered from the node upwards, so it is played backwards.
    for (auto it = path.rbegin(); it != path.rend(); ++it)
        PlayStoredMove(position, **it);
    return position;
}

void PlayStoredMove(Position& position, const MoveNode& node) {
    std::string entry = "* ";
    entry += node.LongMove.View();
    const int parentId = node.Parent != nullptr ? node.Parent->Id : 0;
    // The move is decoded against the position before it, then applied in place.
    ApplyMove(position, DecodeLongMoveIn(position, entry), parentId);
}

}  // namespace qor
