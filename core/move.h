// A move as a value: its kind and its from- and to-squares, five bytes, compared and hashed
// as a whole. It is the identity of a move everywhere: a node of the game tree holds one, and
// look-ups and replays compare these, not texts. The moving piece is whatever stands on the
// from-square of the position the move is made in.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace qor {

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

struct Move {
    MoveKind Kind = MoveKind::Plain;
    std::uint8_t FromFile = 0;  // 1 = a .. 8 = h; 0 in the empty move, which names none
    std::uint8_t FromRank = 0;  // 1 .. 8
    std::uint8_t ToFile = 0;
    std::uint8_t ToRank = 0;

    bool operator==(const Move&) const = default;
    auto operator<=>(const Move&) const = default;

    constexpr bool IsCastle() const {
        return Kind == MoveKind::CastleKingSide || Kind == MoveKind::CastleQueenSide;
    }
    // False for the default Move{}, which no real move equals.
    constexpr bool IsSet() const { return FromFile != 0; }
    // The squares as bitboard indices ((file - 1) * 8 + rank - 1).
    constexpr int FromSquare() const { return (FromFile - 1) * 8 + (FromRank - 1); }
    constexpr int ToSquare() const { return (ToFile - 1) * 8 + (ToRank - 1); }
    // All five fields in one number: equal moves give equal keys, different moves different.
    constexpr std::uint32_t Key() const {
        return static_cast<std::uint32_t>(Kind) << 24 | std::uint32_t{FromFile} << 18 |
               std::uint32_t{FromRank} << 12 | std::uint32_t{ToFile} << 6 | ToRank;
    }
};

// The move from one bitboard square to another.
constexpr Move MoveBetween(int fromSquare, int toSquare, MoveKind kind) {
    return Move{kind, static_cast<std::uint8_t>(fromSquare / 8 + 1),
                static_cast<std::uint8_t>(fromSquare % 8 + 1),
                static_cast<std::uint8_t>(toSquare / 8 + 1),
                static_cast<std::uint8_t>(toSquare % 8 + 1)};
}

}  // namespace qor

template <>
struct std::hash<qor::Move> {
    std::size_t operator()(const qor::Move& move) const noexcept {
        return std::hash<std::uint32_t>{}(move.Key());
    }
};
