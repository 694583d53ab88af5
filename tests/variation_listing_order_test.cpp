// The variation listing ("variations" on the clipboard) lists the alternatives to a move in
// the order of the tree, as the score pane and the PGN do, for either side's moves, before
// and after the game is saved and opened again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interchange/game_text.h"
#include "shell/logic/game_score.h"
#include "storage/game_file.h"
#include "storage_test_support.h"

namespace qor {
namespace {

using namespace storage_test;

class VariationListingOrder : public ::testing::Test {
  protected:
    VariationListingOrder() : session(platform) {
        NewGame(session, false);
        RebuildLegalMoves(session);
    }
    void LineFrom(MoveNode& from, std::initializer_list<std::string_view> moves) {
        GoToNode(session, from, false);
        PlayLine(session, moves);
    }
    // The texts of the score's runs that show moves, in order.
    std::string ScoreMoves() {
        std::string moves;
        for (const ScoreParagraph& paragraph : BuildGameScore(ScoreInputOf(session)).paragraphs) {
            for (const ScoreRun& run : paragraph.runs) {
                if (run.node != 0) moves += (moves.empty() ? "" : " ") + run.text;
            }
        }
        return moves;
    }
    std::string Listing() {
        GameText text = GameTextOf(session);
        return RenderMovesWithVariations(text, TextOptions{}, {}, false);
    }

    HeadlessPlatform platform;
    Session session;
};

TEST_F(VariationListingOrder, FollowsTheScoreForBothSides) {
    PlayLine(session, {"e4", "e5", "Nf3", "Nc6"});
    MoveNode& e4 = *session.app.rootNode->FirstChild;
    MoveNode& nf3 = *e4.FirstChild->FirstChild;
    // Added one after the other, as on the board with Ctrl+Enter.
    LineFrom(e4, {"c5"});
    LineFrom(e4, {"e6", "d4", "d5"});
    LineFrom(e4, {"c6"});
    LineFrom(nf3, {"d6"});
    LineFrom(nf3, {"Nf6"});
    LineFrom(*e4.FirstChild, {"d4"});
    LineFrom(*e4.FirstChild, {"Bc4"});
    const std::string score = ScoreMoves();
    EXPECT_EQ(score, "e4 e5 c6 e6 d4 d5 c5 Nf3 Bc4 d4 Nc6 Nf6 d6");
    ScratchFolder folder;
    ASSERT_TRUE(WriteGame(session, (folder / "order.qor").string()));
    session.app.gameFileName = (folder / "order.qor").string();
    ASSERT_TRUE(LoadGame(session, false));
    EXPECT_EQ(ScoreMoves(), score);
    const std::string listing = Listing();
    // Not by length: the longer e6 line keeps its place between the others.
    EXPECT_NE(listing.find("e5; ( c6 ) ( e6 d4 d5 ) ( c5 )"), std::string::npos) << listing;
    EXPECT_NE(listing.find("Nf3 ( Bc4 ) ( d4 )"), std::string::npos) << listing;
    EXPECT_NE(listing.find("Nc6; ( Nf6 ) ( d6 )"), std::string::npos) << listing;
}

}  // namespace
}  // namespace qor
