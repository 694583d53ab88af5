// The position after a number of game moves, played on a board of its own.
#pragma once

#include "interchange/game_text.h"

namespace qor {

struct GameLinePosition {
    Position position;
    const MoveNode* lastMove = nullptr;  // nullptr at the start
    int plies = 0;                       // game moves played, at most the length of the line
};

// Plays up to `plies` moves of the game line from the start position (all of them for a
// negative count).
GameLinePosition PositionAfterGameMoves(const GameText& game, int plies);

}  // namespace qor
