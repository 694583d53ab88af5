#include <gtest/gtest.h>

#include "core/position.h"
#include "library/library_key.h"

namespace qor {
namespace {

TEST(LibraryKey, InitialPositionWordsAreTheFileFolds) {
    // Worked by hand: the a-b word of the initial position folds a1..a8 then b1..b8.
    const Position start = InitialPosition();
    std::uint16_t w = 0;
    const PieceCode ab[16] = {2, 1, 0, 0, 0, 0, 7, 8, 3, 1, 0, 0, 0, 0, 7, 9};
    for (PieceCode p : ab)
        w = static_cast<std::uint16_t>(((w >> 5) | (w << 11)) ^ p);
    EXPECT_EQ(ComputeLibraryKey(start).W[0], w);
}

TEST(LibraryKey, SideToMoveIsNotPartOfTheKeyButCastlingAndEnPassantAre) {
    Position a = InitialPosition();
    Position b = a;
    b.PlyCount = 1;
    EXPECT_EQ(ComputeLibraryKey(a), ComputeLibraryKey(b));
    Position c = a;
    c.CastlingState = 1;
    EXPECT_NE(ComputeLibraryKey(a).W[1], ComputeLibraryKey(c).W[1]);
    EXPECT_EQ(ComputeLibraryKey(a).W[0], ComputeLibraryKey(c).W[0]);
    Position d = a;
    d.EnPassantFile = 5;
    EXPECT_EQ(ComputeLibraryKey(d).W[2], ComputeLibraryKey(a).W[2] ^ 5);
}

TEST(LibraryKey, PackedKeepsTheWordOrder) {
    LibraryKey key;
    key.W[0] = 0x1111;
    key.W[3] = 0xABCD;
    EXPECT_EQ(key.Packed(), 0xABCD000000001111ull);
    EXPECT_EQ(LibraryKey::FromPacked(key.Packed()), key);
}

}  // namespace
}  // namespace qor
