// Replays that the reader runs over a freshly loaded tree. Both check each stored move
// against the legal moves of its position before playing it, so that a damaged file ends
// the load instead of the program.
#pragma once

#include "core/session.h"

namespace qor {

// End of game for a loaded game: from the start, follows the game child of each node to the
// last game move and refreshes the move list there. False as soon as a game move is not a
// legal move of its position (the board is then somewhere on the way).
bool ReplayGameLine(Session& session);

// Files written before version 1.3 hold no short forms: every node is visited in the old
// program's order, its short form worked out in its parent's position and the node stepped
// onto. False when a stored move is not a legal move of its position.
bool ComputeShortFormsOfOldFile(Session& session);

}  // namespace qor
