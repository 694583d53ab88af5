/*
 * Turns a position into its legal moves, or into the number of leaves a given depth below it. The
 * two listing functions each go through a temporary WorkingPosition. Counting first tries the
 * bitboard form: when the conversion succeeds, the whole subtree is walked on bitboard copies;
 * otherwise this one node is expanded by trial and each child tries the conversion again.
 */
#include "core/movegen.h"

#include "core/legal_generator.h"
#include "core/movegen_trial.h"
#include "core/ordered_moves.h"
#include "core/working_position.h"

namespace qor {

namespace {

using bitboard::AttackTables;
using bitboard::BitboardPosition;

// Perft's use of the generator at the last ply: the moves are counted, not made.
struct CountingSink {
    static constexpr bool kCountsOnly = true;
    std::uint64_t count = 0;
    void Piece(int, int, bitboard::Bitboard targets) { count += bitboard::Count(targets); }
    // En passant is added outside the product because it never ends on the last rank. Two
    // promoting targets give 2 * 4 = 8.
    void Pawn(int, bitboard::Bitboard targets, int enPassantTo, bool promotes) {
        count += static_cast<std::uint64_t>(bitboard::Count(targets)) * (promotes ? 4 : 1) +
                 (enPassantTo >= 0 ? 1 : 0);
    }
    // Doubles have no promotion term, as a double step never reaches the last rank. One push and
    // one capture that both promote give 2 + 3 * 2 = 8.
    void Pawns(bitboard::Bitboard singles, bitboard::Bitboard doubles, bitboard::Bitboard lower,
               bitboard::Bitboard higher, bitboard::Bitboard lastRank) {
        // Each promotion is four moves; the sets may share squares, so each is counted apart.
        count += static_cast<std::uint64_t>(bitboard::Count(singles) + bitboard::Count(doubles) +
                                            bitboard::Count(lower) + bitboard::Count(higher) +
                                            3 * (bitboard::Count(singles & lastRank) +
                                                 bitboard::Count(lower & lastRank) +
                                                 bitboard::Count(higher & lastRank)));
    }
    void Castle(MoveKind) { ++count; }
};

// Needs a depth of at least 1: the counting exit tests for exactly 1, and a 0 would step past it.
// Perft answers smaller depths itself.
std::uint64_t FastPerft(const BitboardPosition& p, const AttackTables& t, int depth) {
    if (depth == 1) {
        CountingSink sink;
        bitboard::GenerateLegal(p, t, sink);
        return sink.count;
    }
    std::uint64_t total = 0;
    auto visit = [&](int from, int to, MoveKind kind) {
        // Each move is made on its own copy, so siblings start from the same p and nothing has to
        // be undone.
        BitboardPosition next = p;
        bitboard::MakeMove(next, from, to, kind);
        total += FastPerft(next, t, depth - 1);
    };
    bitboard::OrderedMoves<decltype(visit)> moves(p, t, visit);
    bitboard::GenerateLegal(p, t, moves);
    return total;
}

}  // namespace

std::vector<LegalMove> GenerateLegalMoves(const Position& position) {
    return WorkingPosition(position).LegalMoves();
}

std::vector<LegalMove> LegalMovesBetween(const Position& position, int fromFile, int fromRank,
                                         int toFile, int toRank) {
    std::vector<LegalMove> moves;
    WorkingPosition(position).MovesBetween(fromFile, fromRank, toFile, toRank, moves);
    return moves;
}

std::uint64_t Perft(const Position& position, int depth) {
    if (depth <= 0) return 1;
    if (const auto fast = bitboard::ToBitboardPosition(position))
        return FastPerft(*fast, bitboard::Tables(), depth);
    // Outside the fast form every node is made and tested until a child comes back into it.
    const std::vector<LegalMove> moves = TrialLegalMoves(position);
    if (depth == 1) return moves.size();
    std::uint64_t total = 0;
    for (const LegalMove& legal : moves) {
        Position next = position;
        ApplyMove(next, legal.move, 0);
        total += Perft(next, depth - 1);
    }
    return total;
}

}  // namespace qor
