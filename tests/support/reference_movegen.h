// The literal make-and-test move generator, kept as the oracle the fast generator is checked
// against: squares file by file, each piece's candidates in order, each candidate made on a
// copy of the board and kept unless the mover's king is then attacked.
#pragma once

#include <cstdint>
#include <vector>

#include "core/movegen.h"

namespace qor::testing {

std::vector<LegalMove> ReferenceLegalMoves(const Position& position);
std::uint64_t ReferencePerft(const Position& position, int depth);

}  // namespace qor::testing
