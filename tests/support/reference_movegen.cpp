/*
 * Counts the leaves of the legal move tree by recursion, giving each move its own copy of the
 * position, so nothing is taken back.
 */
#include "support/reference_movegen.h"

namespace qor::testing {

std::uint64_t ReferencePerft(const Position& position, int depth) {
    if (depth <= 0) return 1;
    const auto moves = ReferenceLegalMoves(position);
    // The last ply is counted from the move list alone, without making its moves.
    if (depth == 1) return moves.size();
    std::uint64_t total = 0;
    for (const auto& m : moves) {
        Position next = position;
        ApplyMove(next, m.move, 0);
        total += ReferencePerft(next, depth - 1);
    }
    return total;
}

}  // namespace qor::testing
