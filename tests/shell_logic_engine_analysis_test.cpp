// The analysis panel's rules with engines of our own making: it follows the board, shows the
// lines in the user's notation, puts a line into the game, and meets every fault of the
// engine with a message that leaves the game as it was.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "core/refresh.h"
#include "game/game_tree.h"
#include "platform/headless_platform.h"
#include "shell/logic/engine_analysis.h"
#include "storage/server_game_record.h"
#include "support/fake_engine.h"
#include "support/played_moves.h"

namespace qor {
namespace {

using test_support::FakeEngineScript;
using test_support::PlayMoves;

// Answers by the position: the start, after 1. e4, anything else.
const FakeEngineScript kByPosition{
    .onGo =
        "case \"$position\" in"
        " *e2e4*) echo 'info depth 7 multipv 1 score cp -25 pv e7e5 g1f3 b8c6';"
        "   echo 'info depth 7 multipv 2 score cp -40 pv c7c5 g1f3' ;;"
        " *moves*) echo 'info depth 3 score cp 0 pv a7a6' ;;"
        " *) echo 'info depth 9 multipv 1 score cp 30 pv e2e4 e7e5' ;; esac",
};

// Every test gets its own session with a running game, and a panel bound to it. Members are
// destroyed in reverse order of declaration, so the panel goes before the session it watches, and
// the session before its platform.
class EngineAnalysisTest : public ::testing::Test {
  protected:
    void SetUp() override {
        NewGame(session, false);
        session.app.gameActive = true;
        RebuildLegalMoves(session);
        // The faults test expects "within 300 ms" in a status text, so a change here changes that
        // text too. The limits also have to stay short enough for a silent engine to fail inside
        // the two seconds of TickUntil.
        analysis.SetTimeouts({2000, 300, 300});
    }
    // Sets the path and starts nothing. A panel that has already run another engine is told
    // through SettingsChanged before its next Start.
    void UseEngine(const std::string& name, const FakeEngineScript& script) {
        session.settings.engine.path = engines.Write(name, script);
    }
    // Ticks until the state satisfies `done` or two seconds pass; the state then.
    EnginePanelState TickUntil(const std::function<bool(const EnginePanelState&)>& done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        EnginePanelState state = analysis.State();
        // The state is checked before the first tick, so a condition that already holds returns at
        // once. After a timeout the last state comes back although the condition is not met, so
        // callers have to check it again.
        while (!done(state) && std::chrono::steady_clock::now() < until) {
            analysis.Tick(20);
            state = analysis.State();
        }
        return state;
    }
    static bool HasRows(const EnginePanelState& state) { return !state.rows.empty(); }
    static bool Failed(const EnginePanelState& state) { return state.failed; }

