// Naming the opening of a game from a small table: deepest match, transposition, codes and
// names from the entries above, abbreviations, the game line only, set-up starts.
#include <gtest/gtest.h>

#include "eco_test_support.h"
#include "game/game_tree.h"
#include "storage_test_support.h"

namespace qor {
namespace {

using eco_test::Game;
using eco_test::KeyAfter;
using eco_test::TableOf;

// King's pawn (with its code), the open game under it (no code of its own), the Ruy Lopez
// under that, and the Queen's Gambit Declined, which the English reaches by transposition.
EcoTable SmallTable() {
    return TableOf({
        {"1,0,C201King's Pawn #O", KeyAfter({"e4"})},
        {"2,1,2Open Game", KeyAfter({"e4", "e5"})},
        {"3,2,C603Ruy Lopez", KeyAfter({"e4", "e5", "Nf3", "Nc6", "Bb5"})},
        {"4,0,D301#Q's #G", KeyAfter({"d4", "d5", "c4"})},
        {"5,4,2Declined", KeyAfter({"d4", "d5", "c4", "e6"})},
        {"6,0,B201Sicilian #D", KeyAfter({"e4", "c5"})},
    });
}

TEST(EcoClassify, DeepestPositionOfTheGameLineWinsWithCodeAndNamesFromAbove) {
    const EcoTable table = SmallTable();
    struct Case {
        std::vector<std::string> moves;
        std::string code, var1, var2, var3, caption;
    };
    const Case cases[] = {
        {{"e4"}, "C20", "King's Pawn Opening", "", "", "After 1.  e2-e4"},
        // The open game has no code: its parent's.
        {{"e4", "e5", "Nf3"}, "C20", "King's Pawn Opening", "Open Game", "", "After 1...  e7-e5"},
        {{"e4", "e5", "Nf3", "Nc6", "Bb5", "a6", "Ba4"},
         "C60",
         "King's Pawn Opening",
         "Open Game",
         "Ruy Lopez",
         "After 3. Bf1-b5"},
        {{"e4", "c5", "Nf3"}, "B20", "Sicilian Defence", "", "", "After 1...  c7-c5"},
    };
    for (const Case& c : cases) {
        Game game(c.moves);
        const EcoClassification result = game.Classify(table);
        SCOPED_TRACE(c.caption);
        EXPECT_TRUE(result.matched);
        EXPECT_EQ(result.code, c.code);
        EXPECT_EQ(result.names[0], c.var1);
        EXPECT_EQ(result.names[1], c.var2);
        EXPECT_EQ(result.names[2], c.var3);
        EXPECT_EQ(result.caption, c.caption);
        EXPECT_EQ(result.message, "");
    }
}

// Of two names at the same level, the nearer one names the position.
TEST(EcoClassify, TheNearerNameOfALevelWins) {
    const EcoTable table = TableOf({
        {"1,0,C601Ruy Lopez", KeyAfter({"e4", "e5", "Nf3", "Nc6", "Bb5"})},
        {"2,1,C701Morphy Defence", KeyAfter({"e4", "e5", "Nf3", "Nc6", "Bb5", "a6"})},
    });
    Game game({"e4", "e5", "Nf3", "Nc6", "Bb5", "a6"});
    const EcoClassification result = game.Classify(table);
    EXPECT_EQ(result.code, "C70");
    EXPECT_EQ(result.names[0], "Morphy Defence");
}

TEST(EcoClassify, TranspositionIsRecognisedAfterTheMoveThatReachedIt) {
    Game english({"c4", "e6", "d4", "d5"});
    const EcoClassification result = english.Classify(SmallTable());
    EXPECT_EQ(result.code, "D30");
    EXPECT_EQ(EcoClipboardText(result), "D30 : Queen's Gambit, Declined");
    EXPECT_EQ(result.caption, "After 2...  d7-d5");
}

TEST(EcoClassify, NoPositionInTheTableLeavesEverythingEmpty) {
    Game game({"a3", "h6"});
    const EcoClassification result = game.Classify(SmallTable());
    EXPECT_FALSE(result.matched);
    EXPECT_EQ(result.code, "");
    EXPECT_EQ(EcoNamesText(result), "");
    EXPECT_EQ(result.caption, kEcoCaption);
    EXPECT_EQ(result.message, "");
    Game empty({});
    EXPECT_FALSE(empty.Classify(SmallTable()).matched);
}

TEST(EcoClassify, VariationsAreNeverCompared) {
    // Game line 1. e4 c5; the variation 1... e5 2. Nf3 Nc6 3. Bb5 reaches the Ruy Lopez.
    Game game({"e4", "e5", "Nf3", "Nc6", "Bb5"});
    Session& session = game.session();
    GoToNode(session, *NextGameChild(*session.app.rootNode), false);
    storage_test::Play(session, "c5");
    MarkGameToHere(session, *session.app.currentNode);
    EcoClassification result = game.Classify(SmallTable());
    EXPECT_EQ(result.code, "B20");
    EXPECT_EQ(result.names[0], "Sicilian Defence");

    // A game line that ends where only a variation goes on is not classified further.
    Game shortLine({"e4"});
    GoToNode(shortLine.session(), *shortLine.session().app.rootNode, false);
    storage_test::PlayLine(shortLine.session(), {"d4", "d5", "c4"});
    result = shortLine.Classify(SmallTable());
    EXPECT_EQ(result.code, "C20");
    EXPECT_EQ(result.caption, "After 1.  e2-e4");
}

TEST(EcoClassify, TwiceGivesTheSameAndAnotherGameStartsAfresh) {
    const EcoTable table = SmallTable();
    Game ruy({"e4", "e5", "Nf3", "Nc6", "Bb5"});
    const EcoClassification first = ruy.Classify(table);
    const EcoClassification second = ruy.Classify(table);
    EXPECT_EQ(EcoClipboardText(first), EcoClipboardText(second));
    EXPECT_EQ(first.caption, second.caption);
    Game other({"b3"});
    const EcoClassification third = other.Classify(table);
    EXPECT_EQ(EcoClipboardText(third), " : ");
    EXPECT_EQ(third.caption, kEcoCaption);
}

TEST(EcoClassify, LeavesTheGameAsItWas) {
    Game game({"e4", "e5", "Nf3", "Nc6", "Bb5"});
    Session& session = game.session();
    MoveNode* middle = NextGameChild(*NextGameChild(*session.app.rootNode));
    GoToNode(session, *middle, false);
    const Position before = session.position;
    const auto tree = storage_test::Snapshot(session);
    game.Classify(SmallTable());
    EXPECT_EQ(session.app.currentNode, middle);
    EXPECT_EQ(session.position, before);
    EXPECT_EQ(storage_test::Snapshot(session), tree);
}

TEST(EcoClassify, SetUpGameIsReplayedFromItsOwnStartWhichStaysAsItWas) {
    // Black to move after 1. e4 e5 2. Nf3, set up: 2... Nc6 3. Bb5 reaches the Ruy Lopez.
    const std::string fen = "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2";
    Game game({"Nc6", "Bb5"}, fen);
    Session& session = game.session();
    const GameStart setUp = session.game.start;
    const EcoClassification result = game.Classify(SmallTable());
    EXPECT_EQ(result.message, "");
    EXPECT_EQ(result.code, "C60");
    EXPECT_EQ(result.names[2], "Ruy Lopez");
    // A set-up game counts its moves from 1.
    EXPECT_EQ(result.caption, "After 2. Bf1-b5");
    EXPECT_TRUE(session.tree.SetUpStart);
    EXPECT_EQ(session.setUp.board, setUp.board);
    EXPECT_EQ(session.setUp.whiteMove, setUp.whiteMove);

    // An endgame whose moves fit no game from the initial position: no problem, no match.
    Game ending({"Kd2", "Kd7"}, "4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    const EcoClassification none = ending.Classify(SmallTable());
    EXPECT_EQ(none.message, "");
    EXPECT_FALSE(none.matched);
}

TEST(EcoClassify, NamingFollowsParentsButNeverForever) {
    using eco_test::Line;
    // Entry 2 is its own parent; 3 and 4 point at each other. The level-2 text has only a
    // level character and an empty name, so the level-2 name further up fills Var2.
    const EcoTable table = TableOf({
        {"1,0,A001Top", KeyAfter({"a3"})},
        {"2,2,A102Self", KeyAfter({"c4"})},
        {"3,4,3Ring", KeyAfter({"e4"})},
        {"4,3,2Round", KeyAfter({"d4"})},
        {"5,6,2", KeyAfter({"b3"})},
        {"6,1,2Upper", KeyAfter({"g3"})},
    });
    EXPECT_EQ(EcoClipboardText(Game({"c4"}).Classify(table)), "A10 : , Self");
    EXPECT_EQ(EcoClipboardText(Game({"e4"}).Classify(table)), " : , Round, Ring");
    EXPECT_EQ(EcoClipboardText(Game({"b3"}).Classify(table)), "A00 : Top, Upper");
}

TEST(EcoClassify, ClipboardJoinsOnlyTheNamesThatAreThere) {
    EcoClassification c;
    c.code = "B00";
    c.names = {"Owen Defence", "", ""};
    EXPECT_EQ(EcoClipboardText(c), "B00 : Owen Defence");
    c.names = {"A", "", "C"};
    EXPECT_EQ(EcoClipboardText(c), "B00 : A, C");
    c.names = {"A", "B", "C"};
    EXPECT_EQ(EcoClipboardText(c), "B00 : A, B, C");
}

TEST(EcoClassify, AbbreviationsAreWrittenOut) {
    const std::pair<std::string, std::string> cases[] = {
        {"Owen #D", "Owen Defence"},
        {"#K's #I #A", "King's Indian Attack"},
        {"#O #S #V #C", "Opening System Variation Counter Attack"},
        {"#Q's #Gs", "Queen's Gambits"},
        {"#x and #Z stay", "#x and #Z stay"},  // no word for these
        {"ends in #", "ends in #"},
        {"##D", "#Defence"},
        {"#D#D#D#D#D#D", "DefenceDefenceDefenceDefenceDefenceDefen"},  // cut to 40
    };
    for (const auto& [text, expanded] : cases)
        EXPECT_EQ(ExpandEcoAbbreviations(text), expanded) << text;
}

TEST(EcoClassify, ANodeThatCannotBeReplayedGivesTheProblemMessage) {
    Game game({"e4", "e5"});
    NextGameChild(*game.session().app.rootNode)->LongMove = "Zz9-q0";
    const EcoClassification result = game.Classify(SmallTable());
    EXPECT_EQ(result.message, kEcoProblem);
    EXPECT_FALSE(result.matched);
    EXPECT_EQ(result.caption, kEcoCaption);
}

}  // namespace
}  // namespace qor
