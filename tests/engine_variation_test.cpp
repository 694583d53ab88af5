// Engine lines put into the game tree: always as variations, following the moves the tree
// has, and never with a move our rules refuse.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/refresh.h"
#include "engine/engine_variation.h"
#include "game/game_tree.h"
#include "platform/headless_platform.h"
#include "support/played_moves.h"

namespace qor::engine {
namespace {

using test_support::PlayMoves;

// The short forms along first children from the node, and whether each is a game move.
std::string LineBelow(const MoveNode* node) {
    std::string text;
    for (const MoveNode* at = node; at != nullptr; at = at->FirstChild) {
        if (!text.empty()) text += ' ';
        std::string move = at->ShortMove.Str();
        if (move.starts_with(' ')) move.erase(0, 1);
        text += move + (at->IsGameMove ? "*" : "");
    }
    return text;
}

class EngineVariationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        NewGame(session, false);
        RebuildLegalMoves(session);
    }
    // Goes back to the node after `plies` game moves.
    void GoToPly(int plies) {
        GoToNode(session, *test_support::AlongFirstChildren(session, plies), false);
    }
    VariationOutcome Add(const std::vector<std::string>& moves) {
        return AddLineAsVariation(session, session.position, moves, "+0.20 depth 9");
    }

    HeadlessPlatform platform;
    Session session{platform};
};

TEST_F(EngineVariationTest, NewLineBesideTheGameMove) {
    PlayMoves(session, {"e4", "e5", "Nf3"});
    GoToPly(1);
    MoveNode* const analysed = session.app.currentNode;
    const int nodes = session.tree.NodeCount;
    const VariationOutcome outcome = Add({"c7c5", "g1f3", "d7d6"});
    ASSERT_TRUE(outcome.added) << outcome.message;
    EXPECT_EQ(outcome.newMoves, 3);
    EXPECT_EQ(session.tree.NodeCount, nodes + 3);
    // The game move stays first and the game; the line hangs beside it as a variation.
    EXPECT_EQ(LineBelow(analysed->FirstChild), "e5* Nf3*");
    EXPECT_EQ(LineBelow(analysed->FirstChild->NextSibling), "c5 Nf3 d6");
    EXPECT_EQ(outcome.firstNew->Comment, "+0.20 depth 9");
    EXPECT_EQ(outcome.firstNew->FirstChild->Comment, "");
    // The board stays where it was, and the move list marks the new variation.
    EXPECT_EQ(session.app.currentNode, analysed);
    EXPECT_EQ(session.app.lastAddedNode, nullptr);
    EXPECT_TRUE(session.app.modified);
    EXPECT_NE(std::find(session.app.legalMoves.longList.begin(),
                        session.app.legalMoves.longList.end(), "?  c7-c5"),
              session.app.legalMoves.longList.end());
}

TEST_F(EngineVariationTest, LineThroughTheGameMoveGoesOnAsAVariationAfterIt) {
    PlayMoves(session, {"e4", "e5", "Nf3", "Nc6"});
    GoToPly(1);
    const VariationOutcome outcome = Add({"e7e5", "g1f3", "g8f6", "f3e5"});
    ASSERT_TRUE(outcome.added) << outcome.message;
    EXPECT_EQ(outcome.newMoves, 2);
    MoveNode* const nf3 = test_support::AlongFirstChildren(session, 3);
    EXPECT_EQ(LineBelow(nf3->FirstChild), "Nc6*");
    EXPECT_EQ(LineBelow(nf3->FirstChild->NextSibling), "Nf6 Nxe5");
    // The score goes on the first move the line adds, not on the game move it shares.
    EXPECT_EQ(nf3->Comment, "");
    EXPECT_EQ(outcome.firstNew, nf3->FirstChild->NextSibling);
    EXPECT_EQ(outcome.firstNew->Comment, "+0.20 depth 9");
}

TEST_F(EngineVariationTest, AtTheLastGameMoveTheLineStaysAVariation) {
    MoveNode* const last = PlayMoves(session, {"d4", "d5"});
    const VariationOutcome outcome = Add({"c2c4", "e7e6"});
    ASSERT_TRUE(outcome.added) << outcome.message;
    EXPECT_EQ(LineBelow(last), "d5* c4 e6");
    EXPECT_EQ(NextGameChild(*last), nullptr);
}

TEST_F(EngineVariationTest, ALineThroughTheLastGameMoveGoesOnAsAVariation) {
    MoveNode* const nf3 = PlayMoves(session, {"d4", "d5", "Nf3"});
    GoToPly(2);
    const VariationOutcome outcome = Add({"g1f3", "g8f6", "c1g5"});
    ASSERT_TRUE(outcome.added) << outcome.message;
    EXPECT_EQ(LineBelow(nf3), "Nf3* Nf6 Bg5");
    EXPECT_EQ(NextGameChild(*nf3), nullptr);
}

TEST_F(EngineVariationTest, AStoredVariationIsFollowed) {
    PlayMoves(session, {"e4", "e5"});
    GoToPly(1);
    ASSERT_TRUE(Add({"c7c5", "g1f3"}).added);
    const int nodes = session.tree.NodeCount;
    const VariationOutcome longer = Add({"c7c5", "g1f3", "b8c6"});
    ASSERT_TRUE(longer.added);
    EXPECT_EQ(session.tree.NodeCount, nodes + 1);
    EXPECT_EQ(longer.firstNew->ShortMove, "Nc6");
    EXPECT_EQ(longer.firstNew->Parent->ShortMove, "Nf3");
}

TEST_F(EngineVariationTest, RefusedLinesLeaveTheGameAsItWas) {
    PlayMoves(session, {"e4", "e5", "Nf3"});
    GoToPly(2);
    const Position before = session.position;
    struct Row {
        std::vector<std::string> moves;
        std::string_view message;
    };
    const Row rows[] = {
        {{"e7e5"}, kLineWithoutLegalMove},  // White is to move
        {{"a1a8", "g1f3"}, kLineWithoutLegalMove},
        {{}, kLineWithoutLegalMove},
        {{"g1f3"}, kLineAlreadyInGame},
    };
    for (const Row& row : rows) {
        const int nodes = session.tree.NodeCount;
        const VariationOutcome outcome = Add(row.moves);
        EXPECT_FALSE(outcome.added);
        EXPECT_EQ(outcome.message, row.message);
        EXPECT_EQ(session.tree.NodeCount, nodes);
        EXPECT_TRUE(session.position == before);
    }
    // A line found for another position is not put here.
    const Position elsewhere = session.position;
    GoToPly(1);
    const VariationOutcome moved = AddLineAsVariation(session, elsewhere, {"g1f3"}, "");
    EXPECT_FALSE(moved.added);
    EXPECT_EQ(moved.message, kLineForAnotherPosition);
}

TEST_F(EngineVariationTest, AnIllegalMoveEndsTheLineBeforeTheTree) {
    PlayMoves(session, {"e4"});
    const int nodes = session.tree.NodeCount;
    // The third move is Black's bishop jumping over its own pawn.
    const VariationOutcome outcome = Add({"e7e5", "g1f3", "c8g4", "b1c3"});
    ASSERT_TRUE(outcome.added);
    EXPECT_EQ(outcome.newMoves, 2);
    EXPECT_EQ(session.tree.NodeCount, nodes + 2);
    EXPECT_EQ(LineBelow(outcome.firstNew), "e5 Nf3");
}

}  // namespace
}  // namespace qor::engine
