/*
 * Lists legal moves, finds those between two squares and counts the move tree to a given depth.
 * Each task first tries the bitboard form of the position, where the generator hands its moves to
 * a sink, and falls back on the trial generator when there is no such form. LinePosition follows a
 * line of play in the same two ways: Make advances it, and MovesBetween answers for the position
 * reached so far.
 */
#include "core/movegen.h"

#include "core/legal_generator.h"
#include "core/movegen_trial.h"
#include "core/ordered_moves.h"

namespace qor {

namespace {

using bitboard::AttackTables;
using bitboard::BitboardPosition;

// Perft's use of the generator at the last ply: the moves are counted, not made.
struct CountingSink {
    static constexpr bool kCountsOnly = true;
    std::uint64_t count = 0;
    // Each target square is one move, so counting the bits is enough.
    void Piece(int, int, bitboard::Bitboard targets) { count += bitboard::Count(targets); }
    // The en passant square comes separately, negative when there is none. A promoting pawn with 2
    // targets counts as 8 moves.
    void Pawn(int, bitboard::Bitboard targets, int enPassantTo, bool promotes) {
        count += static_cast<std::uint64_t>(bitboard::Count(targets)) * (promotes ? 4 : 1) +
                 (enPassantTo >= 0 ? 1 : 0);
    }
    // With three single steps, one of them to the last rank, the first sum gives 3 and the second
    // adds 3, which makes 6. Double steps cannot promote and are left out of the second sum.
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

// Needs a depth of at least 1, which Perft ensures; from 0 the recursion would step past its end
// test.
std::uint64_t FastPerft(const BitboardPosition& p, const AttackTables& t, int depth) {
    if (depth == 1) {
        CountingSink sink;
        bitboard::GenerateLegal(p, t, sink);
        return sink.count;
    }
    std::uint64_t total = 0;
    auto visit = [&](int from, int to, MoveKind kind) {
        // Every child gets its own copy, so no move has to be taken back.
        BitboardPosition next = p;
        bitboard::MakeMove(next, from, to, kind);
        total += FastPerft(next, t, depth - 1);
    };
    bitboard::OrderedMoves<decltype(visit)> moves(p, t, visit);
    bitboard::GenerateLegal(p, t, moves);
    return total;
}

// Turns generator squares into the files and ranks from 1 to 8 that a Move holds.
Move MakeRulesMove(int from, int to, MoveKind kind) {
    return Move{kind, static_cast<std::uint8_t>(bitboard::FileOf(from)),
                static_cast<std::uint8_t>(bitboard::RankOf(from)),
                static_cast<std::uint8_t>(bitboard::FileOf(to)),
                static_cast<std::uint8_t>(bitboard::RankOf(to))};
}

}  // namespace

std::vector<LegalMove> GenerateLegalMoves(const Position& position) {
    const std::optional<BitboardPosition> fast = bitboard::ToBitboardPosition(position);
    if (!fast) return TrialLegalMoves(position);
    const AttackTables& t = bitboard::Tables();
    std::vector<LegalMove> moves;
    moves.reserve(64);
    // Works out the check flag of every move at once, at the price of a board copy for each.
    // MoveChoice puts that work off.
    auto visit = [&](int from, int to, MoveKind kind) {
        BitboardPosition after = *fast;
        bitboard::MakeMove(after, from, to, kind);
        moves.push_back(
            {MakeRulesMove(from, to, kind), fast->squares[from], bitboard::InCheck(after, t)});
    };
    bitboard::OrderedMoves<decltype(visit)> ordered(*fast, t, visit);
    bitboard::GenerateLegal(*fast, t, ordered);
    return moves;
}

// Converts the position anew on each call. For several questions about one position, a
// LinePosition does this once.
std::vector<LegalMove> LegalMovesBetween(const Position& position, int fromFile, int fromRank,
                                         int toFile, int toRank) {
    return LinePosition(position).MovesBetween(fromFile, fromRank, toFile, toRank);
}

LinePosition::LinePosition(const Position& position)
    : position_(position), fast_(bitboard::ToBitboardPosition(position)) {}

std::vector<LegalMove> LinePosition::MovesBetween(int fromFile, int fromRank, int toFile,
                                                  int toRank) const {
    std::vector<LegalMove> moves;
    MovesBetween(fromFile, fromRank, toFile, toRank, moves);
    return moves;
}

// Replaces the contents of `moves`, so a caller can reuse one vector. There can be several
// results, since a promotion gives one move for each piece, and none when no legal move fits.
void LinePosition::MovesBetween(int fromFile, int fromRank, int toFile, int toRank,
                                std::vector<LegalMove>& moves) const {
    moves.clear();
    if (!fast_) {
        for (const LegalMove& legal : TrialLegalMoves(position_)) {
            const Move& m = legal.move;
            if (m.FromFile == fromFile && m.FromRank == fromRank && m.ToFile == toFile &&
                m.ToRank == toRank)
                moves.push_back(legal);
        }
        return;
    }
    const AttackTables& t = bitboard::Tables();
    const int toSquare = bitboard::SquareOf(toFile, toRank);
    auto visit = [&](int from, int to, MoveKind kind) {
        // Tested before the board is copied, so only moves to the wanted square pay for making the
        // move and testing for check.
        if (to != toSquare) return;
        BitboardPosition after = *fast_;
        bitboard::MakeMove(after, from, to, kind);
        moves.push_back(
            {MakeRulesMove(from, to, kind), fast_->squares[from], bitboard::InCheck(after, t)});
    };
    bitboard::OrderedMoves<decltype(visit)> ordered(*fast_, t, visit);
    bitboard::detail::OnlyTo<decltype(ordered)> only{ordered, toSquare, true};
    bitboard::GenerateLegalFrom(*fast_, t, bitboard::SquareOf(fromFile, fromRank), only);
}

// Does not test legality: the move must be a legal one of the current position.
void LinePosition::Make(const Move& move) {
    if (fast_) {
        bitboard::MakeMove(*fast_, bitboard::SquareOf(move.FromFile, move.FromRank),
                           bitboard::SquareOf(move.ToFile, move.ToRank), move.Kind);
        // On this path only the ply count of position_ is kept up, and its board stays behind.
        // MovesBetween reads position_ only while fast_ is empty, so that branch must not be used
        // once fast_ is set.
        ++position_.PlyCount;
        return;
    }
    ApplyMove(position_, move, 0);
    // Tried again after each move, because a move can bring the position into the fast form. From
    // then on Make stays on the fast path.
    fast_ = bitboard::ToBitboardPosition(position_);
}

std::uint64_t Perft(const Position& position, int depth) {
    // A position with no plies left counts as one leaf. From the usual starting position depth 1
    // gives 20, and depth 2 adds up twenty counts of 20 to 400.
    if (depth <= 0) return 1;
    if (const auto fast = bitboard::ToBitboardPosition(position))
        return FastPerft(*fast, bitboard::Tables(), depth);
    // Outside the fast form every node is made and tested until a child comes back into it.
    const std::vector<LegalMove> moves = TrialLegalMoves(position);
    // The moves are already known to be legal, so the last ply is counted without making them.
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
