// Cutting one move token out of outside text, as the move-text import reads it: the piece
// letter (or a blank for a pawn move or a castling), the squares with "x" or "-" as written,
// a promotion suffix apart, and a trailing "e.p." passed over. The importer reads each move
// of a game text this way, and qor reads each move typed on its command line the same way.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qor {

struct MoveTokenText {
    std::string token;     // " e4", "Nf3", " exd8", "Ng1-f3", " O-O", " g1f3"
    std::string suffix;    // " =Q" for a promotion, else empty
    std::size_t next = 0;  // where reading goes on
};

// Reads the token that starts at or after `at` (blanks and characters below 32 passed over
// first). Never reads past the text; at its end the token is whatever was there.
MoveTokenText ReadMoveToken(std::string_view text, std::size_t at);

// A token written by its squares alone, as Yahoo games and engines write moves: a blank,
// from-square, an optional "-" or "x", to-square ("g1f3", "e2-e4", "e1g1").
bool IsSquaresOnly(std::string_view token);

}  // namespace qor
