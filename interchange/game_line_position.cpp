/*
 * Replays the game line on a copy of the start position, since each stored long move is decoded on
 * the board its predecessors left; a negative count plays to the end.
 */
#include "interchange/game_line_position.h"

#include "core/notation.h"
#include "game/game_tree.h"

namespace qor {

GameLinePosition PositionAfterGameMoves(const GameText& game, int plies) {
    GameLinePosition result;
    result.position = game.start;
    for (const MoveNode* node = NextGameChild(*game.root);
         node != nullptr && (plies < 0 || result.plies < plies); node = NextGameChild(*node)) {
        ApplyMove(result.position, DecodeLongMoveIn(result.position, "  " + node->LongMove.Str()),
                  node->Id);
        result.lastMove = node;
        ++result.plies;
    }
    return result;
}

}  // namespace qor
