// Fills a Position from a whole FEN line for the move generator's tests: placement, side to
// move, castling field and en-passant field (the move counters are ignored).
#pragma once

#include <string_view>

#include "core/position.h"

namespace qor::testing {

// Castling rights missing from the FEN field become lost-right bits; a right that is present
// clears the king's bit and that rook's bit. The en-passant file is kept, as the program keeps
// it, only when an enemy pawn stands beside the pawn that has just made its double step.
// Throws std::invalid_argument for a malformed placement.
Position PositionFromFen(std::string_view fen);

}  // namespace qor::testing
