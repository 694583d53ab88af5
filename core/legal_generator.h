// The one legal move generator. Legality comes from check and pin masks instead of
// make-and-test: a pinned piece keeps to its pin line, in check only moves onto the checking
// line count, the king avoids attacked squares, and the rare en-passant capture is tested on
// the board it leaves behind. It hands each piece's legal target squares to a sink:
//
//   sink.Piece(pieceType, from, targets)             rook, knight, bishop, queen, king
//   sink.Pawn(from, targets, enPassantTo, promotes)  enPassantTo is -1 when there is none
//   sink.Castle(kind)                                after the king's own moves, O-O first
//
// A sink that spells the moves out (ordered_moves.h) gets the pieces square by square in
// generation order. A sink that only counts (Sink::kCountsOnly) gets them piece kind by piece
// kind, and the pawns that are not pinned all at once as sets of destination squares:
//
//   sink.Pawns(singleSteps, doubleSteps, capturesToLowerFile, capturesToHigherFile, lastRank)
#pragma once

#include "core/bitboard_position.h"

namespace qor::bitboard {

namespace detail {

// What every piece's moves depend on, worked out once per position.
struct LegalFrame {
    Colour us;
    Colour them;
    bool white;
    Bitboard own;
    Bitboard enemy;
    Bitboard occupied;
    Bitboard enemyStraight;  // enemy rooks and queens
    Bitboard enemyDiagonal;  // enemy bishops and queens
    int kingSquare;
    Bitboard checkers;
    Bitboard pinned;
    Bitboard allowed;  // destinations open to pieces other than the king
    bool doubleCheck;

    LegalFrame(const BitboardPosition& p, const AttackTables& t)
        : us(p.sideToMove),
          them(Opponent(us)),
          white(us == Colour::White),
          own(p.OfColour(us)),
          enemy(p.OfColour(them)),
          occupied(own | enemy),
          enemyStraight((p.byType[type::Rook] | p.byType[type::Queen]) & enemy),
          enemyDiagonal((p.byType[type::Bishop] | p.byType[type::Queen]) & enemy),
          kingSquare(LowestSquare(p.Pieces(us, type::King))),
          checkers((t.pawn[static_cast<int>(us)][kingSquare] & p.byType[type::Pawn] & enemy) |
                   (t.knight[kingSquare] & p.byType[type::Knight] & enemy) |
                   (t.Rook(kingSquare, occupied) & enemyStraight) |
                   (t.Bishop(kingSquare, occupied) & enemyDiagonal)),
          pinned(0),
          allowed(~own),
          doubleCheck(MoreThanOne(checkers)) {
        for (Bitboard snipers = (t.rookReach[kingSquare] & enemyStraight) |
                                (t.bishopReach[kingSquare] & enemyDiagonal);
             snipers != 0;) {
            const Bitboard between = t.between[kingSquare][PopLowest(snipers)] & occupied;
            if (between != 0 && !MoreThanOne(between)) pinned |= between & own;
        }
        if (checkers != 0 && !doubleCheck)
            allowed &= t.between[kingSquare][LowestSquare(checkers)] | checkers;
    }

