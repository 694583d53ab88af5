// Import > Clipboard over an open game: a text whose moves continue the game line is offered
// as the opponent's reply, added to the game and stamped received today; any other text
// replaces the game as before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/refresh.h"
#include "game/game_tree.h"
#include "platform/headless_platform.h"
#include "shell/logic/clipboard_continuation.h"
#include "shell/logic/import_commands.h"
#include "support/played_moves.h"

namespace qor {
namespace {

// Every test starts from an open game of five half-moves in which Black is to answer.
// FindContinuation only compares a text with that game, while ImportClipboardCommand goes on to
// ask the user and acts on the answer: Yes adds the new moves, No imports the text as another game
// and Cancel changes nothing. The headless platform supplies the clipboard and the queued answers,
// and keeps the questions and messages for checking.
class ClipboardContinuationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        NewGame(session, false);
        session.app.gameActive = true;
        RebuildLegalMoves(session);
        // 1. e4 e5 2. Nf3 Nc6 3. Bb5: Black's reply is awaited.
        test_support::PlayMoves(session, {"e4", "e5", "Nf3", "Nc6", "Bb5"});
        session.header.White = "Smith";
        // Cleared last, after the moves and the name are in, so that a later true can only come
        // from the import.
        session.app.modified = false;
    }
    // The walk starts at the root's child, as the root itself holds no move. Pawn moves are stored
    // with a blank in place of the piece letter, so leading blanks are cut to let plain texts like
    // e4 match. A move text of blanks alone would make substr throw.
    std::vector<std::string> GameLine() const {
        std::vector<std::string> moves;
        for (const MoveNode* n = NextGameChild(*session.app.rootNode); n != nullptr;
             n = NextGameChild(*n))
            moves.push_back(n->ShortMove.Str().substr(n->ShortMove.Str().find_first_not_of(' ')));
        return moves;
    }

    // Declared before the session, which is built on it: members are made in this order and
    // destroyed in the reverse one.
    HeadlessPlatform platform;
    Session session{platform};
};

struct ContinuationCase {
    const char* name;
    const char* text;
    const char* shown;  // the moves offered, or empty when the text does not continue
};

class ClipboardTexts : public ClipboardContinuationTest,
                       public ::testing::WithParamInterface<ContinuationCase> {};

TEST_P(ClipboardTexts, AreReadAsTheGamesContinuationOrNot) {
    const ContinuationCase& c = GetParam();
    // Kept to show that a search, whether it finds anything or not, leaves the current node and
    // the five half-moves as they were.
    const MoveNode* current = session.app.currentNode;
    const std::optional<ClipboardContinuation> found =
        FindContinuation(session, c.text, ImportOptions{});
    EXPECT_EQ(session.app.currentNode, current) << "the open game stays where it was";
    EXPECT_EQ(session.position.PlyCount, 5);
    if (*c.shown == '\0') {
        EXPECT_FALSE(found.has_value()) << found->shown;
    } else {
        // ASSERT rather than EXPECT, since the next line reads through the optional.
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(found->shown, c.shown);
    }
}

