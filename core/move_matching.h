// Reading and naming moves straight from the generated legal moves, without the texts of the
// LegalMoveList: what a bulk import needs for every ply. Each function gives exactly what its
// counterpart over the texts gives (RecogniseMoveToken, ShortFromLong).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/movegen.h"
#include "core/notation.h"

namespace qor {

// RecogniseMoveToken over generated moves of a position whose side to move is `side`; the
// index is that of the move in `moves`.
TokenOutcome MatchMoveToken(const std::vector<LegalMove>& moves, Colour side,
                            std::string_view token, std::string_view promotionSuffix,
                            MoveLanguage language, bool yahoo);

// The short form of moves[index], disambiguated against the other moves as ShortFromLong
// does against the list: "Nbd7", " exd5", " e8 =Q +", " O-O".
std::string ShortFormAmong(const std::vector<LegalMove>& moves, std::size_t index);

}  // namespace qor
