// Small value types of the chess rules: square contents, colours, castling bits; the move
// type has a file of its own (core/move.h), included here for the many that take both.
#pragma once

#include <cstdint>

#include "core/move.h"

namespace qor {

// Contents of one square. A black piece is its white counterpart plus 6.
using PieceCode = std::uint8_t;
namespace piece {
inline constexpr PieceCode Empty = 0;
inline constexpr PieceCode WhitePawn = 1;
inline constexpr PieceCode WhiteRook = 2;
inline constexpr PieceCode WhiteKnight = 3;
inline constexpr PieceCode WhiteBishop = 4;
inline constexpr PieceCode WhiteQueen = 5;
inline constexpr PieceCode WhiteKing = 6;
inline constexpr PieceCode BlackPawn = 7;
inline constexpr PieceCode BlackRook = 8;
inline constexpr PieceCode BlackKnight = 9;
inline constexpr PieceCode BlackBishop = 10;
inline constexpr PieceCode BlackQueen = 11;
inline constexpr PieceCode BlackKing = 12;
inline constexpr PieceCode OffBoard = 13;
}  // namespace piece

inline constexpr bool IsWhitePiece(PieceCode p) {
    return p >= 1 && p <= 6;
}
inline constexpr bool IsBlackPiece(PieceCode p) {
    return p >= 7 && p <= 12;
}
// Pawn 1, rook 2, knight 3, bishop 4, queen 5, king 6, whatever the colour.
inline constexpr int PieceType(PieceCode p) {
    return p > 6 ? p - 6 : p;
}

enum class Colour : std::uint8_t { White = 0, Black = 1 };
inline constexpr Colour Opponent(Colour c) {
    return c == Colour::White ? Colour::Black : Colour::White;
}

// Bits of CastlingState: a set bit means that right is gone.
namespace castling {
inline constexpr std::uint32_t WhiteKingMoved = 1;
inline constexpr std::uint32_t WhiteQueenRookGone = 2;
inline constexpr std::uint32_t WhiteKingRookGone = 4;
inline constexpr std::uint32_t BlackKingMoved = 8;
inline constexpr std::uint32_t BlackQueenRookGone = 16;
inline constexpr std::uint32_t BlackKingRookGone = 32;
}  // namespace castling

}  // namespace qor