    Bitboard PinLine(const AttackTables& t, int from) const {
        return (pinned & Bit(from)) != 0 ? t.line[kingSquare][from] : ~Bitboard{0};
    }
    int Forward() const { return white ? 1 : -1; }
};

inline Bitboard Shift(Bitboard b, int by) {
    return by > 0 ? b << by : b >> -by;
}

// Pawns move only from ranks 2 to 7; one on its first or last rank (set up so) stays put.
inline constexpr Bitboard kPawnRanks = ~(RankMask(1) | RankMask(8));

// Steps and captures of one pawn; en passant apart.
inline Bitboard PawnTargets(const LegalFrame& f, const AttackTables& t, int from) {
    Bitboard targets = t.pawn[static_cast<int>(f.us)][from] & f.enemy;
    const int ahead = from + f.Forward();
    if ((f.occupied & Bit(ahead)) == 0) {
        targets |= Bit(ahead);
        if (RankOf(from) == (f.white ? 2 : 7) && (f.occupied & Bit(ahead + f.Forward())) == 0)
            targets |= Bit(ahead + f.Forward());
    }
    return targets & f.allowed & f.PinLine(t, from);
}

// The en-passant destination of the pawn, or -1; tested on the board the capture leaves,
// since it empties two squares of a line at once.
inline int EnPassantTarget(const BitboardPosition& p, const LegalFrame& f, const AttackTables& t,
                           int from) {
    const int rank = RankOf(from);
    const int file = FileOf(from);
    if (rank != (f.white ? 5 : 4) || p.enPassantFile == 0 ||
        (p.enPassantFile - file != 1 && file - p.enPassantFile != 1))
        return -1;
    const int to = SquareOf(p.enPassantFile, rank + f.Forward());
    const int taken = SquareOf(p.enPassantFile, rank);
    const Bitboard after = f.occupied ^ Bit(from) ^ Bit(to) ^ Bit(taken);
    const Bitboard stillChecking =
        (f.checkers & ~Bit(taken) & ~(f.enemyStraight | f.enemyDiagonal)) |
        (t.Rook(f.kingSquare, after) & f.enemyStraight) |
        (t.Bishop(f.kingSquare, after) & f.enemyDiagonal);
    return stillChecking == 0 ? to : -1;
}

template <class Sink>
inline void OnePawn(const BitboardPosition& p, const LegalFrame& f, const AttackTables& t, int from,
                    Sink& sink) {
    if ((Bit(from) & kPawnRanks) == 0) return;
    const Bitboard targets = PawnTargets(f, t, from);
    const int enPassantTo = EnPassantTarget(p, f, t, from);
    if (targets != 0 || enPassantTo >= 0)
        sink.Pawn(from, targets, enPassantTo, RankOf(from) == (f.white ? 7 : 2));
}

// The king's steps to squares no enemy piece attacks once the king has left its square, then
// castling. The lost-right bits vouch for king and rook on their home squares.
template <class Sink>
inline void KingMoves(const BitboardPosition& p, const LegalFrame& f, const AttackTables& t,
                      Sink& sink) {
    const Bitboard withoutKing = f.occupied ^ Bit(f.kingSquare);
    Bitboard targets = 0;
    for (Bitboard steps = t.king[f.kingSquare] & ~f.own; steps != 0;) {
        const int to = PopLowest(steps);
        if (!IsAttacked(p, t, to, withoutKing, f.them)) targets |= Bit(to);
    }
    sink.Piece(type::King, f.kingSquare, targets);
    if (f.checkers != 0) return;

    const int home = f.white ? 1 : 8;
    const std::uint32_t kingMoved = f.white ? castling::WhiteKingMoved : castling::BlackKingMoved;
    const std::uint32_t kingRook =
        f.white ? castling::WhiteKingRookGone : castling::BlackKingRookGone;
    const std::uint32_t queenRook =
        f.white ? castling::WhiteQueenRookGone : castling::BlackQueenRookGone;
    auto free = [&](int file) { return (f.occupied & Bit(SquareOf(file, home))) == 0; };
    auto safe = [&](int file) {
        return !IsAttacked(p, t, SquareOf(file, home), f.occupied, f.them);
    };
    if ((p.castlingState & (kingMoved | kingRook)) == 0 && free(6) && free(7) && safe(6) && safe(7))
        sink.Castle(MoveKind::CastleKingSide);
    if ((p.castlingState & (kingMoved | queenRook)) == 0 && free(2) && free(3) && free(4) &&
        safe(4) && safe(3))
        sink.Castle(MoveKind::CastleQueenSide);
}

template <class Sink>
inline void OnePiece(const BitboardPosition& p, const LegalFrame& f, const AttackTables& t,
                     int from, int pieceType, Sink& sink) {
    switch (pieceType) {
        case type::Pawn:
            OnePawn(p, f, t, from, sink);
            break;
        case type::Knight:
            if ((f.pinned & Bit(from)) == 0)
                sink.Piece(type::Knight, from, t.knight[from] & f.allowed);
            break;
        case type::Rook:
            sink.Piece(type::Rook, from, t.Rook(from, f.occupied) & f.allowed & f.PinLine(t, from));
            break;
        case type::Bishop:
            sink.Piece(type::Bishop, from,
                       t.Bishop(from, f.occupied) & f.allowed & f.PinLine(t, from));
            break;
        case type::Queen:
            sink.Piece(type::Queen, from,
                       t.Queen(from, f.occupied) & f.allowed & f.PinLine(t, from));
            break;
        case type::King:
            KingMoves(p, f, t, sink);
            break;
        default:
            break;
    }
}

// All pawns that are not pinned, as sets: the same steps and captures PawnTargets gives one
// pawn, made for all of them by shifting.
template <class Sink>
inline void FreePawns(const LegalFrame& f, Bitboard pawns, Sink& sink) {
    const int forward = f.Forward();
    Bitboard singles = Shift(pawns, forward) & ~f.occupied;
    const Bitboard doubles =
        Shift(singles & RankMask(f.white ? 3 : 6), forward) & ~f.occupied & f.allowed;
    singles &= f.allowed;
    const Bitboard lower = Shift(pawns & ~FileMask(1), forward - 8) & f.enemy & f.allowed;
    const Bitboard higher = Shift(pawns & ~FileMask(8), forward + 8) & f.enemy & f.allowed;
    sink.Pawns(singles, doubles, lower, higher, RankMask(f.white ? 8 : 1));
}

}  // namespace detail

template <class Sink>
inline void GenerateLegal(const BitboardPosition& p, const AttackTables& t, Sink& sink) {
    const detail::LegalFrame f(p, t);
    if (f.doubleCheck) {
        detail::KingMoves(p, f, t, sink);
        return;
    }
    if constexpr (Sink::kCountsOnly) {
        const Bitboard pawns = p.Pieces(f.us, type::Pawn) & detail::kPawnRanks;
        detail::FreePawns(f, pawns & ~f.pinned, sink);
        for (Bitboard each = pawns & f.pinned; each != 0;)
            detail::OnePawn(p, f, t, PopLowest(each), sink);
        if (p.enPassantFile != 0) {
            for (Bitboard each = pawns & ~f.pinned; each != 0;) {
                const int from = PopLowest(each);
                const int to = detail::EnPassantTarget(p, f, t, from);
                if (to >= 0) sink.Pawn(from, 0, to, false);
            }
        }
        for (Bitboard each = p.Pieces(f.us, type::Knight) & ~f.pinned; each != 0;) {
            const int from = PopLowest(each);
            sink.Piece(type::Knight, from, t.knight[from] & f.allowed);
        }
        for (Bitboard each = p.Pieces(f.us, type::Bishop); each != 0;) {
            const int from = PopLowest(each);
            sink.Piece(type::Bishop, from,
                       t.Bishop(from, f.occupied) & f.allowed & f.PinLine(t, from));
        }
        for (Bitboard each = p.Pieces(f.us, type::Rook); each != 0;) {
            const int from = PopLowest(each);
            sink.Piece(type::Rook, from, t.Rook(from, f.occupied) & f.allowed & f.PinLine(t, from));
        }
        for (Bitboard each = p.Pieces(f.us, type::Queen); each != 0;) {
            const int from = PopLowest(each);
            sink.Piece(type::Queen, from,
                       t.Queen(from, f.occupied) & f.allowed & f.PinLine(t, from));
        }
        detail::KingMoves(p, f, t, sink);
    } else {
        for (Bitboard each = f.own; each != 0;) {
            const int from = PopLowest(each);
            detail::OnePiece(p, f, t, from, PieceType(p.squares[from]), sink);
        }
    }
}

// What GenerateLegal hands a spelling sink for the squares `froms`: the legal moves of the
// pieces of the side to move standing there, in generation order, nothing for other squares.
template <class Sink>
inline void GenerateLegalFromSquares(const BitboardPosition& p, const AttackTables& t,
                                     Bitboard froms, Sink& sink) {
    const detail::LegalFrame f(p, t);
    froms &= f.own;
    if (f.doubleCheck) {
        if ((froms & Bit(f.kingSquare)) != 0) detail::KingMoves(p, f, t, sink);
        return;
    }
    for (Bitboard each = froms; each != 0;) {
        const int from = PopLowest(each);
        detail::OnePiece(p, f, t, from, PieceType(p.squares[from]), sink);
    }
}

namespace detail {

// Passes on to a spelling sink only the moves that go to one square, and the castlings when
// asked to (their king's square is the sink's to judge).
template <class Sink>
struct OnlyTo {
    static constexpr bool kCountsOnly = false;
    Sink& sink;
    int to;
    bool castlings = false;

