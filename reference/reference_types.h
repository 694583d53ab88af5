// The small value types of the reference collections: what an operation came to, a move as
// the index stores it, a game's result.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qor::reference {

// What an operation came to. `reasons` holds the sentences a user reads, one each: why it
// failed, or what went wrong on the way when it still did its job (games left out, an old
// index refused and rebuilt). The caller shows them; nothing here shows a message itself.
struct Outcome {
    bool ok = false;
    std::vector<std::string> reasons;
};

// A move as the index stores it: from and to squares as (file - 1) * 8 + (rank - 1), the
// numbering of core/bitboard.h (a1 = 0, a2 = 1, ..., h8 = 63), and the piece type a pawn
// becomes (2 rook, 3 knight, 4 bishop, 5 queen, as PieceType numbers them; 0 for none).
// Castling is the king's move, e1 to g1 or c1. Fits in 15 bits.
struct ReferenceMove {
    std::uint8_t from = 0;
    std::uint8_t to = 0;
    std::uint8_t promotion = 0;
    bool operator==(const ReferenceMove&) const = default;
};

// Squares as core's Move spells them (files and ranks 1 to 8).
inline constexpr int FromFile(ReferenceMove m) {
    return m.from / 8 + 1;
}
inline constexpr int FromRank(ReferenceMove m) {
    return m.from % 8 + 1;
}
inline constexpr int ToFile(ReferenceMove m) {
    return m.to / 8 + 1;
}
inline constexpr int ToRank(ReferenceMove m) {
    return m.to % 8 + 1;
}

// A game's result as its Result tag gives it.
enum class GameResult : std::uint8_t { Unknown = 0, WhiteWins = 1, Draw = 2, BlackWins = 3 };

// "1-0", "1/2-1/2", "0-1" or "*".
std::string ResultText(GameResult result);

}  // namespace qor::reference
