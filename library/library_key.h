// The 64-bit position key shared by the position library and the ECO names.
#pragma once

#include <cstdint>

#include "core/position.h"

namespace qor {

// Four 16-bit words, one for each pair of files (a-b, c-d, e-f, g-h). The side to move is not
// part of the key; the lost castling rights and the en-passant file are.
struct LibraryKey {
    std::uint16_t W[4] = {0, 0, 0, 0};
    bool operator==(const LibraryKey&) const = default;
    // The 64 bits in one number, W0 lowest: the order of the words in the files.
    std::uint64_t Packed() const {
        return std::uint64_t{W[0]} | std::uint64_t{W[1]} << 16 | std::uint64_t{W[2]} << 32 |
               std::uint64_t{W[3]} << 48;
    }
    static LibraryKey FromPacked(std::uint64_t bits) {
        LibraryKey key;
        for (int k = 0; k < 4; ++k)
            key.W[k] = static_cast<std::uint16_t>(bits >> (16 * k));
        return key;
    }
};

LibraryKey ComputeLibraryKey(const Position& position);

}  // namespace qor
