// What the move list shows: its lines in the sorted order, the Moves Only filter, the Win 9x
// marker, the divergence selection, NextGame and MovesTitle.
#include <gtest/gtest.h>

#include <algorithm>

#include "shell_logic_fixture.h"

namespace qor::shell_test {
namespace {

using MoveListTest = ShellSession;

// The marker as a string, so that move texts can be joined to it. A line is marker, space, then
// the move, and a pawn move has a blank where the piece letter would stand: hence one space before
// "Nf3" but two before "e4".
const std::string kNew(1, kNewMoveMarker);

TEST_F(MoveListTest, InitialPositionListsTwentyNewMovesSorted) {
    const MoveListDisplay list = ComputeMoveListDisplay(session);
    ASSERT_EQ(list.items.size(), 20u);
    // The check uses the list box's own comparison, because the expected order is the one
    // ListBoxLess defines and not plain character order.
    EXPECT_TRUE(std::is_sorted(list.items.begin(), list.items.end(), ListBoxLess));
    EXPECT_EQ(list.movesTitle, "20 valid moves");
    // Nothing is selected because no divergence move is pending, and NextGame is hidden because
    // the start position has no stored move yet.
    EXPECT_FALSE(list.selected);
    EXPECT_FALSE(list.nextGameVisible);
    EXPECT_NE(std::find(list.items.begin(), list.items.end(), kNew + " Nf3"), list.items.end());
    EXPECT_NE(std::find(list.items.begin(), list.items.end(), kNew + "  e4"), list.items.end());
}

TEST_F(MoveListTest, GameMoveFirstThenVariationsThenNewMoves) {
    DragMoves({{"e2", "e4"}});
    // Each return to the start is paired with a rebuild before the next drag or display, so that
    // the legal moves belong to the start position and carry the marks of what is now stored
    // there.
    GoToStart(session);
    RebuildLegalMoves(session);
    DragMoves({{"d2", "d4"}});  // a variation
    GoToStart(session);
    RebuildLegalMoves(session);

    const MoveListDisplay list = ComputeMoveListDisplay(session);
    ASSERT_GE(list.items.size(), 3u);
    // The first move played from a position becomes the game move and gets "*"; a second,
    // different one from the same position becomes a variation and gets "?". The untried moves
    // follow with the new-move marker.
    EXPECT_EQ(list.items[0], "*  e4");
    EXPECT_EQ(list.items[1], "?  d4");
    EXPECT_EQ(list.items[2][0], kNewMoveMarker);
    EXPECT_TRUE(list.nextGameVisible);
    EXPECT_FALSE(session.settings.win9xOrdering);  // the order was right: no switch
}

TEST_F(MoveListTest, MovesOnlyKeepsStoredMovesAndPromotions) {
    // The pawn on e7 has a free square in front of it and nothing to capture, so its only moves
    // are the four promotions. They are new moves too, yet the filter lets them through; the
    // king's moves it holds back.
    StartFromSetUp({{"e1", piece::WhiteKing}, {"a8", piece::BlackKing}, {"e7", piece::WhitePawn}},
                   true);
    session.settings.markedMovesOnly = true;
    MoveListDisplay list = ComputeMoveListDisplay(session);
    EXPECT_EQ(list.items.size(), 4u);  // the king's moves are new and hidden
    for (const std::string& item : list.items)
        EXPECT_NE(item.find('='), std::string::npos);
    // With the filter on, the count of valid moves is left out of the title.
    EXPECT_EQ(list.movesTitle, "");

    // A stored king move is listed too, with Win 9x markers or without.
    DragMoves({{"e1", "d1"}, {"a8", "b8"}});
    GoToStart(session);
    RebuildLegalMoves(session);
    for (bool win9x : {false, true}) {
        session.settings.win9xOrdering = win9x;
        list = ComputeMoveListDisplay(session);
        // Four promotions plus the king move that is now stored. The "*" of a stored move is the
        // same in both orderings, so Kd1 stays in front in both rounds.
        EXPECT_EQ(list.items.size(), 5u);
        EXPECT_EQ(list.items.front(), "* Kd1");
    }
}

TEST_F(MoveListTest, TitleCountsOneOrSeveral) {
    // The blocked h-pawn leaves the king Kg1 alone (g2 is covered by the h3 pawn).
    StartFromSetUp({{"h1", piece::WhiteKing},
                    {"h2", piece::WhitePawn},
                    {"h3", piece::BlackPawn},
                    {"a8", piece::BlackKing}},
                   true);
    ASSERT_EQ(session.app.legalMoves.longList.size(), 1u);
    EXPECT_EQ(ComputeMoveListDisplay(session).movesTitle, "1 valid move");

    // The extra pawn on a5 can only step to a6, which adds one move to Kg1 and takes the title
    // from the singular to the plural.
    StartFromSetUp({{"h1", piece::WhiteKing},
                    {"h2", piece::WhitePawn},
                    {"h3", piece::BlackPawn},
                    {"a5", piece::WhitePawn},
                    {"a8", piece::BlackKing}},
                   true);
    ASSERT_EQ(session.app.legalMoves.longList.size(), 2u);
    EXPECT_EQ(ComputeMoveListDisplay(session).movesTitle, "2 valid moves");
}

TEST_F(MoveListTest, Win9xOrderingShowsNewMovesWithUnderscore) {
    session.settings.win9xOrdering = true;
    const MoveListDisplay list = ComputeMoveListDisplay(session);
    // No move has been played, so every line is a new move and must show the substitute marker.
    for (const std::string& item : list.items)
        EXPECT_EQ(item[0], '_');
    // The list itself keeps its marker.
    EXPECT_EQ(session.app.legalMoves.longList.front()[0], kNewMoveMarker);
}

TEST_F(MoveListTest, LongFormsAndTheGamesLanguage) {
    // Both settings are changed before the rebuild, so that the rebuilt moves and the lines made
    // from them follow the new form and language.
    session.settings.shortAlgebraic = false;
    session.app.moveLanguage = MoveLanguage::Deutsch;
    RebuildLegalMoves(session);
    const MoveListDisplay list = ComputeMoveListDisplay(session);
    EXPECT_NE(std::find(list.items.begin(), list.items.end(), kNew + " Sg1-f3"), list.items.end());
    EXPECT_NE(std::find(list.items.begin(), list.items.end(), kNew + "  e2-e4"), list.items.end());

    // A displayed German line plays its move.
    PlaySelected(session, kNew + " Sg1-f3", false);
    // The language affects the displayed text only: "Sg1-f3" is picked from the list, but the node
    // stores the long form with the English letter.
    EXPECT_EQ(session.app.currentNode->LongMove, "Ng1-f3");
}

TEST_F(MoveListTest, PendingDivergenceMoveIsSelected) {
    DragMoves({{"g1", "f3"}});
    GoToStart(session);
    RebuildLegalMoves(session);
    // The pending move is given in the long English form. It must be found whether the list shows
    // short or long moves, so the same value is tried with both settings.
    session.app.pendingDivergenceMove = "Ng1-f3";
    MoveListDisplay list = ComputeMoveListDisplay(session);
    ASSERT_TRUE(list.selected);
    EXPECT_EQ(list.items[*list.selected], "* Nf3");

    session.settings.shortAlgebraic = false;
    RebuildLegalMoves(session);
    list = ComputeMoveListDisplay(session);
    ASSERT_TRUE(list.selected);
    EXPECT_EQ(list.items[*list.selected], "* Ng1-f3");
}

TEST_F(MoveListTest, NextGameOnlyWithAGameChildAndTheFullList) {
    DragMoves({{"e2", "e4"}});
    GoToStart(session);
    RebuildLegalMoves(session);
    EXPECT_TRUE(ComputeMoveListDisplay(session).nextGameVisible);
    // Picking the knight narrows the list to that piece. The start still has its game move, but
    // NextGame is hidden because the list is no longer the full one.
    Pick("g1");
    EXPECT_FALSE(view.list.nextGameVisible);
}

TEST_F(MoveListTest, AKnownMateDoesNotSwitchTheOrdering) {
    DragMoves({{"f2", "f3"}, {"e7", "e5"}, {"g2", "g4"}, {"d8", "h4"}});
    ASSERT_EQ(platform.MessageTexts().back(), "Checkmate");
    // This steps back to the position before the mating move, where Qh4 is the stored game move
    // and its line carries "#".
    GoToNode(session, *session.app.currentNode->Parent, true);
    const MoveListDisplay list = ComputeMoveListDisplay(session);
    ASSERT_FALSE(list.items.empty());
    EXPECT_EQ(list.items.front().substr(0, 2), "* ");
    EXPECT_NE(list.items.front().find('#'), std::string::npos);
    EXPECT_TRUE(list.nextGameVisible);
    // The longer mate line must still count as correctly sorted; a list found out of order would
    // turn this setting on.
    EXPECT_FALSE(session.settings.win9xOrdering);
}

}  // namespace
}  // namespace qor::shell_test
