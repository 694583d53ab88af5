// Builds test positions from the piece-placement part of a FEN text, with the side to move
// and the castling rights that remain.
#pragma once

#include <string_view>

#include "core/position.h"

namespace qor::testing {

// placement: ranks 8 to 1 separated by "/", digits for empty squares, "PRNBQK" white and
// "prnbqk" black. side: 'w' or 'b'. castling: any of "KQkq" still allowed, or "-".
// enPassantFile: 0 or the file of a pawn that has just made a double step.
Position BoardFromFen(std::string_view placement, char side = 'w', std::string_view castling = "-",
                      int enPassantFile = 0);

}  // namespace qor::testing
