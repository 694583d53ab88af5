#include "library/position_hash.h"

#include <array>
#include <cstring>

namespace qor {

namespace {

// SplitMix64: well-mixed numbers from a counter, the same on every machine and compiler.
constexpr std::uint64_t SplitMix(std::uint64_t& state) {
    state += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// One number for each piece code 1..12 on each of the 64 squares, one for each of the six
// castling bits and one for each of the 16 en-passant squares (files a-h on ranks 3 and 6).
struct ZobristNumbers {
    std::array<std::array<std::uint64_t, 64>, 13> piece{};
    std::array<std::uint64_t, 6> castling{};
    std::array<std::uint64_t, 16> enPassant{};
};

constexpr ZobristNumbers MakeNumbers() {
    ZobristNumbers numbers;
    std::uint64_t state = 0x514F522043686573ull;  // "QOR Ches"
    for (int code = 1; code <= 12; ++code)
        for (int square = 0; square < 64; ++square)
            numbers.piece[code][square] = SplitMix(state);
    for (auto& number : numbers.castling)
        number = SplitMix(state);
    for (auto& number : numbers.enPassant)
        number = SplitMix(state);
    return numbers;
}

constexpr ZobristNumbers kNumbers = MakeNumbers();

std::uint64_t PieceNumber(PieceCode code, int file, int rank) {
    if (code < 1 || code > 12) return 0;
    return kNumbers.piece[code][static_cast<std::size_t>((file - 1) * 8 + rank - 1)];
}

std::uint64_t EnPassantNumber(const Position& position) {
    if (position.EnPassantFile < 1 || position.EnPassantFile > 8) return 0;
    // The file alone would not say whose pawn may be taken: on a board with a white pawn on
    // f4 and a black one on f5, either may have just moved two squares.
    const bool whiteToMove = position.PlyCount % 2 == 0;
    return kNumbers
        .enPassant[static_cast<std::size_t>((whiteToMove ? 8 : 0) + position.EnPassantFile - 1)];
}

std::uint64_t CastlingNumbers(std::uint32_t bits) {
    std::uint64_t hash = 0;
    for (std::size_t bit = 0; bit < kNumbers.castling.size(); ++bit) {
        if ((bits >> bit) & 1u) hash ^= kNumbers.castling[bit];
    }
    return hash;
}

}  // namespace

std::uint64_t PositionHash(const Position& position) {
    std::uint64_t hash = 0;
    for (int file = 1; file <= 8; ++file) {
        for (int rank = 1; rank <= 8; ++rank)
            hash ^= PieceNumber(position.At(file, rank), file, rank);
    }
    return hash ^ CastlingNumbers(position.CastlingState) ^ EnPassantNumber(position);
}

std::uint64_t PositionHashAfter(const Position& before, std::uint64_t beforeHash,
                                const Position& after) {
    std::uint64_t hash = beforeHash;
    // The boards eight squares at a time: a move changes two to four of the 144.
    constexpr std::size_t kWord = sizeof(std::uint64_t);
    static_assert(sizeof(before.Board) % kWord == 0);
    for (std::size_t at = 0; at < sizeof(before.Board); at += kWord) {
        std::uint64_t a = 0;
        std::uint64_t b = 0;
        std::memcpy(&a, before.Board.data() + at, kWord);
        std::memcpy(&b, after.Board.data() + at, kWord);
        if (a == b) continue;
        for (std::size_t i = at; i < at + kWord; ++i) {
            if (before.Board[i] == after.Board[i]) continue;
            const int file = (static_cast<int>(i) - 13) / 12;
            const int rank = (static_cast<int>(i) - 13) % 12;
            if (file < 1 || file > 8 || rank < 1 || rank > 8) {
                // Only squares of the board ever change; anything else is worked out whole.
                return PositionHash(after);
            }
            hash ^=
                PieceNumber(before.Board[i], file, rank) ^ PieceNumber(after.Board[i], file, rank);
        }
    }
    hash ^= CastlingNumbers(before.CastlingState ^ after.CastlingState);
    return hash ^ EnPassantNumber(before) ^ EnPassantNumber(after);
}

}  // namespace qor
