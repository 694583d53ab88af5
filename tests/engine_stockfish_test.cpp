// Analysis with Stockfish at a low depth, where it is installed: its lines read into our
// moves, added to a game, and printed by qor analyse.
#include <gtest/gtest.h>

#include <unistd.h>

#include <set>
#include <string>

#include "core/position_codes.h"
#include "engine/analysis_run.h"
#include "engine/engine_path.h"
#include "engine/engine_variation.h"
#include "game/game_tree.h"
#include "platform/headless_platform.h"
#include "support/played_moves.h"
#include "support/qor_run.h"

namespace qor::engine {
namespace {

// White mates in two: 1. Nf6+ gxf6 2. Bxf7#, and nothing else does.
constexpr const char* kMateInTwo =
    "r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq - 1 1";

std::string Stockfish() {
    for (const char* path : {"/usr/games/stockfish", "/usr/bin/stockfish"}) {
        if (FindEnginePath(path) == path && ::access(path, X_OK) == 0) return path;
    }
    return {};
}

class StockfishTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine = Stockfish();
        if (engine.empty())
            GTEST_FAIL() << "stockfish is not installed (scripts/setup.sh installs it)";
    }
    // A game set up from the FEN, as File > Import > FEN and the set-up panel's OK make it.
    void SetUpGame(const char* fen) {
        PrepareSetUpState(session);
        ASSERT_EQ(ReadFenLine(session, fen), FenOutcome::Read);
        const SetUpCheck check = CheckSetUp(session);
        ASSERT_EQ(check.verdict, SetUpVerdict::Accepted);
        session.app.setUpMode = false;
        session.tree.SetUpStart = true;
        session.position.CastlingState = check.castlingState;
        NewGame(session, false);
        RebuildLegalMoves(session);
    }
    AnalysisReport Analyse(int depth, int lines) {
        AnalysisRun run;
        run.enginePath = engine;
        run.limit = {SearchLimit::Kind::Depth, depth};
        run.options.lines = lines;
        return RunAnalysis(run, PathToNode(session.game, *session.app.currentNode));
    }

    std::string engine;
    HeadlessPlatform platform;
    Session session{platform};
};

TEST_F(StockfishTest, MateInTwoIsFoundAndAddedAsAVariation) {
    SetUpGame(kMateInTwo);
    const AnalysisReport report = Analyse(6, 1);
    ASSERT_EQ(report.failure, "");
    ASSERT_FALSE(report.lines.empty());
    const AnalysisLine& best = report.lines.front();
    EXPECT_EQ(ScoreText(best.whiteScore), "#2");
    ASSERT_EQ(best.moves.moves.size(), 3u);
    EXPECT_EQ(SanText(best.moves.moves[0]), "Nf6+");

    std::vector<std::string> uci;
    for (const LineMove& move : best.moves.moves)
        uci.push_back(move.uci);
    const VariationOutcome outcome =
        AddLineAsVariation(session, session.position, uci, LineComment(best, report.engineName));
    ASSERT_TRUE(outcome.added) << outcome.message;
    EXPECT_NE(outcome.firstNew->Comment.Str().find("#2 depth "), std::string::npos);
    EXPECT_EQ(outcome.firstNew->IsGameMove, 0);
    // Every move of the variation is played again by our rules, and the last one mates.
    MoveNode* last = outcome.firstNew->FirstChild->FirstChild;
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->ShortMove, "Bxf7 +");
    GoToNode(session, *last, false);
    EXPECT_TRUE(session.app.legalMoves.longList.empty());
    EXPECT_EQ(platform.messages.back().text, "Checkmate");
}

TEST_F(StockfishTest, ThreeLinesHaveThreeFirstMoves) {
    NewGame(session, false);
    RebuildLegalMoves(session);
    test_support::PlayMoves(session, {"e4", "e5", "Nf3"});
    const AnalysisReport report = Analyse(6, 3);
    ASSERT_EQ(report.failure, "");
    ASSERT_EQ(report.lines.size(), 3u);
    std::set<std::string> firsts;
    for (const AnalysisLine& line : report.lines) {
        firsts.insert(line.moves.moves.front().longForm);
        EXPECT_TRUE(line.moves.illegalMove.empty());
    }
    EXPECT_EQ(firsts.size(), 3u);
    EXPECT_EQ(report.lines[0].multiPv, 1);
}

TEST_F(StockfishTest, SetUpPositionIsAnalysedFromItsOwnStart) {
    // Black to move mates in two with the rook; the score is from White's side.
    SetUpGame("7r/8/8/8/8/2k5/8/K7 b - - 0 1");
    const AnalysisReport atStart = Analyse(6, 1);
    ASSERT_EQ(atStart.failure, "");
    ASSERT_FALSE(atStart.lines.empty());
    EXPECT_EQ(ScoreText(atStart.lines[0].whiteScore), "#-2");

    test_support::PlayMoves(session, {"Kb3", "Kb1"});
    const AnalysisReport later = Analyse(4, 1);
    ASSERT_EQ(later.failure, "");
    ASSERT_FALSE(later.lines.empty());
    EXPECT_EQ(ScoreText(later.lines[0].whiteScore), "#-1");
    ASSERT_TRUE(later.bestMove);
    EXPECT_EQ(SanText(*later.bestMove), "Rh1#");
}

TEST_F(StockfishTest, QorAnalysePrintsLinesAndBestMove) {
    const test_support::QorRun run =
        test_support::Qor({"analyse", "--fen", kMateInTwo, "--depth", "6", "--engine", engine});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out.starts_with("1\t#2\t")) << run.out;
    EXPECT_NE(run.out.find("\t1. Nf6+ gxf6 2. Bxf7#\n"), std::string::npos) << run.out;
    EXPECT_TRUE(run.out.ends_with("bestmove\tNf6+\n")) << run.out;

    // A game file at a ply of its game line, with three lines.
    const test_support::QorRun game =
        test_support::Qor({"analyse", std::string(QOR_TEST_DATA) + "/storage/plain.qor", "--ply",
                           "3", "--depth", "5", "--lines", "3", "--engine", engine});
    ASSERT_EQ(game.status, 0) << game.err;
    std::size_t rows = 0;
    for (std::size_t at = 0; (at = game.out.find('\n', at)) != std::string::npos; ++at)
        ++rows;
    EXPECT_EQ(rows, 4u) << game.out;
    // After 1. c4 f5 2. Nc3 Black is to move: the lines begin with "2...".
    EXPECT_NE(game.out.find("\t2... "), std::string::npos) << game.out;
}

}  // namespace
}  // namespace qor::engine
