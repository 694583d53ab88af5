#include "library/position_hash.h"

#include <array>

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

}  // namespace

std::uint64_t PositionHash(const Position& position) {
    std::uint64_t hash = 0;
    for (int file = 1; file <= 8; ++file) {
        for (int rank = 1; rank <= 8; ++rank) {
            const PieceCode code = position.At(file, rank);
            if (code >= 1 && code <= 12)
                hash ^= kNumbers.piece[code][static_cast<std::size_t>((file - 1) * 8 + rank - 1)];
        }
    }
    for (std::size_t bit = 0; bit < kNumbers.castling.size(); ++bit) {
        if ((position.CastlingState >> bit) & 1u) hash ^= kNumbers.castling[bit];
    }
    if (position.EnPassantFile >= 1 && position.EnPassantFile <= 8) {
        // The file alone would not say whose pawn may be taken: on a board with a white pawn
        // on f4 and a black one on f5, either may have just moved two squares.
        const bool whiteToMove = position.PlyCount % 2 == 0;
        hash ^= kNumbers.enPassant[static_cast<std::size_t>((whiteToMove ? 8 : 0) +
                                                            position.EnPassantFile - 1)];
    }
    return hash;
}

}  // namespace qor
