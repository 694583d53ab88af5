// A game file whose variations nest 40,000 deep, as a received file may: every writer and
// every walk over the tree takes it without running out of stack, and the listings stay
// short at any depth where they can.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "interchange/game_text.h"
#include "shell/logic/analysis_document.h"
#include "shell/logic/game_score.h"
#include "storage/game_file.h"
#include "storage_test_support.h"
#include "support/deep_game_file.h"
#include "support/scratch_session.h"

namespace qor {
namespace {

using namespace storage_test;

constexpr int kDepth = 40000;

class DeepVariations : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string file = (folder / "deep.qor").string();
        WriteBytes(file, DeepGameFile(kDepth));
        game.session.app.gameFileName = file;
        ASSERT_TRUE(LoadGame(game.session, false));
        ASSERT_EQ(game.session.tree.NodeCount, 2 * kDepth + 1);
    }
    ScratchFolder folder;
    test_support::ScratchSession game;
};

TEST_F(DeepVariations, PgnWithVariationsNestsEveryLevel) {
    TextOptions options;
    options.pgn = true;
    options.variations = true;
    const std::string pgn = RenderGameText(GameTextOf(game.session), TextStyle::Newlines, options);
    // One pair of parentheses per level below the game line.
    EXPECT_EQ(std::count(pgn.begin(), pgn.end(), '('), kDepth - 1 + 1);
    EXPECT_EQ(std::count(pgn.begin(), pgn.end(), '('), std::count(pgn.begin(), pgn.end(), ')'));
    EXPECT_NE(pgn.find("1.h3 (1.Nf3 h6 (1...Nf6 2.h3 (2.Ng1 h6 (2...Ng8"), std::string::npos)
        << pgn.substr(0, 400);
}

TEST_F(DeepVariations, ListingsAndTheGameFileTakeEveryLevel) {
    TextOptions options;
    GameText text = GameTextOf(game.session);
    for (bool html : {false, true}) {
        const std::string listing = RenderMovesWithVariations(text, options, {}, html);
        EXPECT_EQ(std::count(listing.begin(), listing.end(), '('), 2 * kDepth - 1) << html;
    }
    const std::string saved = FormatGame(game.session);
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 2 + 2 * kDepth + 1);
}

TEST_F(DeepVariations, TheScorePaneAndTheAnalysisDocumentTakeEveryLevel) {
    const GameScore score = BuildGameScore(ScoreInputOf(game.session));
    EXPECT_GE(score.paragraphs.size(), static_cast<std::size_t>(kDepth));
    DocumentOptions options;
    options.variations = true;
    const AnalysisDocument document =
        BuildAnalysisDocument(game.session, options, game.session.app.rootNode);
    ASSERT_EQ(document.rows.size(), static_cast<std::size_t>(2 * kDepth));
    // The deepest row shows its last branch digits after "...", not all 40,000 of them.
    const std::string& deepest = document.rows.back()[4];
    EXPECT_TRUE(deepest.starts_with("?...")) << deepest.substr(0, 60);
    EXPECT_LT(deepest.size(), 64u);
}

}  // namespace
}  // namespace qor
