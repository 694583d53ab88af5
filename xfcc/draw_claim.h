// Whether the game line allows a draw to be claimed at its end: the same position for the
// third time (the same side to move, the same castling and en-passant rights), or fifty
// moves by each side without a pawn move or a capture.
#pragma once

#include <optional>
#include <string>

#include "game/game.h"

namespace qor::xfcc {

// The ground of a claim at the given game move (the last game move when none is given), in
// words: "the same position for the third time", "50 moves without a pawn move or a
// capture"; nullopt when there is none. The game is not changed.
std::optional<std::string> DrawClaimGround(const Game& game, const MoveNode* at = nullptr);

}  // namespace qor::xfcc
