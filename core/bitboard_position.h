// The position in the form the fast generator works on: bitboards by piece type and colour,
// a square-indexed copy of the piece codes, and the same castling bits and en-passant file
// as Position.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/bitboard.h"
#include "core/position.h"

namespace qor::bitboard {

// Piece types as PieceType numbers them.
namespace type {
inline constexpr int Pawn = 1;
inline constexpr int Rook = 2;
inline constexpr int Knight = 3;
inline constexpr int Bishop = 4;
inline constexpr int Queen = 5;
inline constexpr int King = 6;
}  // namespace type

struct BitboardPosition {
    std::array<Bitboard, 7> byType{};    // [PieceType], entry 0 unused
    std::array<Bitboard, 2> byColour{};  // [Colour]
    std::array<PieceCode, 64> squares{};
    std::uint32_t castlingState = 0;
    std::int32_t enPassantFile = 0;
    Colour sideToMove = Colour::White;

    Bitboard Occupied() const { return byColour[0] | byColour[1]; }
    Bitboard Pieces(Colour c, int pieceType) const {
        return byType[pieceType] & byColour[static_cast<int>(c)];
    }
    Bitboard OfColour(Colour c) const { return byColour[static_cast<int>(c)]; }
};

// The position in bitboard form, or nothing when it is one the fast generator leaves to the
// make-and-test path: not exactly one king a side, the side not to move in check, a castling
// right without its king on the e-square and its own rook in the corner, an en-passant file
// without the enemy pawn beside and the square behind it empty, or a board whose border or
// squares hold codes they must not. Every legal move keeps a position within the fast form.
std::optional<BitboardPosition> ToBitboardPosition(const Position& position);

// True if a piece of colour `by` attacks the square, with the board occupied as given.
inline bool IsAttacked(const BitboardPosition& p, const AttackTables& t, int square,
                       Bitboard occupied, Colour by) {
    const Bitboard theirs = p.OfColour(by);
    const Bitboard queens = p.byType[type::Queen];
    const int defender = static_cast<int>(Opponent(by));
    return ((t.pawn[defender][square] & p.byType[type::Pawn] & theirs) |
            (t.knight[square] & p.byType[type::Knight] & theirs) |
            (t.king[square] & p.byType[type::King] & theirs)) != 0 ||
           (t.Rook(square, occupied) & (p.byType[type::Rook] | queens) & theirs) != 0 ||
           (t.Bishop(square, occupied) & (p.byType[type::Bishop] | queens) & theirs) != 0;
}

// True if the side to move has its king attacked.
inline bool InCheck(const BitboardPosition& p, const AttackTables& t) {
    const Bitboard king = p.Pieces(p.sideToMove, type::King);
    return IsAttacked(p, t, LowestSquare(king), p.Occupied(), Opponent(p.sideToMove));
}

namespace detail {
// Rights lost when a move leaves from or arrives on a corner square.
inline constexpr std::uint32_t CornerLoss(int square) {
    switch (square) {
        case SquareOf(1, 1):
            return castling::WhiteQueenRookGone;
        case SquareOf(8, 1):
            return castling::WhiteKingRookGone;
        case SquareOf(1, 8):
            return castling::BlackQueenRookGone;
        case SquareOf(8, 8):
            return castling::BlackKingRookGone;
        default:
            return 0;
    }
}
inline constexpr std::array<std::uint32_t, 64> kCornerLoss = [] {
    std::array<std::uint32_t, 64> loss{};
    for (int square = 0; square < 64; ++square)
        loss[square] = CornerLoss(square);
    return loss;
}();

inline void Lift(BitboardPosition& p, int square) {
    const PieceCode piece = p.squares[square];
    const Bitboard bit = Bit(square);
    p.byType[PieceType(piece)] ^= bit;
    p.byColour[IsWhitePiece(piece) ? 0 : 1] ^= bit;
    p.squares[square] = piece::Empty;
}
inline void Drop(BitboardPosition& p, int square, PieceCode piece) {
    const Bitboard bit = Bit(square);
    p.byType[PieceType(piece)] ^= bit;
    p.byColour[IsWhitePiece(piece) ? 0 : 1] ^= bit;
    p.squares[square] = piece;
}
}  // namespace detail

// Makes a legal move as ApplyMove does, lost castling rights and en-passant file included.
inline void MakeMove(BitboardPosition& p, int from, int to, MoveKind kind) {
    const PieceCode moving = p.squares[from];
    const Colour us = p.sideToMove;
    const bool white = us == Colour::White;
    const int pieceType = PieceType(moving);

    p.castlingState |= detail::kCornerLoss[from] | detail::kCornerLoss[to];
    if (p.squares[to] != piece::Empty) detail::Lift(p, to);
    detail::Lift(p, from);
    p.enPassantFile = 0;
    switch (kind) {
        case MoveKind::EnPassant:
            detail::Lift(p, SquareOf(FileOf(to), RankOf(from)));
            detail::Drop(p, to, moving);
            break;
        case MoveKind::CastleKingSide:
        case MoveKind::CastleQueenSide: {
            const int rank = RankOf(from);
            const bool kingSide = kind == MoveKind::CastleKingSide;
            const int rookFrom = SquareOf(kingSide ? 8 : 1, rank);
            const PieceCode rook = p.squares[rookFrom];
            detail::Lift(p, rookFrom);
            detail::Drop(p, SquareOf(kingSide ? 6 : 4, rank), rook);
            detail::Drop(p, to, moving);
            break;
        }
        default:
            if (IsPromotion(kind)) {
                const int promoted = PromotedType(kind);
                detail::Drop(p, to, static_cast<PieceCode>(white ? promoted : promoted + 6));
            } else {
                detail::Drop(p, to, moving);
            }
            break;
    }
    if (pieceType == type::King) {
        p.castlingState |= white ? castling::WhiteKingMoved : castling::BlackKingMoved;
    } else if (pieceType == type::Pawn && (to - from == 2 || from - to == 2)) {
        // A double step makes an en-passant file only with an enemy pawn beside.
        const Bitboard beside = (to >= 8 ? Bit(to - 8) : 0) | (to < 56 ? Bit(to + 8) : 0);
        if (beside & p.Pieces(Opponent(us), type::Pawn)) p.enPassantFile = FileOf(from);
    }
    p.sideToMove = Opponent(us);
}

}  // namespace qor::bitboard
