#include "game/game.h"

namespace qor {

Position StartPosition(const Game& game) {
    const bool setUp = game.tree.SetUpStart;
    Position pos;
    pos.PlyCount = setUp && !game.start.whiteMove ? 1 : 0;
    pos.CastlingState = game.rootNode != nullptr ? game.rootNode->CastlingState : 0;
    pos.EnPassantFile = setUp ? game.start.enPassantFile : 0;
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

}  // namespace qor
