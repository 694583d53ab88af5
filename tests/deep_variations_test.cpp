// A game file whose variations nest 40,000 deep, as a received file may: every writer and
// every walk over the tree takes it without running out of stack, and the listings stay
// short at any depth where they can.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "interchange/game_text.h"
#include "interchange/separate_game.h"
#include "shell/logic/analysis_document.h"
#include "shell/logic/game_score.h"
#include "storage/game_file.h"
#include "storage_test_support.h"

namespace qor {
namespace {

using namespace storage_test;

constexpr int kDepth = 40000;

std::string NodeLine(int id, int parent, int firstChild, int nextSibling, bool game,
                     std::string_view longMove, std::string_view shortMove) {
    const char fs = '\x1c';
    std::string line;
    for (const std::string& field :
         {std::to_string(id), std::to_string(parent), std::to_string(firstChild),
          std::to_string(nextSibling), std::string(game ? "T" : "F"), std::string(),
          std::string(), std::string(), std::string(longMove), std::string(shortMove)})
        line += field + fs;
    return line + "-1\r\n";
}

// A game line of one move, 1.h3, and below it a ladder of variations: the knights go out
// and back while each rook's pawn move stands as the variation of the next, n levels deep.
std::string DeepGameFile(int n) {
    struct Pair {
        std::string_view longMove, shortMove;
    };
    const Pair knights[] = {{"Ng1-f3", "Nf3"}, {"Ng8-f6", "Nf6"}, {"Nf3-g1", "Ng1"},
                            {"Nf6-g8", "Ng8"}};
    auto pawn = [](int k) { return k % 2 == 1 ? Pair{" h2-h3", " h3"} : Pair{" h7-h6", " h6"}; };
    std::vector<std::string> lines;
    lines.push_back(NodeLine(2, 1, 0, 3, true, pawn(1).longMove, pawn(1).shortMove));
    for (int k = 2; k <= n; ++k)
        lines.push_back(
            NodeLine(2 * k, 2 * k - 1, 0, 2 * k + 1, false, pawn(k).longMove, pawn(k).shortMove));
    for (int k = n; k >= 1; --k) {
        const Pair& move = knights[(k - 1) % 4];
        lines.push_back(NodeLine(2 * k + 1, k == 1 ? 1 : 2 * k - 1, k < n ? 2 * k + 2 : 0,
                                 k == 1 ? 2 : 2 * k, false, move.longMove, move.shortMove));
    }
    lines.push_back(NodeLine(1, 0, 2, 0, true, "Start node", "Start"));
    std::string text = std::string(7, '\x1c') + "U-\r\n" + std::to_string(lines.size()) +
                       " LW*\r\n";
    for (const std::string& line : lines)
        text += line;
    return text;
}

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
    SeparateGame game;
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
