// The make-and-test generator as the oracle the bitboard generator is checked against:
// squares file by file, each piece's candidates in order, each candidate made on a copy of
// the board and kept unless the mover's king is then attacked.
#pragma once

#include <cstdint>
#include <vector>

#include "core/movegen.h"
#include "core/movegen_trial.h"

namespace qor::testing {

inline std::vector<LegalMove> ReferenceLegalMoves(const Position& position) {
    return TrialLegalMoves(position);
}

std::uint64_t ReferencePerft(const Position& position, int depth);

}  // namespace qor::testing
