// Small value types of the chess rules: square contents, move kinds, moves, castling bits.
#pragma once

#include <cstdint>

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

enum class MoveKind : std::uint8_t {
    Plain = 0,
    Capture = 1,
    EnPassant = 2,
    CastleKingSide = 3,
    CastleQueenSide = 4,
    PromoteQueen = 5,
    PromoteRook = 6,
    PromoteBishop = 7,
    PromoteKnight = 8,
    CapturePromoteQueen = 9,
    CapturePromoteRook = 10,
    CapturePromoteBishop = 11,
    CapturePromoteKnight = 12,
};

inline constexpr bool IsPromotion(MoveKind k) {
    return k >= MoveKind::PromoteQueen;
}
inline constexpr bool IsCaptureKind(MoveKind k) {
    return k == MoveKind::Capture || k == MoveKind::EnPassant || k >= MoveKind::CapturePromoteQueen;
}
// The piece type (rook 2 .. queen 5) a promotion kind produces; 0 for other kinds.
inline constexpr int PromotedType(MoveKind k) {
    switch (k) {
        case MoveKind::PromoteQueen:
        case MoveKind::CapturePromoteQueen:
            return 5;
        case MoveKind::PromoteRook:
        case MoveKind::CapturePromoteRook:
            return 2;
        case MoveKind::PromoteBishop:
        case MoveKind::CapturePromoteBishop:
            return 4;
        case MoveKind::PromoteKnight:
        case MoveKind::CapturePromoteKnight:
            return 3;
        default:
            return 0;
    }
}

// A move as the rules see it; the moving piece is whatever stands on the from-square.
struct Move {
    MoveKind Kind = MoveKind::Plain;
    std::uint8_t FromFile = 0;  // 1 = a .. 8 = h
    std::uint8_t FromRank = 0;  // 1 .. 8
    std::uint8_t ToFile = 0;
    std::uint8_t ToRank = 0;
    bool operator==(const Move&) const = default;
};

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