// Moves that repeat the end of the line are skipped: of 2... Nc6 3. Bb5 a6 only a6 is new. Nothing
// is offered when the text leaves the line (2... d6), adds no move, holds no legal reply (Ke3) or
// starts beyond it, as 5. O-O does when the line ends at move 3.
INSTANTIATE_TEST_SUITE_P(
    Texts, ClipboardTexts,
    ::testing::Values(
        ContinuationCase{"BareMove", "a6", "3... a6"},
        ContinuationCase{"BareMoves", "a6 Ba4 Nf6", "3... a6 4. Ba4 Nf6"},
        ContinuationCase{"NumberedReply", "3... a6", "3... a6"},
        ContinuationCase{"NumberedWithoutBlank", "3...a6 4.Ba4", "3... a6 4. Ba4"},
        ContinuationCase{"RepeatsTheLastMoves", "2... Nc6 3. Bb5 a6", "3... a6"},
        ContinuationCase{"BareMovesRepeatingOne", "Bb5 a6", "3... a6"},
        ContinuationCase{"EmailAroundIt", "Hello,\r\nmy move: 3... a6\r\nregards", "3... a6"},
        ContinuationCase{"WholePgn",
                         "[Event \"Club\"]\r\n[White \"Smith\"]\r\n\r\n1. e4 e5 2. Nf3 Nc6 3. Bb5 "
                         "a6 {Morphy} *\r\n",
                         "3... a6"},
        ContinuationCase{"AnotherGame", "1. d4 d5 2. c4", ""},
        ContinuationCase{"AnotherLine", "2... d6 3. d4", ""},
        ContinuationCase{"NothingNew", "1. e4 e5 2. Nf3 Nc6 3. Bb5", ""},
        ContinuationCase{"NotAMove", "Ke3", ""}, ContinuationCase{"BeyondTheLine", "5. O-O", ""}),
    [](const ::testing::TestParamInfo<ContinuationCase>& info) {
        // The name becomes part of the test's name, so each must be unique and made of letters,
        // digits or underscores.
        return std::string(info.param.name);
    });

TEST_F(ClipboardContinuationTest, YesAddsTheRepliesReceivedToday) {
    platform.clipboard = "1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 {Morphy's defence} 4. Ba4";
    // The answer has to be queued before the command runs, because the question is asked and
    // answered within that call.
    platform.QueueAnswer(Answer::Yes);
    ASSERT_TRUE(ImportClipboardCommand(session));
    ASSERT_EQ(platform.questions.size(), 1u);
    EXPECT_EQ(platform.questions[0].text,
              "The clipboard continues this game. Add 3... a6 4. Ba4 to it?");
    EXPECT_EQ(GameLine(), (std::vector<std::string>{"e4", "e5", "Nf3", "Nc6", "Bb5", "a6", "Ba4"}));
    const MoveNode& last = *session.app.currentNode;
    EXPECT_EQ(last.ShortMove.Str(), "Ba4");
    EXPECT_EQ(last.Received.Str(), "7 Mar ");
    EXPECT_EQ(last.Parent->Received.Str(), "7 Mar ");
    // A comment in the text goes to the move it follows. The last node is Ba4, so its parent is a6
    // and the one above that is Bb5, which the game already had.
    EXPECT_EQ(last.Parent->Comment.Str(), "Morphy's defence");
    EXPECT_EQ(last.Parent->Parent->Received.Str(), "") << "the moves it had are untouched";
    EXPECT_EQ(session.header.White.Str(), "Smith") << "the game keeps its details";
    EXPECT_TRUE(session.app.modified);
    EXPECT_EQ(platform.MessageTexts(),
              std::vector<std::string>{"Added 3... a6 4. Ba4, received today"});
}

TEST_F(ClipboardContinuationTest, NoImportsAsANewGameAndCancelKeepsTheGame) {
    platform.clipboard = "a6";
    platform.QueueAnswer(Answer::Cancel);
    EXPECT_FALSE(ImportClipboardCommand(session));
    EXPECT_EQ(GameLine().size(), 5u);
    EXPECT_EQ(session.header.White.Str(), "Smith");

    platform.clipboard = "1. e4 e5 2. Nf3 Nc6 3. Bb5 a6";
    platform.QueueAnswer(Answer::No);
    EXPECT_TRUE(ImportClipboardCommand(session));
    // The text is read from its first move as a whole game, five known moves and a6. It has no
    // tags, so White's name goes, and no reply is stamped as received.
    EXPECT_EQ(GameLine().size(), 6u);
    EXPECT_EQ(session.header.White.Str(), "") << "a bare copy, as before";
    EXPECT_EQ(session.app.currentNode->Received.Str(), "");
}

TEST_F(ClipboardContinuationTest, AGameWithoutMovesIsNotContinued) {
    // This drops the five moves from SetUp. The text would be legal from the first move, but an
    // empty game has no line to continue.
    NewGame(session, false);
    RebuildLegalMoves(session);
    EXPECT_FALSE(FindContinuation(session, "1. e4 e5", ImportOptions{}).has_value());
}

}  // namespace
}  // namespace qor
