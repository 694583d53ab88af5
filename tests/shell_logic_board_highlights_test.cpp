// The board's marks: the last move's squares (castling and promotion too, from either side),
// the picked piece and where it can go, and none while a position is set up.
#include <gtest/gtest.h>

#include <vector>

#include "game/game_tree.h"
#include "shell/logic/board_highlights.h"
#include "shell_logic_fixture.h"

namespace qor::shell_test {
namespace {

// Each test drives the session with moves, picks and drops, then asks HighlightsFor again, because
// the marks are worked out from the session's state at the time of the call. The answer has three
// parts: the last move's squares, the picked square and the squares it can reach. Squares builds
// the expected lists, and as they are compared as vectors, order counts: a move gives its
// from-square first, then its to-square.
class BoardHighlightsTest : public ShellSession {
  protected:
    std::vector<Square> Squares(std::initializer_list<std::string_view> names) {
        std::vector<Square> squares;
        for (std::string_view name : names)
            squares.push_back(Sq(name));
        return squares;
    }
};

TEST_F(BoardHighlightsTest, TheLastMovesSquaresFollowTheCurrentMove) {
    EXPECT_EQ(HighlightsFor(session), BoardHighlights{}) << "nothing at the start";
    DragMoves({{"e2", "e4"}, {"e7", "e5"}, {"g1", "f3"}, {"b8", "c6"}, {"f1", "c4"}, {"g8", "f6"}});
    EXPECT_EQ(HighlightsFor(session).lastMove, Squares({"g8", "f6"}));
    DragMoves({{"e1", "g1"}});
    EXPECT_EQ(HighlightsFor(session).lastMove, Squares({"e1", "g1"})) << "White castles";
    // Back one move: the marks go with the move shown.
    GoToNode(session, *session.app.currentNode->Parent, true);
    RebuildLegalMoves(session);
    EXPECT_EQ(HighlightsFor(session).lastMove, Squares({"g8", "f6"}));
    GoToNode(session, *session.app.rootNode, true);
    // No move leads to the root node, so going back there must empty the list rather than keep the
    // marks of the move shown before.
    EXPECT_TRUE(HighlightsFor(session).lastMove.empty());
}

// Knight to c6, bishop to g4 and queen to d7 empty b8, c8 and d8 so that Black may castle long.
// Only the king's squares e8 and c8 are expected, not the rook's a8 and d8.
TEST_F(BoardHighlightsTest, BlackCastlingLong) {
    DragMoves({{"e2", "e4"},
               {"d7", "d6"},
               {"d2", "d4"},
               {"b8", "c6"},
               {"g1", "f3"},
               {"c8", "g4"},
               {"f1", "e2"},
               {"d8", "d7"},
               {"e1", "g1"},
               {"e8", "c8"}});
    EXPECT_EQ(HighlightsFor(session).lastMove, Squares({"e8", "c8"}));
}

TEST_F(BoardHighlightsTest, APromotionsSquaresEachOnce) {
    // The pawn on b7 can go on to b8 or take the rook on a8, each with four pieces to choose from.
    // That makes eight entries in the list but only two squares to mark, so repeated targets must
    // be folded into one.
    StartFromSetUp({{"e1", piece::WhiteKing},
                    {"e8", piece::BlackKing},
                    {"a8", piece::BlackRook},
                    {"b7", piece::WhitePawn}},
                   true);
    Pick("b7");
    ASSERT_EQ(LongEntries().size(), 8u) << "four promotions on b8, four taking on a8";
    EXPECT_EQ(HighlightsFor(session).reachable, Squares({"b8", "a8"}));
    ASSERT_EQ(Pick("b8").outcome, PickOutcome::SeveralOptions);
    for (const std::string& entry : session.app.legalMoves.longList) {
        // Both parts are needed to single out one entry: taking on a8 also has a promotion to a
        // queen, and b7-b8 alone fits four entries.
        if (entry.find("b7-b8") == std::string::npos || entry.find("=Q") == std::string::npos)
            continue;
        PlayEntry(session, entry, false);
        break;
    }
    EXPECT_EQ(HighlightsFor(session).lastMove, Squares({"b7", "b8"}))
        << session.app.currentNode->LongMove.Str();
}

TEST_F(BoardHighlightsTest, APickedPieceAndItsSquares) {
    Pick("g1");
    BoardHighlights marks = HighlightsFor(session);
    ASSERT_TRUE(marks.picked.has_value());
    EXPECT_EQ(*marks.picked, Sq("g1"));
    EXPECT_EQ(marks.reachable, Squares({"f3", "h3"}));
    // A drop back on its square keeps the pick; a move played ends it.
    Drop("g1");
    EXPECT_TRUE(HighlightsFor(session).picked.has_value());
    // This drop needs no new pick, since the knight is still picked after the drop on its own
    // square.
    Drop("f3");
    marks = HighlightsFor(session);
    EXPECT_FALSE(marks.picked.has_value());
    EXPECT_TRUE(marks.reachable.empty());
    EXPECT_EQ(marks.lastMove, Squares({"g1", "f3"}));
    // A refused pick leaves nothing picked.
    Pick("e2");
    // Black is to move after the knight's move, so e2 holds a piece of the side not to move and e5
    // is empty.
    Pick("e5");
    EXPECT_FALSE(HighlightsFor(session).picked.has_value());
}

TEST_F(BoardHighlightsTest, NoneWhileSettingUp) {
    DragMoves({{"e2", "e4"}});
    // A move is played first so that there is a last move to hide. Comparing the whole value with
    // a default one checks all three kinds of marks at once.
    session.app.setUpMode = true;
    EXPECT_EQ(HighlightsFor(session), BoardHighlights{});
}

}  // namespace
}  // namespace qor::shell_test
