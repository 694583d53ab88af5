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

// The fold written out step by step, square after square, as a reference for every word.
LibraryKey FoldedStepByStep(const Position& position) {
    LibraryKey key;
    for (int k = 0; k < 4; ++k) {
        std::uint16_t w = 0;
        for (int file = 2 * k + 1; file <= 2 * k + 2; ++file)
            for (int rank = 1; rank <= 8; ++rank)
                w = static_cast<std::uint16_t>(((w >> 5) | (w << 11)) ^ position.At(file, rank));
        key.W[k] = w;
    }
    key.W[1] = static_cast<std::uint16_t>(key.W[1] ^ (position.CastlingState & 0xFFFFu));
    key.W[2] = static_cast<std::uint16_t>(key.W[2] ^ position.EnPassantFile);
    return key;
}

TEST(LibraryKey, EveryWordIsTheFoldOfItsTwoFilesOnCrowdedBoards) {
    // Boards filled with every piece code on every square in turn, so that a square folded
    // in the wrong place or by the wrong rotation shows in some word.
    for (unsigned seed = 1; seed <= 40; ++seed) {
        Position position = InitialPosition();
        unsigned state = seed * 2654435761u;
        for (int file = 1; file <= 8; ++file)
            for (int rank = 1; rank <= 8; ++rank) {
                state = state * 1103515245u + 12345u;
                position.Put(file, rank, static_cast<PieceCode>((state >> 16) % 13));
            }
        position.CastlingState = seed % 16;
        position.EnPassantFile = static_cast<std::int32_t>(seed % 9);
        EXPECT_EQ(ComputeLibraryKey(position), FoldedStepByStep(position)) << "seed " << seed;
    }
    EXPECT_EQ(ComputeLibraryKey(InitialPosition()), FoldedStepByStep(InitialPosition()));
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
