#include "library/library_key.h"

namespace qor {

namespace {
std::uint16_t RotateRight5(std::uint16_t w) {
    return static_cast<std::uint16_t>((w >> 5) | (w << 11));
}
}  // namespace

LibraryKey ComputeLibraryKey(const Position& position) {
    LibraryKey key;
    for (int k = 0; k < 4; ++k) {
        std::uint16_t w = 0;
        for (int file = 2 * k + 1; file <= 2 * k + 2; ++file)
            for (int rank = 1; rank <= 8; ++rank)
                w = static_cast<std::uint16_t>(RotateRight5(w) ^ position.At(file, rank));
        key.W[k] = w;
    }
    key.W[1] = static_cast<std::uint16_t>(key.W[1] ^ (position.CastlingState & 0xFFFFu));
    key.W[2] = static_cast<std::uint16_t>(
        key.W[2] ^ (static_cast<std::uint32_t>(position.EnPassantFile) & 0xFFFFu));
    return key;
}

}  // namespace qor
