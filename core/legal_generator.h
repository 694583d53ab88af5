// The one legal move generator. It visits the pieces of the side to move square by square in
// generation order and hands each one's legal target squares to a sink:
//
//   sink.Piece(pieceType, from, targets)          rook, knight, bishop, queen, king
//   sink.Pawn(from, targets, enPassantTo, promotes)  enPassantTo is -1 when there is none
//   sink.Castle(kind)                              after the king's own moves, O-O first
//
// Legality comes from check and pin masks instead of make-and-test: a pinned piece keeps to
// its pin line, in check only moves onto the checking line count, the king avoids attacked
// squares, and the rare en-passant capture is tested on the board it leaves behind. A sink
// may count the sets (perft) or spell them out as moves in their fixed order (ordered_moves.h).
#pragma once

#include "core/bitboard_position.h"

namespace qor::bitboard {

template <class Sink>
inline void GenerateLegal(const BitboardPosition& p, const AttackTables& t, Sink& sink) {
    const Colour us = p.sideToMove;
    const Colour them = Opponent(us);
    const int side = static_cast<int>(us);
    const Bitboard own = p.OfColour(us);
    const Bitboard enemy = p.OfColour(them);
    const Bitboard occupied = own | enemy;
    const Bitboard queens = p.byType[type::Queen];
    const Bitboard enemyStraight = (p.byType[type::Rook] | queens) & enemy;
    const Bitboard enemyDiagonal = (p.byType[type::Bishop] | queens) & enemy;
    const int kingSquare = LowestSquare(p.Pieces(us, type::King));

    const Bitboard checkers = (t.pawn[side][kingSquare] & p.byType[type::Pawn] & enemy) |
                              (t.knight[kingSquare] & p.byType[type::Knight] & enemy) |
                              (t.Rook(kingSquare, occupied) & enemyStraight) |
                              (t.Bishop(kingSquare, occupied) & enemyDiagonal);

    Bitboard pinned = 0;
    for (Bitboard snipers = (t.rookReach[kingSquare] & enemyStraight) |
                            (t.bishopReach[kingSquare] & enemyDiagonal);
         snipers != 0;) {
        const Bitboard between = t.between[kingSquare][PopLowest(snipers)] & occupied;
        if (between != 0 && !MoreThanOne(between)) pinned |= between & own;
    }

    // Squares a move other than the king's may go to: off own pieces and, in check, onto the
    // checking line. In double check only the king moves.
    Bitboard allowed = ~own;
    Bitboard movers = own;
    if (checkers != 0) {
        if (MoreThanOne(checkers)) {
            movers = Bit(kingSquare);
        } else {
            allowed &= t.between[kingSquare][LowestSquare(checkers)] | checkers;
        }
    }

    const bool white = us == Colour::White;
    const int forward = white ? 1 : -1;
    const int startRank = white ? 2 : 7;
    const int promotionRank = white ? 7 : 2;  // the rank a pawn promotes from
    const int enPassantRank = white ? 5 : 4;
    const Bitboard occupiedWithoutKing = occupied ^ Bit(kingSquare);

    while (movers != 0) {
        const int from = PopLowest(movers);
        const int pieceType = PieceType(p.squares[from]);
        const Bitboard pinLine =
            (pinned & Bit(from)) != 0 ? t.line[kingSquare][from] : ~Bitboard{0};
        switch (pieceType) {
            case type::Pawn: {
                const int rank = RankOf(from);
                if (rank < 2 || rank > 7) break;  // a pawn on its first or last rank stays put
                Bitboard targets = t.pawn[side][from] & enemy;
                const int ahead = from + forward;
                if ((occupied & Bit(ahead)) == 0) {
                    targets |= Bit(ahead);
                    if (rank == startRank && (occupied & Bit(ahead + forward)) == 0)
                        targets |= Bit(ahead + forward);
                }
                targets &= allowed & pinLine;
                int enPassantTo = -1;
                const int file = FileOf(from);
                if (rank == enPassantRank && p.enPassantFile != 0 &&
                    (p.enPassantFile - file == 1 || file - p.enPassantFile == 1)) {
                    const int to = SquareOf(p.enPassantFile, rank + forward);
                    const int taken = SquareOf(p.enPassantFile, rank);
                    const Bitboard after = occupied ^ Bit(from) ^ Bit(to) ^ Bit(taken);
                    const Bitboard stillChecking =
                        (checkers & ~Bit(taken) & ~(enemyStraight | enemyDiagonal)) |
                        (t.Rook(kingSquare, after) & enemyStraight) |
                        (t.Bishop(kingSquare, after) & enemyDiagonal);
                    if (stillChecking == 0) enPassantTo = to;
                }
                if (targets != 0 || enPassantTo >= 0)
                    sink.Pawn(from, targets, enPassantTo, rank == promotionRank);
                break;
            }
            case type::Knight:
                if (pinLine == ~Bitboard{0})
                    sink.Piece(type::Knight, from, t.knight[from] & allowed);
                break;
            case type::Rook:
                sink.Piece(type::Rook, from, t.Rook(from, occupied) & allowed & pinLine);
                break;
            case type::Bishop:
                sink.Piece(type::Bishop, from, t.Bishop(from, occupied) & allowed & pinLine);
                break;
            case type::Queen:
                sink.Piece(type::Queen, from, t.Queen(from, occupied) & allowed & pinLine);
                break;
            case type::King: {
                Bitboard targets = 0;
                for (Bitboard steps = t.king[from] & ~own; steps != 0;) {
                    const int to = PopLowest(steps);
                    if (!IsAttacked(p, t, to, occupiedWithoutKing, them)) targets |= Bit(to);
                }
                sink.Piece(type::King, from, targets);
                if (checkers != 0) break;
                // The lost-right bits vouch for king and rook on their home squares.
                const int home = white ? 1 : 8;
                const std::uint32_t kingMoved =
                    white ? castling::WhiteKingMoved : castling::BlackKingMoved;
                const std::uint32_t kingRook =
                    white ? castling::WhiteKingRookGone : castling::BlackKingRookGone;
                const std::uint32_t queenRook =
                    white ? castling::WhiteQueenRookGone : castling::BlackQueenRookGone;
                if ((p.castlingState & (kingMoved | kingRook)) == 0 &&
                    (occupied & (Bit(SquareOf(6, home)) | Bit(SquareOf(7, home)))) == 0 &&
                    !IsAttacked(p, t, SquareOf(6, home), occupied, them) &&
                    !IsAttacked(p, t, SquareOf(7, home), occupied, them))
                    sink.Castle(MoveKind::CastleKingSide);
                if ((p.castlingState & (kingMoved | queenRook)) == 0 &&
                    (occupied & (Bit(SquareOf(2, home)) | Bit(SquareOf(3, home)) |
                                 Bit(SquareOf(4, home)))) == 0 &&
                    !IsAttacked(p, t, SquareOf(4, home), occupied, them) &&
                    !IsAttacked(p, t, SquareOf(3, home), occupied, them))
                    sink.Castle(MoveKind::CastleQueenSide);
                break;
            }
            default:
                break;
        }
    }
}

}  // namespace qor::bitboard
