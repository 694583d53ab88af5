// The index's position key and its move reader: transpositions meet, an en-passant square
// counts only where the capture is legal, castling rights count as rights; move texts in the
// forms PGN files use.
#include <gtest/gtest.h>

#include "reference/position_key.h"
#include "reference/reference_index.h"

namespace qor {
namespace {

using namespace reference;

// Tests the position key and the move reader on positions given as moves or as FEN.
// PositionFromText reads the text and FastPosition turns its answer into the form that
// PositionKey, EnPassantCapturePossible, DecodeMoveText and SanText work on. The key tests compare
// pairs of positions, the move test decodes a text and writes it back in standard notation. KeyOf
// records a failure and gives 0 when there is no fast position, so that the other pairs are still
// compared.
std::uint64_t KeyOf(const std::string& text) {
    const PositionAnswer answer = PositionFromText(text);
    EXPECT_TRUE(answer.outcome.ok) << text;
    const auto fast = FastPosition(answer.position);
    EXPECT_TRUE(fast) << text;
    return fast ? PositionKey(*fast) : 0;
}

TEST(PositionKeys, EqualExactlyWhenThePositionsAreTheSame) {
    struct Case {
        const char* name;
        const char* a;
        const char* b;
        bool same;
    };
    // The pairs also differ in how many moves were played, which must not enter the key: knights
    // out and back take four plies and end at the key of the start. Where a FEN leaves out an
    // en-passant square that can be used, as after e4 a6 e5 d5, the keys must differ.
    const Case cases[] = {
        {"transposed move order", "Nf3 d5 d4", "d4 d5 Nf3", true},
        {"knights out and back", "Nf3 Nf6 Ng1 Ng8", "", true},
        {"a double step no pawn can take", "e4 Nf6 e5 d5",
         "rnbqkb1r/ppp1pppp/5n2/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 3", true},
        {"en passant legal counts", "e4 a6 e5 d5",
         "rnbqkbnr/1pp1pppp/p7/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq - 0 3", false},
        {"castling rights lost by a king's walk", "e4 e5 Ke2 Ke7 Ke1 Ke8",
         "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w - - 0 4", true},
        {"rights lost by the king or by both rooks are the same", "4k3/8/8/8/8/8/8/R3K2R w - - 0 1",
         "4k3/8/8/8/8/8/8/R3K2R w - - 0 1", true},
        {"one right more is another position", "4k3/8/8/8/8/8/8/R3K2R w K - 0 1",
         "4k3/8/8/8/8/8/8/R3K2R w - - 0 1", false},
        {"a FEN right without its rook is no right", "4k3/8/8/8/8/8/8/4K2R w KQ - 0 1",
         "4k3/8/8/8/8/8/8/4K2R w K - 0 1", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeyOf(c.a) == KeyOf(c.b), c.same) << c.name;
    // The start position with Black to move is another position.
    Position blackToMove = InitialPosition();
    // An odd number of plies means that Black is to move; the board itself stays the same.
    blackToMove.PlyCount = 1;
    EXPECT_NE(PositionKey(*FastPosition(blackToMove)), KeyOf(""));
}

TEST(PositionKeys, AnEnPassantCaptureOfAPinnedPawnLeavesNoSquare) {
    // exd6 would take both pawns off the fifth rank and bare the king to the rook.
    const auto pinned = PositionFromText("8/8/8/K2pP2r/8/8/8/4k3 w - d6 0 2");
    const auto plain = PositionFromText("8/8/8/K2pP2r/8/8/8/4k3 w - - 0 2");
    ASSERT_TRUE(pinned.outcome.ok && plain.outcome.ok);
    const auto a = FastPosition(pinned.position);
    const auto b = FastPosition(plain.position);
    ASSERT_TRUE(a && b);
    // The FEN names d6, yet the square must not count, and the key is the same as without it.
    EXPECT_FALSE(EnPassantCapturePossible(*a));
    EXPECT_EQ(PositionKey(*a), PositionKey(*b));
    // The same two pawns with no rook and the king off their rank: now exd6 is legal.
    const auto open = PositionFromText("8/8/8/3pP3/8/8/8/k3K3 w - d6 0 2");
    ASSERT_TRUE(open.outcome.ok);
    EXPECT_TRUE(EnPassantCapturePossible(*FastPosition(open.position)));
}

TEST(MoveTexts, TheFormsOfPgnFilesAreRead) {
    struct Case {
        const char* position;  // moves or FEN
        const char* text;
        const char* san;  // as written back; empty: refused
    };
    // A text that fits two pieces is refused: with knights on f3 and e4, Ng5 could be either,
    // while Nfg5 is clear. The text written back is as short as the position allows. Rh8h4 becomes
    // R8h4, because the other rook that reaches h4 stands on the same file. Qh1e4 becomes Qhe4,
    // because the rival queen is on a8 and the one on h8 cannot reach e4. A promotion must name
    // its piece, so a bare a8 is refused.
    const Case cases[] = {
        {"", "Nf3", "Nf3"},
        {"", "e4!?", "e4"},
        {"", "g1f3", "Nf3"},
        {"", "e2-e4", "e4"},
        {"", "Ng1-f3", "Nf3"},
        {"", "e5", ""},
        {"", "Nd2", ""},
        {"e4 d5", "exd5", "exd5"},
        {"e4 d5", "ed5", "exd5"},
        {"e4 d5", "e4xd5", "exd5"},
        {"Nf3 Nf6 Nc3 Nc6 Ne4 Ne5", "Ng5", ""},
        {"Nf3 Nf6 Nc3 Nc6 Ne4 Ne5", "Nfg5", "Nfg5"},
        {"Nf3 Nf6 Nc3 Nc6 Ne4 Ne5", "Neg5", "Neg5"},
        {"e4 e5 Nf3 Nc6 Bc4 Bc5", "O-O", "O-O"},
        {"e4 e5 Nf3 Nc6 Bc4 Bc5", "0-0", "O-O"},
        {"e4 e5 Nf3 Nc6 Bc4 Bc5", "e1g1", "O-O"},
        {"e4 e5 Nf3 Nc6 Bc4 Bc5", "O-O-O", ""},
        {"8/P7/8/8/8/8/8/k1K5 w - - 0 1", "a8=Q", "a8=Q#"},
        {"8/P7/8/8/8/8/8/k1K5 w - - 0 1", "a8N", "a8=N"},
        {"8/P7/8/8/8/8/8/k1K5 w - - 0 1", "a7a8q", "a8=Q#"},
        {"8/P7/8/8/8/8/8/k1K5 w - - 0 1", "a8", ""},
        {"e4 e5 Qh5 Nc6 Bc4 Nf6", "Qxf7", "Qxf7#"},
        {"R6R/8/8/1k6/8/2K5/8/7R w - - 0 1", "R1h4", "R1h4"},
        {"R6R/8/8/1k6/8/2K5/8/7R w - - 0 1", "Rh8h4", "R8h4"},
        {"R6R/8/8/1k6/8/2K5/8/7R w - - 0 1", "Rh4", ""},
        {"Q6Q/8/8/1k6/8/2K5/8/7Q w - - 0 1", "Qe4", ""},
        {"Q6Q/8/8/1k6/8/2K5/8/7Q w - - 0 1", "Qh1e4", "Qhe4"},
        {"", "--", ""},
        {"", "Z0", ""},
    };
    for (const auto& c : cases) {
        const PositionAnswer at = PositionFromText(c.position);
        ASSERT_TRUE(at.outcome.ok) << c.position;
        const auto fast = FastPosition(at.position);
        ASSERT_TRUE(fast) << c.position;
        const auto move = DecodeMoveText(*fast, c.text);
        // For a refused text there is no move to write back, so the loop goes on before the move
        // would be used.
        if (std::string(c.san).empty()) {
            EXPECT_FALSE(move) << c.position << " / " << c.text;
            continue;
        }
        ASSERT_TRUE(move) << c.position << " / " << c.text;
        // Check and mate signs come from the position, not from the text: Qxf7 is read without one
        // and comes back as Qxf7#.
        EXPECT_EQ(SanText(*fast, *move), c.san) << c.position << " / " << c.text;
    }
}

}  // namespace
}  // namespace qor
