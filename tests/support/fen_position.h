// Test positions from FEN texts. The pieces are placed by the program's own FEN reader; the
// side to move, castling rights and en-passant file are set the way a game reaches them.
#pragma once

#include <string_view>

#include "core/position.h"

namespace qor::testing {

// A whole FEN line: placement, side to move, castling field and en-passant field (the move
// counters are ignored). Castling rights missing from the field become lost-right bits. The
// en-passant file is kept, as the program keeps it, only when an enemy pawn stands beside the
// pawn that has just made its double step. Throws std::invalid_argument for a bad placement.
Position PositionFromFen(std::string_view fen);

// The placement part alone, with side 'w' or 'b', the castling rights that remain ("KQkq"
// or "-") and an en-passant file taken as given.
Position BoardFromFen(std::string_view placement, char side = 'w', std::string_view castling = "-",
                      int enPassantFile = 0);

}  // namespace qor::testing
