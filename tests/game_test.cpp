// A game of its own: it owns and frees its tree, moves as a whole, and goes into the window's
// session through AdoptGame with the session's own options kept.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "core/game.h"
#include "core/movegen.h"
#include "core/refresh.h"
#include "game/adopt_game.h"
#include "game/game_tree.h"
#include "platform/headless_platform.h"
#include "shell/logic/import_commands.h"
#include "storage/game_file.h"

namespace qor {
namespace {

// The legal move of the position with this long form (" e2-e4", "Ng1-f3").
Move Legal(const Position& position, std::string_view longForm) {
    for (const LegalMove& legal : GenerateLegalMoves(position)) {
        if (LongForm(legal) == longForm) return legal.move;
    }
    ADD_FAILURE() << "no legal move " << longForm;
    return {};
}

// Plays the move on the game as a new node.
void Play(Game& game, std::string_view longForm, std::string_view shortForm) {
    AddNewMoveNode(game, Legal(game.position, longForm), longForm, shortForm);
}

// 1. e4 e5 from the initial position, built without a session.
Game OpeningGame() {
    Game game;
    StartNewTree(game);
    Play(game, " e2-e4", "e4");
    Play(game, " e7-e5", "e5");
    game.header.White = "Smith";
    return game;
}

TEST(Game, MovingHandsTheTreeOverAndTheSessionShowsTheGameMovedIn) {
    Game built = OpeningGame();
    const MoveNode* root = built.rootNode;
    const Position after = built.position;
    EXPECT_EQ(built.tree.NodeCount, 3);
    EXPECT_EQ(built.currentNode->LongMove, " e7-e5");
    EXPECT_EQ(built.position.PlyCount, 2);

    Game moved(std::move(built));
    EXPECT_EQ(built.rootNode, nullptr);
    EXPECT_EQ(built.currentNode, nullptr);
    EXPECT_EQ(built.tree.NodeCount, 0);
    EXPECT_EQ(moved.rootNode, root);

    // The window's names for the open game's parts follow whatever game is moved in; the
    // tree it held before is freed (the leak checkers of the sanitizer builds see it).
    HeadlessPlatform platform;
    Session session{platform};
    NewGame(session, false);
    session.game = std::move(moved);
    EXPECT_EQ(session.app.rootNode, root);
    EXPECT_EQ(session.app.currentNode->LongMove, " e7-e5");
    EXPECT_EQ(session.tree.NodeCount, 3);
    EXPECT_EQ(session.header.White, "Smith");
    EXPECT_EQ(session.position, after);
    RebuildLegalMoves(session);
    AddOrFollowMove(session, std::string(1, kNewMoveMarker) + " Ng1-f3");
    EXPECT_EQ(session.game.tree.NodeCount, 4);
    EXPECT_EQ(session.game.currentNode->ShortMove, "Nf3");
}

TEST(Game, ALongLineIsFreedWithoutDeepRecursion) {
    Game game;
    StartNewTree(game);
    // Knights out and back: a line of 200,000 nodes.
    const char* out[4] = {"Ng1-f3", "Ng8-f6", "Nf3-g1", "Nf6-g8"};
    for (int ply = 0; ply < 200'000; ++ply)
        Play(game, out[ply % 4], "N");
    EXPECT_EQ(game.tree.NodeCount, 200'001);
}

// Editing a game of its own: a variation becomes the game line and the old line goes, with
// the counters and the last added node kept right.
TEST(Game, AVariationBecomesTheLineAndTheOldLineIsRemoved) {
    Game game = OpeningGame();  // 1. e4 e5
    MoveNode* e4 = game.rootNode->FirstChild;
    game.currentNode = game.rootNode;
    game.position = StartPosition(game);
    Play(game, " d2-d4", "d4");
    MoveNode* d4 = game.currentNode;
    Play(game, " d7-d5", "d5");
    MoveNode* d5 = game.currentNode;
    EXPECT_EQ(d4->IsGameMove, 0);
    EXPECT_EQ(game.tree.NodeCount, 5);

    MarkGameToHere(game, *d5);
    Normalise(game);
    EXPECT_EQ(game.rootNode->FirstChild, d4);
    EXPECT_EQ(NextGameChild(*game.rootNode), d4);
    EXPECT_EQ(e4->IsGameMove, 0);

    game.lastAddedNode = e4->FirstChild;
    RemoveSubtree(game, *e4);
    EXPECT_EQ(game.tree.NodeCount, 3);
    EXPECT_EQ(CountNodes(game), 3);
    EXPECT_EQ(game.lastAddedNode, nullptr);
    EXPECT_EQ(game.rootNode->FirstChild, d4);
    EXPECT_EQ(d4->NextSibling, d4);
    EXPECT_EQ(PositionAt(game, *d5), game.position);
}

class AdoptGameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        NewGame(session, false);
        RebuildLegalMoves(session);
    }
    HeadlessPlatform platform;
    Session session{platform};
};

TEST_F(AdoptGameTest, TheGameReplacesTheOpenOneAndTheWindowsOptionsStay) {
    session.app.moveLanguage = MoveLanguage::Francais;
    session.app.internationalAsWell = true;
    session.app.viewSide = ViewOrientation::SideToMove;
    session.app.daysPresent = true;
    Game game = OpeningGame();
    const MoveNode* last = game.currentNode;

    AdoptGame(session, std::move(game));
    EXPECT_EQ(game.rootNode, nullptr);
    EXPECT_EQ(session.app.currentNode, last);
    EXPECT_EQ(session.app.lastAddedNode, last);
    EXPECT_EQ(session.header.White, "Smith");
    EXPECT_TRUE(session.app.modified);
    EXPECT_TRUE(session.app.gameActive);
    EXPECT_EQ(session.app.moveLanguage, MoveLanguage::Francais);
    EXPECT_TRUE(session.app.internationalAsWell);
    EXPECT_EQ(session.app.viewSide, ViewOrientation::SideToMove);
    EXPECT_TRUE(session.app.daysPresent);
    // The move list is that of the position after 1. e4 e5.
    EXPECT_EQ(session.app.legalMoves.longList.size(), 29U);

    // A game standing at its root leaves nothing for Delete last move.
    Game empty;
    StartNewTree(empty);
    AdoptGame(session, std::move(empty));
    EXPECT_EQ(session.app.lastAddedNode, nullptr);
    EXPECT_EQ(session.tree.NodeCount, 1);
}

// A set-up start whose side to move may take en passant at once: the window's game keeps the
// en passant file, so the game replays from its start and is saved with it.
TEST_F(AdoptGameTest, AnImportedSetUpStartKeepsItsEnPassantFile) {
    platform.clipboard =
        "[FEN \"rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3\"]\n"
        "[SetUp \"1\"]\n\n3. exf6 e.p. Nxf6 *\n";
    ASSERT_TRUE(ImportClipboardCommand(session));
    ASSERT_TRUE(session.tree.SetUpStart);
    EXPECT_EQ(StartPosition(session).EnPassantFile, 6);
    ASSERT_EQ(session.tree.NodeCount, 3);
    const Position end = session.position;

    GoToNode(session, *session.app.currentNode, false);
    EXPECT_EQ(session.position, end);
    const std::string text = FormatGame(session);
    EXPECT_NE(text.find("f6"), std::string::npos) << text;
}

}  // namespace
}  // namespace qor
