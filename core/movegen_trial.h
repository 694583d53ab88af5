// The make-and-test generator: each candidate in generation order is made on a copy of the
// board and kept unless it leaves the mover's king attacked. It serves the positions the
// bitboard generator does not take (see ToBitboardPosition): several or no kings of a side,
// castling rights without their king or rook at home, and the like.
#pragma once

#include <vector>

#include "core/movegen.h"

namespace qor {

// The legal moves in generation order with their check flags. Throws FatalError where
// IsKingAttacked or ApplyMove do.
std::vector<LegalMove> TrialLegalMoves(const Position& position);

}  // namespace qor
