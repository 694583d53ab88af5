/*
 * Checks the commands that edit the move tree: ending or extending the game line, deleting
 * variations and taking back the last move. A test sets up a game, walks to a node, runs a command
 * and then compares node flags, the node count and the modified flag with what it expects. The
 * headless platform stands in for the user: answers are queued before the call that asks, and
 * questions, messages and beeps are read back afterwards. The modified flag is cleared before a
 * command where its change matters, because playing moves sets it too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/game_arguments.h"
#include "core/notation.h"
#include "core/refresh.h"
#include "game/game_tree.h"
#include "game/navigation.h"
#include "game/navigation_editing.h"
#include "platform/headless_platform.h"
#include "support/played_moves.h"

namespace qor {
namespace {

class EditingTest : public ::testing::Test {
  protected:
    EditingTest() : session(platform) {}

    // The nullopt stands for the FEN, so the game begins from the initial position. A failed
    // ASSERT here leaves this helper but not the calling test.
    void Start(std::vector<std::string> moves) {
        ASSERT_TRUE(cli::SetUpGame(session, {std::nullopt, std::move(moves)}));
    }

    // Plays moves written as in a game score, in English, from the current position.
    MoveNode* Play(std::initializer_list<std::string_view> moves) {
        return test_support::PlayMoves(session, moves);
    }

    void GoTo(MoveNode* node) { GoToNode(session, *node, false); }
    // Follows first children from the root: First(0) is the root and First(2) after 1. e4 e5 is
    // the node of e5. There is no null check, so the tree must be at least that deep.
    MoveNode* First(int plies) {
        MoveNode* node = session.app.rootNode;
        for (int i = 0; i < plies; ++i)
            node = node->FirstChild;
        return node;
    }
    std::vector<std::string> Questions() const {
        std::vector<std::string> texts;
        for (const RecordedQuestion& q : platform.questions)
            texts.push_back(q.text);
        return texts;
    }

    // Declared before the session, which is constructed from it and so must also be destroyed
    // first.
    HeadlessPlatform platform;
    Session session;
};

// ---- Mark as game, game to variation -------------------------------------------------------

TEST_F(EditingTest, GameToVariationEndsTheGameLineAtTheCurrentMove) {
    Start({"e4", "e5", "Nf3", "Nc6"});
    MoveNode* e5 = First(2);
    GoTo(e5);
    session.app.modified = false;
    GameToVariation(session);
    EXPECT_TRUE(session.app.modified);
    // The current move stays in the game; the flag goes from the moves after it, here plies 3 and
    // 4.
    EXPECT_EQ(e5->IsGameMove, 1);
    EXPECT_EQ(First(3)->IsGameMove, 0);
    EXPECT_EQ(First(4)->IsGameMove, 0);
    EXPECT_EQ(First(1)->IsGameMove, 1);
    // The move list now shows Nf3 as a variation.
    EXPECT_EQ(VariationLines(session), std::vector<std::string>{"? Nf3"});

    // Nf3 has just lost its game flag, so the command has no game line to cut here and must leave
    // the modified flag alone.
    GoTo(First(3));
    session.app.modified = false;
    GameToVariation(session);
    EXPECT_EQ(platform.MessageTexts(),
              std::vector<std::string>{"You are already at a variation position"});
    EXPECT_FALSE(session.app.modified);

    MarkGameToHereCommand(session);
    EXPECT_EQ(First(3)->IsGameMove, 1);
    // Marking reaches the current move and no further, so Nc6 stays outside the game although it
    // follows Nf3.
    EXPECT_EQ(First(4)->IsGameMove, 0);
    EXPECT_TRUE(session.app.modified);
}

// ---- Kill variation ------------------------------------------------------------------------

struct KillCase {
    const char* name;
    bool shortAlgebraic;
    MoveLanguage language;
    std::vector<std::string> lines;  // in the order of the sorted move list
    std::string oneMoveQuestion;
    std::string deepQuestion;
};

class KillVariationTest : public EditingTest, public ::testing::WithParamInterface<KillCase> {
  protected:
    // The game 1. e4 e5 2. Nf3 with the variations 1... Nc6 and 1... d5 2. exd5 Qxd5; the
    // board after 1. e4.
    void SetUp() override {
        // With the root the finished tree has 8 nodes: e4, e5, Nf3, Nc6, d5, exd5 and Qxd5 make
        // the other seven.
        Start({"e4", "e5", "Nf3"});
        e4 = First(1);
        GoTo(e4);
        Play({"Nc6"});
        GoTo(e4);
        Play({"d5", "exd5", "Qxd5"});
        GoTo(e4);
        session.settings.shortAlgebraic = GetParam().shortAlgebraic;
        session.app.moveLanguage = GetParam().language;
        // Notation and language change after the moves are played, so the legal moves are rebuilt
        // to be written as the case expects.
        RebuildLegalMoves(session);
        session.app.modified = false;
    }
    MoveNode* e4 = nullptr;
};

TEST_P(KillVariationTest, SeveralVariationsAreOfferedInTheDialog) {
    const KillCase& c = GetParam();
    const int nodes = session.tree.NodeCount;
    // With two variations to choose from, nothing is deleted or asked yet; the lines are handed
    // back for the dialog and the count stays at 8.
    EXPECT_EQ(KillVariation(session), c.lines);
    EXPECT_TRUE(platform.questions.empty());
    EXPECT_EQ(session.tree.NodeCount, nodes);

    // Chosen in the dialog, a one-move variation goes without a question.
    EXPECT_TRUE(RemoveVariation(session, c.lines[1]));
    EXPECT_TRUE(platform.questions.empty());
    EXPECT_EQ(session.tree.NodeCount, nodes - 1);
    EXPECT_TRUE(session.app.modified);
    EXPECT_EQ(VariationLines(session), std::vector<std::string>{c.lines[0]});
}

// The line starting with d5 holds three moves, so the question names that number and Ok takes the
// count from 8 to 5.
TEST_P(KillVariationTest, ADeepVariationAsksHowManyMovesGo) {
    const KillCase& c = GetParam();
    const int nodes = session.tree.NodeCount;
    platform.QueueAnswer(Answer::Cancel);
    EXPECT_FALSE(RemoveVariation(session, c.lines[0]));
    EXPECT_EQ(session.tree.NodeCount, nodes);
    EXPECT_FALSE(session.app.modified);

    platform.QueueAnswer(Answer::Ok);
    EXPECT_TRUE(RemoveVariation(session, c.lines[0]));
    // The text appears twice because the cancelled attempt asked as well.
    EXPECT_EQ(Questions(), (std::vector<std::string>{c.deepQuestion, c.deepQuestion}));
    EXPECT_EQ(platform.questions[0].buttons, Buttons::OkCancel);
    EXPECT_EQ(session.tree.NodeCount, nodes - 3);
}

TEST_P(KillVariationTest, ASingleVariationIsOnlyConfirmed) {
    const KillCase& c = GetParam();
    // Removing the d5 line first leaves Nc6 as the one variation, which brings KillVariation to
    // ask instead of returning a list.
    platform.QueueAnswer(Answer::Ok);
    RemoveVariation(session, c.lines[0]);
    const int nodes = session.tree.NodeCount;
    platform.questions.clear();

    platform.QueueAnswer(Answer::Cancel);
    // The returned list is empty after Cancel, after Ok and when no variation exists, so the node
    // count and the messages have to tell these cases apart.
    EXPECT_TRUE(KillVariation(session).empty());
    EXPECT_EQ(session.tree.NodeCount, nodes);
    platform.QueueAnswer(Answer::Ok);
    EXPECT_TRUE(KillVariation(session).empty());
    EXPECT_EQ(Questions(), (std::vector<std::string>{c.oneMoveQuestion, c.oneMoveQuestion}));
    EXPECT_EQ(session.tree.NodeCount, nodes - 1);

    EXPECT_TRUE(KillVariation(session).empty());
    EXPECT_EQ(platform.MessageTexts(),
              std::vector<std::string>{"No variations exist from this position"});
    // The game's own reply to e4 survives; it does not count as a variation.
    EXPECT_EQ(e4->FirstChild->LongMove, " e7-e5");
}

// Pawn moves carry a blank where a piece letter would stand, and a blank sorts before letters, so
// d5 comes ahead of the knight move in every notation here. The language changes the piece letter
// (N, S, C) but not the wording of the questions.
INSTANTIATE_TEST_SUITE_P(
    Notations, KillVariationTest,
    ::testing::Values(KillCase{"Short",
                               true,
                               MoveLanguage::English,
                               {"?  d5", "? Nc6"},
                               "Delete variation  Nc6",
                               "Starting from  d5, 3 variation moves will be removed"},
                      KillCase{"Long",
                               false,
                               MoveLanguage::English,
                               {"?  d7-d5", "? Nb8-c6"},
                               "Delete variation  Nb8-c6",
                               "Starting from  d7-d5, 3 variation moves will be removed"},
                      KillCase{"ShortDeutsch",
                               true,
                               MoveLanguage::Deutsch,
                               {"?  d5", "? Sc6"},
                               "Delete variation  Sc6",
                               "Starting from  d5, 3 variation moves will be removed"},
                      KillCase{"LongFrancais",
                               false,
                               MoveLanguage::Francais,
                               {"?  d7-d5", "? Cb8-c6"},
                               "Delete variation  Cb8-c6",
                               "Starting from  d7-d5, 3 variation moves will be removed"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(EditingTest, AVariationKnownToMateIsFoundAgain) {
    // 1. f3 e5 2. g4 Nc6 with the variation 2... Qh4#, shown once so that it is known as mate.
    Start({"f3", "e5", "g4", "Nc6"});
    MoveNode* g4 = First(3);
    GoTo(g4);
    MoveNode* mate = Play({"Qh4"});
    // The mate flag puts \" #\" behind the move in the list, and the line must still lead back to
    // its node.
    ASSERT_EQ(mate->IsMate, 1);
    GoTo(g4);
    const std::vector<std::string> lines = VariationLines(session);
    ASSERT_EQ(lines, std::vector<std::string>{"? Qh4 #"});
    platform.QueueAnswer(Answer::Ok);
    EXPECT_TRUE(KillVariation(session).empty());
    // Siblings form a ring, so a lone child is its own next sibling. That shows Qh4 is gone and
    // Nc6 is left.
    EXPECT_EQ(g4->FirstChild->NextSibling, g4->FirstChild);
}

// ---- Delete last move ----------------------------------------------------------------------

TEST_F(EditingTest, DeleteLastMoveTakesBackOnlyTheMoveMadeLast) {
    Start({"e4", "e5"});
    MoveNode* e4 = First(1);
    GoTo(e4);
    MoveNode* c5 = Play({"c5"});
    const int nodes = session.tree.NodeCount;
    // Playing a move records its node here, and this record, not the board position, decides what
    // DeleteLastMove removes.
    ASSERT_EQ(session.app.lastAddedNode, c5);
    session.app.modified = false;  // saved since

    DeleteLastMove(session);
    EXPECT_EQ(session.app.currentNode, e4);
    EXPECT_EQ(session.tree.NodeCount, nodes - 1);
    EXPECT_EQ(session.app.lastAddedNode, nullptr);
    EXPECT_TRUE(session.app.modified);
    EXPECT_EQ(e4->FirstChild->NextSibling, e4->FirstChild);
    EXPECT_TRUE(VariationLines(session).empty());

    // The first call cleared lastAddedNode, so there is nothing more to take back, even though e4
    // and e5 remain.
    DeleteLastMove(session);
    EXPECT_EQ(platform.MessageTexts(), std::vector<std::string>{"Can only delete one last move"});
    EXPECT_EQ(session.tree.NodeCount, nodes - 1);
}

// The board stands at the root while e4 is still recorded as added last. The command warns with a
// beep, removes e4 all the same, and leaves the root as the one node and the current one.
TEST_F(EditingTest, DeleteLastMoveFromTheRootBeepsAndStillDeletes) {
    Start({"e4"});
    MoveNode* e4 = First(1);
    GoToStart(session);
    RebuildLegalMoves(session);
    ASSERT_EQ(session.app.lastAddedNode, e4);
    DeleteLastMove(session);
    EXPECT_EQ(platform.beeps, std::vector<Beep>{Beep::Warning});
    EXPECT_EQ(session.app.rootNode->FirstChild, nullptr);
    EXPECT_EQ(session.tree.NodeCount, 1);
    EXPECT_EQ(session.app.currentNode, session.app.rootNode);
}

}  // namespace
}  // namespace qor
