// Whether a short form read from a game file says the same move as its long form, which the
// reader checks against the position: a damaged file can hold any text in the short form,
// and every text of the game (the PGN first) writes the short form as it stands.
#pragma once

#include <string_view>

namespace qor {

// Both as stored: " e2-e4" / " e4", "Ng1-f3" / "Nf3", " e5xd6 e.p." / " exd6 e.p.",
// " c7xb8 =N +" / " cxb8 =N +", " O-O" / " O-O". The short form must name the same piece,
// the same to-square, capture exactly when the long form does, the same promotion and check
// sign ("#" counts as "+"), and a pawn capture its from-file; a piece's disambiguation, if
// any, must be the from-square's file, rank or both. Whether a disambiguation is needed is
// not judged here: that takes the position's other moves.
bool ShortFormFits(std::string_view shortForm, std::string_view longForm);

}  // namespace qor
