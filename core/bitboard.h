// Bitboards for the fast move generator. Square index (file - 1) * 8 + (rank - 1): taking the
// lowest set bit first visits squares file by file, a to h, and ranks 1 to 8 within a file,
// which is the order in which moves are generated.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

namespace qor::bitboard {

using Bitboard = std::uint64_t;

inline constexpr int SquareOf(int file, int rank) {
    return (file - 1) * 8 + (rank - 1);
}
inline constexpr int FileOf(int square) {
    return square / 8 + 1;
}
inline constexpr int RankOf(int square) {
    return square % 8 + 1;
}
inline constexpr Bitboard Bit(int square) {
    return Bitboard{1} << square;
}
inline constexpr Bitboard FileMask(int file) {
    return Bitboard{0xFF} << (8 * (file - 1));
}
inline constexpr Bitboard RankMask(int rank) {
    return Bitboard{0x0101010101010101} << (rank - 1);
}

inline int LowestSquare(Bitboard b) {
    return std::countr_zero(b);
}
inline int HighestSquare(Bitboard b) {
    return 63 - std::countl_zero(b);
}
inline int PopLowest(Bitboard& b) {
    const int square = LowestSquare(b);
    b &= b - 1;
    return square;
}
inline bool MoreThanOne(Bitboard b) {
    return (b & (b - 1)) != 0;
}
// A plain SWAR count: the default build targets every x86-64, which may lack a popcount
// instruction, and this stays inline where a library call would not.
inline int Count(Bitboard b) {
    b = b - ((b >> 1) & 0x5555555555555555);
    b = (b & 0x3333333333333333) + ((b >> 2) & 0x3333333333333333);
    b = (b + (b >> 4)) & 0x0F0F0F0F0F0F0F0F;
    return static_cast<int>((b * 0x0101010101010101) >> 56);
}

// The eight ray directions as (file step, rank step), in the order the queen uses them.
// Rook rays are 1, 3, 4, 6 and bishop rays 0, 2, 5, 7 of this list, again in their own order.
struct Direction {
    int fileStep;
    int rankStep;
};
inline constexpr std::array<Direction, 8> kDirections = {
    {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}}};
// Squares along a ray going away from the origin have falling indices for the first four
// directions and rising indices for the last four.
inline constexpr bool RayFalls(int direction) {
    return direction < 4;
}

// Sliding attacks by multiplication and lookup; the multipliers are searched for once.
struct Magic {
    Bitboard mask = 0;
    Bitboard multiplier = 0;
    const Bitboard* attacks = nullptr;
    unsigned shift = 0;
    Bitboard Attacks(Bitboard occupied) const {
        return attacks[((occupied & mask) * multiplier) >> shift];
    }
};

// Attack and geometry tables, built once at first use and never changed after.
struct AttackTables {
    std::array<Bitboard, 64> knight{};
    std::array<Bitboard, 64> king{};
    std::array<std::array<Bitboard, 64>, 2> pawn{};  // [colour][square]: squares it attacks
    std::array<std::array<Bitboard, 64>, 8> ray{};   // [direction][square], on an empty board
    std::array<Bitboard, 64> rookReach{};            // rook attacks on an empty board
    std::array<Bitboard, 64> bishopReach{};
    std::array<std::array<Bitboard, 64>, 64> between{};  // squares strictly between, if aligned
    std::array<std::array<Bitboard, 64>, 64> line{};     // the whole line through both, if aligned
    std::array<Magic, 64> rook{};
    std::array<Magic, 64> bishop{};
    std::vector<Bitboard> slidingAttacks;

    AttackTables();
    AttackTables(const AttackTables&) = delete;
    AttackTables& operator=(const AttackTables&) = delete;

    Bitboard Rook(int square, Bitboard occupied) const { return rook[square].Attacks(occupied); }
    Bitboard Bishop(int square, Bitboard occupied) const {
        return bishop[square].Attacks(occupied);
    }
    Bitboard Queen(int square, Bitboard occupied) const {
        return Rook(square, occupied) | Bishop(square, occupied);
    }
};

// The one set of tables, built on first use (thread-safe, deterministic).
const AttackTables& Tables();

}  // namespace qor::bitboard