    test_support::FakeEngines engines;
    HeadlessPlatform platform;
    Session session{platform};
    EngineAnalysis analysis{session};
};

TEST_F(EngineAnalysisTest, FollowsTheBoardInTheUsersNotation) {
    UseEngine("by-position", kByPosition);
    analysis.Start();
    EnginePanelState state = TickUntil(HasRows);
    ASSERT_EQ(state.rows.size(), 1u) << state.status;
    EXPECT_EQ(state.engineName, "Fake Engine 1.0");
    EXPECT_TRUE(state.running);
    // White is to move at the start, so the engine's 30 centipawns keep their sign and become
    // +0.30.
    EXPECT_EQ(state.rows[0].score, "+0.30");
    EXPECT_EQ(state.rows[0].depth, 9);
    EXPECT_EQ(state.rows[0].moves, "1. e4 e5");

    // Both notation settings change before the next rows are read: g1f3 is then shown as Sg1-f3,
    // with the German letter for the knight and the square it leaves.
    session.app.moveLanguage = MoveLanguage::Deutsch;
    session.settings.shortAlgebraic = false;
    PlayMoves(session, {"e4"});
    // HasRows would not do here, since the single row of the start position may still be present.
    // Two rows can only come from the answer to the position after 1. e4.
    state = TickUntil([](const EnginePanelState& s) { return s.rows.size() == 2; });
    ASSERT_EQ(state.rows.size(), 2u) << state.status;
    // Black to move: the engine's -0.25 is +0.25 for White.
    EXPECT_EQ(state.rows[0].score, "+0.25");
    EXPECT_EQ(state.rows[0].moves, "1... e7-e5 2. Sg1-f3 Sb8-c6");
    EXPECT_EQ(state.rows[1].moves, "1... c7-c5 2. Sg1-f3");

    analysis.Stop();
    state = analysis.State();
    EXPECT_FALSE(state.running);
    // Stopping ends the search but keeps its last lines on show.
    EXPECT_EQ(state.rows.size(), 2u);
}

TEST_F(EngineAnalysisTest, AServerGameThatAllowsNoEnginesIsNotAnalysed) {
    UseEngine("by-position", kByPosition);
    // The process id in the name keeps test runs at the same time out of each other's folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("qor-engine-rules-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    ServerGameRecord strict;
    strict.server = "ICCF";
    strict.gameId = "101";
    strict.noEngines = true;
    strict.result = "Ongoing";
    ASSERT_TRUE(WriteServerRecord(folder / "101.qor", strict));

    // Analysing a free game, then the server's game is open: the engine stops at once.
    analysis.Start();
    ASSERT_FALSE(TickUntil(HasRows).rows.empty());
    // The file name is what ties the session to the server record written above. No Start follows,
    // so the running panel has to notice the change by itself.
    session.app.gameFileName = (folder / "101.qor").string();
    PlayMoves(session, {"e4"});
    EnginePanelState state = TickUntil(Failed);
    EXPECT_EQ(state.status,
              "Not analysed: ICCF allows no engines in game 101 while it is in progress");
    EXPECT_FALSE(state.running);
    analysis.Start();
    // The state is read without a tick: Start itself refuses the game.
    EXPECT_TRUE(analysis.State().failed);
    EXPECT_FALSE(analysis.State().running);

    // Finished: still refused, unless the settings allow engines on finished games.
    session.header.Result = GameResult::Draw;
    analysis.Start();
    EXPECT_NE(analysis.State().status.find("finished server games"), std::string::npos);
    session.settings.engine.finishedServerGames = true;
    analysis.Start();
    state = TickUntil(HasRows);
    EXPECT_FALSE(state.failed) << state.status;
    EXPECT_FALSE(state.rows.empty());
    std::filesystem::remove_all(folder);
}

// When the panel's engine ends (the panel closed, the window with it), the processes the
// engine started end too.
TEST_F(EngineAnalysisTest, TheEnginesChildProcessesEndWithThePanel) {
    // The engine's script notes its child's process id in this file, which is how the test finds
    // the child once the engine is gone.
    const std::filesystem::path pidFile = engines.Folder() / "child.pid";
    UseEngine("parent", {.onGo = test_support::StartsAChild(pidFile) +
                                 "echo 'info depth 2 score cp 10 pv e2e4'"});
    {
        // A panel of its own instead of the fixture's, so that its destructor has run at the end
        // of this block, before the child is looked for.
        EngineAnalysis panel(session);
        panel.SetTimeouts({2000, 300, 300});
        panel.Start();
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        // TickUntil ticks the fixture's panel, hence a loop here. The script reports its line
        // after the command that starts the child, so a row shows that this command has been
        // passed.
        while (panel.State().rows.empty() && std::chrono::steady_clock::now() < until)
            panel.Tick(20);
        ASSERT_FALSE(panel.State().rows.empty()) << panel.State().status;
        panel.Stop();
    }
    const pid_t child = test_support::NotedChild(pidFile);
    ASSERT_GT(child, 0) << "the engine did not start its child";
    EXPECT_FALSE(test_support::OutlivesItsEngine(child));
}

TEST_F(EngineAnalysisTest, AddLinePutsTheShownLineIntoTheGame) {
    UseEngine("by-position", kByPosition);
    PlayMoves(session, {"e4", "e5"});
    // Back to the position after 1. e4, with 1... e5 left in the tree as its first child. The
    // engine's best line starts with that same move, its second line does not.
    GoToNode(session, *test_support::AlongFirstChildren(session, 1), false);
    analysis.Start();
    const EnginePanelState state =
        TickUntil([](const EnginePanelState& s) { return s.rows.size() == 2; });
    ASSERT_EQ(state.rows.size(), 2u) << state.status;
    MoveNode* const e4 = session.app.currentNode;

    // The index counts the shown rows from 0, so 1 is the line c7c5 g1f3. Its score of -40 for
    // Black becomes +0.40 for White in the comment.
    const engine::VariationOutcome outcome = analysis.AddLine(1);
    ASSERT_TRUE(outcome.added) << outcome.message;
    EXPECT_EQ(outcome.firstNew->ShortMove, " c5");
    EXPECT_EQ(outcome.firstNew->Comment, "Fake Engine 1.0: +0.40 depth 7");
    EXPECT_EQ(outcome.firstNew->Parent, e4);
    // Adding a line leaves the user at the node where they were.
    EXPECT_EQ(session.app.currentNode, e4);

    // The best line begins with the game move and goes on after it.
    const engine::VariationOutcome best = analysis.AddLine(0);
    ASSERT_TRUE(best.added) << best.message;
    // Of e7e5 g1f3 b8c6 the first move is in the tree already and is reused, so the first new node
    // is Nf3 below it. It is marked as no game move although nothing else follows 1... e5.
    EXPECT_EQ(best.firstNew->ShortMove, "Nf3");
    EXPECT_EQ(best.firstNew->Parent, e4->FirstChild);
    EXPECT_EQ(best.firstNew->IsGameMove, 0);

    EXPECT_FALSE(analysis.AddLine(5).added);
    // The whole list is compared, so the two lines added before must have given no message.
    EXPECT_EQ(platform.MessageTexts(), std::vector<std::string>{std::string(kNoEngineLine)});
}

TEST_F(EngineAnalysisTest, FaultsGiveAMessageAndLeaveTheGameAsItWas) {
    struct Row {
        const char* name;
        FakeEngineScript script;
        // Compared as a beginning, because the text for a program that cannot be started goes on
        // after the colon.
        std::string status;
    };
    // The colon is the shell's command that does nothing, so "isready" gets no reply. The second
    // engine sends a usable line before it exits with 3, the number its status has to show.
    const Row rows[] = {
        {"silent-isready",
         {.onGo = "", .onIsReady = ":"},
         "The engine did not answer \"isready\" within 300 ms"},
        {"ends-mid-search",
         {.onGo = "echo 'info depth 1 score cp 5 pv e2e4'; exit 3"},
         "The engine has ended (exit code 3)"},
        {"no-program", {}, "The engine could not be started: "},
    };
    PlayMoves(session, {"d4", "d5"});
    // Playing the moves may have set the flag. Cleared here, it shows any change that a fault
    // makes to the game.
    session.app.modified = false;
    const int nodes = session.tree.NodeCount;
    MoveNode* const current = session.app.currentNode;
    const Position position = session.position;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (std::string(row.name) == "no-program") {
            // Nothing is written under this name, so there is no program to start.
            session.settings.engine.path = (engines.Folder() / "missing").string();
        } else {
            UseEngine(row.name, row.script);
        }
        // One panel goes through all the rows with a new engine path in each, so it has to hear of
        // the change before it starts again.
        analysis.SettingsChanged();
        analysis.Start();
        const EnginePanelState state = TickUntil(Failed);
        EXPECT_TRUE(state.failed);
        EXPECT_TRUE(state.status.starts_with(row.status)) << state.status;
        EXPECT_FALSE(state.running);
        // This holds for the engine that ends in mid-search too: the line it sent is not kept
        // after the failure.
        EXPECT_TRUE(state.rows.empty());
        EXPECT_EQ(analysis.OutputDescriptor(), -1);
        EXPECT_FALSE(analysis.AddLine(0).added);
        EXPECT_EQ(session.tree.NodeCount, nodes);
        EXPECT_EQ(session.app.currentNode, current);
        EXPECT_TRUE(session.position == position);
        EXPECT_FALSE(session.app.modified);
    }
}

TEST_F(EngineAnalysisTest, IllegalMovesNeverReachTheTree) {
    FakeEngineScript script;
    // This greeting has no "id name" line, which is why the comment of the added line further down
    // begins with the score and not with an engine name.
    script.onUci = "echo 'option name MultiPV type spin default 1 min 1 max 3'; echo uciok";
    // The first line opens with a Black move while White is to move, so it is dropped whole. The
    // second is legal up to e1e3, a king's step of two ranks, and is cut there; the legal-looking
    // b8c6 after it goes too.
    script.onGo =
        "echo 'info depth 5 multipv 1 score cp 10 pv e7e5 d2d4'; "
        "echo 'info depth 5 multipv 2 score cp 20 pv g1f3 e7e5 e1e3 b8c6'";
    UseEngine("illegal", script);
    analysis.Start();
    EnginePanelState state = TickUntil(HasRows);
    ASSERT_EQ(state.rows.size(), 1u) << state.status;
    EXPECT_EQ(state.rows[0].moves, "1. Nf3 e5");
    const int nodes = session.tree.NodeCount;
    // Row 0 is the engine's line number 2 here, because dropped lines leave no gap among the rows.
    const engine::VariationOutcome outcome = analysis.AddLine(0);
    ASSERT_TRUE(outcome.added);
    // The two new nodes are Nf3 and e5.
    EXPECT_EQ(session.tree.NodeCount, nodes + 2);
    EXPECT_EQ(outcome.firstNew->Comment, "+0.20 depth 5");
    EXPECT_EQ(outcome.firstNew->FirstChild->FirstChild, nullptr);
}

}  // namespace
}  // namespace qor
