// A sink for GenerateLegal that spells each piece's target set out as single moves, in the
// fixed candidate order of its kind, and hands them to visit(from, to, kind):
//   pawn   straight on (or the promotions Q, R, B, N), capture to the lower file, capture to
//          the higher file, double step, en passant;
//   rook, bishop, queen   ray by ray in the piece's direction order, nearest square first;
//   knight, king          offsets by file step, then rank step (which is rising square index);
//   castling              king-side before queen-side, after the king's own moves.
#pragma once

#include "core/bitboard_position.h"

namespace qor::bitboard {

template <class Visit>
class OrderedMoves {
  public:
    static constexpr bool kCountsOnly = false;

    OrderedMoves(const BitboardPosition& p, const AttackTables& t, Visit& visit)
        : t_(t),
          visit_(visit),
          enemy_(p.OfColour(Opponent(p.sideToMove))),
          white_(p.sideToMove == Colour::White) {}

    void Piece(int pieceType, int from, Bitboard targets) {
        switch (pieceType) {
            case type::Rook:
                Rays(from, targets, kRookRays);
                break;
            case type::Bishop:
                Rays(from, targets, kBishopRays);
                break;
            case type::Queen:
                Rays(from, targets, kQueenRays);
                break;
            default:  // knight and king
                while (targets != 0)
                    Step(from, PopLowest(targets));
                break;
        }
    }

    void Pawn(int from, Bitboard targets, int enPassantTo, bool promotes) {
        const int forward = white_ ? 1 : -1;
        const Bitboard ahead = Bit(from + forward);
        const Bitboard captures = targets & t_.pawn[white_ ? 0 : 1][from];
        const Bitboard lowerFile =
            captures & (~captures + 1);  // the lower square is the lower file
        const Bitboard higherFile = captures ^ lowerFile;
        if (promotes) {
            if (targets & ahead) Promotions(from, from + forward, MoveKind::PromoteQueen);
            if (lowerFile) Promotions(from, LowestSquare(lowerFile), MoveKind::CapturePromoteQueen);
            if (higherFile)
                Promotions(from, LowestSquare(higherFile), MoveKind::CapturePromoteQueen);
            return;
        }
        if (targets & ahead) visit_(from, from + forward, MoveKind::Plain);
        if (lowerFile) visit_(from, LowestSquare(lowerFile), MoveKind::Capture);
        if (higherFile) visit_(from, LowestSquare(higherFile), MoveKind::Capture);
        const Bitboard doubleStep = targets & ~ahead & ~captures;
        if (doubleStep) visit_(from, LowestSquare(doubleStep), MoveKind::Plain);
        if (enPassantTo >= 0) visit_(from, enPassantTo, MoveKind::EnPassant);
    }

    void Castle(MoveKind kind) {
        const int home = white_ ? 1 : 8;
        visit_(SquareOf(5, home), SquareOf(kind == MoveKind::CastleKingSide ? 7 : 3, home), kind);
    }

  private:
    static constexpr int kRookRays[] = {1, 3, 4, 6};
    static constexpr int kBishopRays[] = {0, 2, 5, 7};
    static constexpr int kQueenRays[] = {0, 1, 2, 3, 4, 5, 6, 7};

    void Step(int from, int to) {
        visit_(from, to, (enemy_ & Bit(to)) != 0 ? MoveKind::Capture : MoveKind::Plain);
    }

    template <std::size_t N>
    void Rays(int from, Bitboard targets, const int (&rays)[N]) {
        for (int d : rays) {
            Bitboard along = targets & t_.ray[d][from];
            if (RayFalls(d)) {
                while (along != 0) {
                    const int to = HighestSquare(along);
                    along ^= Bit(to);
                    Step(from, to);
                }
            } else {
                while (along != 0)
                    Step(from, PopLowest(along));
            }
        }
    }

    void Promotions(int from, int to, MoveKind queenKind) {
        // The four kinds of each promotion group run Q, R, B, N in their numbering.
        for (int i = 0; i < 4; ++i)
            visit_(from, to, static_cast<MoveKind>(static_cast<int>(queenKind) + i));
    }

    const AttackTables& t_;
    Visit& visit_;
    Bitboard enemy_;
    bool white_;
};

}  // namespace qor::bitboard
