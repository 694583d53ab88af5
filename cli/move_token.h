// Moves as a user types them on the command line, turned into what the move-text importer
// reads: a token (piece letter or blank, squares, "x" or "-") and a promotion suffix.
#pragma once

#include <string>
#include <string_view>

#include "core/position.h"

namespace qor::cli {

struct MoveToken {
    std::string token;   // " e4", "Nf3", " exd8", "Ng1-f3", " O-O"
    std::string suffix;  // " =Q" for a promotion, else empty
    // Written by its squares alone (g1f3, e7e8q): the piece letter is to be ignored.
    bool squaresOnly = false;
    // The text names no square and is no castling: no move at all.
    bool noMove = false;
};

// Reads SAN ("Nf3", "exd5", "e8=Q", "e8Q", "O-O", "0-0", "o-o"), long forms ("Ng1-f3",
// "Ng1f3") and squares-only forms ("g1f3", "e7e8q", "e1g1" for castling), each with any
// trailing "+", "#", "!", "?" and "e.p.". The position decides "x" or "-" in a squares-only
// form and whether a king's two-file step is a castling.
MoveToken MoveTokenFromText(const Position& position, std::string_view text);

}  // namespace qor::cli
