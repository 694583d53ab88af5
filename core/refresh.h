// Keeping the move list of the current position: resetting to the start of the game,
// rebuilding the LegalMoveList with its markers and reacting to mate, stalemate and the
// 50-move count.
#pragma once

#include <string>

#include "core/movegen.h"
#include "core/session.h"

namespace qor {

// The position at the start of the game: currentNode := rootNode, the set-up start or the
// initial position, castling state of the root, no en passant.
void GoToStart(Session& session);
// The position GoToStart sets up, left aside for work that replays the game on a board of
// its own.
Position StartPosition(const Session& session);

// ApplyMove on the session's position, naming the current node in its error text, and
// enabling the delete-last-move command.
void ApplyMove(Session& session, const Move& move);

// The entry text of a legal move without its marker: the long form with " e.p.", " =Q" and
// " +" suffixes: "Ng1-f3", " e2-e4", " e7xd8 =Q +", " O-O".
std::string LongForm(const LegalMove& move);

// Rebuilds the LegalMoveList of the current position and announces checkmate, stalemate and
// the 50-move count (the refresh).
void RebuildLegalMoves(Session& session);

// Half-moves since the last pawn move or capture, counted up the tree from currentNode.
int HalfMoveClock(const Session& session);
// The same count back from any node of a tree (the root and nullptr give 0).
int HalfMoveClockAt(const MoveNode* node);

}  // namespace qor