    void Piece(int pieceType, int from, Bitboard targets) {
        if ((targets & Bit(to)) != 0) sink.Piece(pieceType, from, Bit(to));
    }
    void Pawn(int from, Bitboard targets, int enPassantTo, bool promotes) {
        const bool enPassant = enPassantTo == to;
        if ((targets & Bit(to)) != 0 || enPassant)
            sink.Pawn(from, targets & Bit(to), enPassant ? to : -1, promotes);
    }
    void Castle(MoveKind kind) {
        if (castlings) sink.Castle(kind);
    }
};

}  // namespace detail

// What GenerateLegal hands a spelling sink for the pieces on `froms` that go to the square
// `to`, castlings left out: the moves a text naming the piece and its square can mean. The
// king's one step is tested alone, as KingMoves tests each of its steps.
template <class Sink>
inline void GenerateLegalTo(const BitboardPosition& p, const AttackTables& t, Bitboard froms,
                            int to, Sink& sink) {
    const detail::LegalFrame f(p, t);
    froms &= f.own;
    if ((froms & Bit(f.kingSquare)) != 0) {
        if ((t.king[f.kingSquare] & ~f.own & Bit(to)) != 0 &&
            !IsAttacked(p, t, to, f.occupied ^ Bit(f.kingSquare), f.them))
            sink.Piece(type::King, f.kingSquare, Bit(to));
        froms ^= Bit(f.kingSquare);
    }
    if (f.doubleCheck) return;
    detail::OnlyTo<Sink> only{sink, to};
    for (Bitboard each = froms; each != 0;) {
        const int from = PopLowest(each);
        detail::OnePiece(p, f, t, from, PieceType(p.squares[from]), only);
    }
}

// The same for the one square `from`.
template <class Sink>
inline void GenerateLegalFrom(const BitboardPosition& p, const AttackTables& t, int from,
                              Sink& sink) {
    GenerateLegalFromSquares(p, t, Bit(from), sink);
}

}  // namespace qor::bitboard
