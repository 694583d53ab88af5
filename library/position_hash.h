// The strong 64-bit hash of a position that confirms what the library key only suggests:
// two positions with equal library keys are the same position only when these hashes are
// equal too. It covers what the key means to cover: the placement, the castling state and
// the en-passant square (which also says which side may take); never the side to move.
#pragma once

#include <cstdint>

#include "core/position.h"

namespace qor {

// Zobrist hashing over fixed random numbers. Side files hold these hashes, so the numbers
// (and this function) must never change.
std::uint64_t PositionHash(const Position& position);

// PositionHash(after), worked out from the hash of `before` and the squares and state that
// differ: the same number at a fraction of the work when one move lies between them.
std::uint64_t PositionHashAfter(const Position& before, std::uint64_t beforeHash,
                                const Position& after);

}  // namespace qor
