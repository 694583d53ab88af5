#include "library/library_key.h"

#include <utility>

namespace qor {

namespace {

constexpr std::uint16_t RotateRight(std::uint16_t w, unsigned places) {
    places %= 16;
    return places == 0 ? w : static_cast<std::uint16_t>((w >> places) | (w << (16 - places)));
}

// A word folds the 16 squares of two files, a1..a8 then b1..b8: each step rotates what is
// folded so far right by 5 and XORs the next square in. Rotation and XOR commute, so the
// square folded i-th ends up rotated 5 * (15 - i) places and the word is the XOR of those:
// the same number without a chain of dependent steps.
template <std::size_t... I>
std::uint16_t FoldTwoFiles(const PieceCode* firstFile, std::index_sequence<I...>) {
    return static_cast<std::uint16_t>(
        (RotateRight(firstFile[(I / 8) * 12 + I % 8], 5 * (15 - I)) ^ ...));
}

}  // namespace

LibraryKey ComputeLibraryKey(const Position& position) {
    LibraryKey key;
    for (int k = 0; k < 4; ++k)
        key.W[k] = FoldTwoFiles(&position.Board[SquareIndex(2 * k + 1, 1)],
                                std::make_index_sequence<16>{});
    key.W[1] = static_cast<std::uint16_t>(key.W[1] ^ (position.CastlingState & 0xFFFFu));
    key.W[2] = static_cast<std::uint16_t>(
        key.W[2] ^ (static_cast<std::uint32_t>(position.EnPassantFile) & 0xFFFFu));
    return key;
}

}  // namespace qor
