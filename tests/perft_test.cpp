// Perft counts of the six positions the chess-programming literature uses to check move
// generators, against their published figures.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/movegen.h"
#include "support/fen_position.h"
#include "support/reference_movegen.h"

namespace qor {
namespace {

struct PerftCase {
    const char* name;
    const char* fen;
    std::vector<std::uint64_t> leaves;  // at depth 1, 2, ...
};

const std::vector<PerftCase>& Cases() {
    static const std::vector<PerftCase> cases = {
        {"Initial",
         "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
         {20, 400, 8902, 197281, 4865609, 119060324}},
        {"Kiwipete",
         "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
         {48, 2039, 97862, 4085603, 193690690}},
        {"Position3",
         "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
         {14, 191, 2812, 43238, 674624, 11030083}},
        {"Position4",
         "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
         {6, 264, 9467, 422333, 15833292}},
        {"Position4Mirrored",
         "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1",
         {6, 264, 9467, 422333, 15833292}},
        {"Position5",
         "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
         {44, 1486, 62379, 2103487, 89941194}},
        {"Position6",
         "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
         {46, 2079, 89890, 3894594, 164075551}},
    };
    return cases;
}

// The quick depths: 1 to 4, and 5 for the initial position.
int QuickDepth(const PerftCase& c) {
    return std::string_view(c.name) == "Initial" ? 5 : 4;
}

TEST(Perft, PublishedCountsAtQuickDepths) {
    for (const PerftCase& c : Cases()) {
        const Position position = testing::PositionFromFen(c.fen);
        for (int depth = 1; depth <= QuickDepth(c); ++depth) {
            EXPECT_EQ(Perft(position, depth), c.leaves[depth - 1])
                << c.name << " at depth " << depth;
        }
    }
}

TEST(Perft, PublishedCountsAtFullDepth_Deep) {
    for (const PerftCase& c : Cases()) {
        const Position position = testing::PositionFromFen(c.fen);
        const int depth = static_cast<int>(c.leaves.size());
        EXPECT_EQ(Perft(position, depth), c.leaves.back()) << c.name << " at depth " << depth;
    }
}

// The make-and-test oracle must itself agree with the published counts to be worth comparing
// against.
TEST(Perft, ReferenceGeneratorMatchesPublishedCounts) {
    for (const PerftCase& c : Cases()) {
        const Position position = testing::PositionFromFen(c.fen);
        for (int depth = 1; depth <= 3; ++depth) {
            EXPECT_EQ(testing::ReferencePerft(position, depth), c.leaves[depth - 1])
                << c.name << " at depth " << depth;
        }
    }
}

TEST(Perft, DepthZeroIsTheOnePosition) {
    EXPECT_EQ(Perft(InitialPosition(), 0), 1u);
}

// Positions the bitboard form does not take are counted by making and testing each move;
// their children may come back into the fast form, and both ways must add up alike.
TEST(Perft, PositionsOutsideTheFastFormMatchTheReference) {
    struct Case {
        const char* fen;
        int enPassantFile;  // set directly, past what the FEN reader would keep
        const char* quirk;
    };
    const Case cases[] = {
        {"4k3/8/8/8/8/8/8/K3K3 w - - 0 1", 0, "two white kings"},
        {"4k3/pppppppp/8/8/8/8/PPPPPPPP/2K1K3 b - - 0 1", 0, "two white kings, Black to move"},
        {"4k3/8/8/1P1P4/8/8/8/4K3 w - - 0 1", 3, "en-passant file without a pawn to take"},
        {"4k3/8/8/8/K3R2r/8/8/8 w - - 0 1", 0, "Black in check with White to move"},
    };
    for (const Case& c : cases) {
        Position position = testing::PositionFromFen(c.fen);
        position.EnPassantFile = c.enPassantFile;
        for (int depth = 1; depth <= 3; ++depth) {
            EXPECT_EQ(Perft(position, depth), testing::ReferencePerft(position, depth))
                << c.quirk << " at depth " << depth;
        }
    }
}

}  // namespace
}  // namespace qor
