// qor analyse with engines of our own making: its refusals, an engine's faults in words with
// exit status 2, and illegal engine moves named on stderr.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_engine.h"
#include "support/qor_run.h"

namespace qor {
namespace {

using test_support::FakeEngineScript;

// Runs qor analyse as a whole against small shell scripts that play the engine, and checks exit
// status, stdout and stderr. A test puts the engine's answer to go into a FakeEngineScript, passes
// the path that FakeEngines writes as --engine, and reads the finished QorRun. In the shared
// position Black has king c3 and rook h8 against a king on a1, and 1... Kb3 2. Kb1 Rh1 is mate, so
// a script can mix legal moves with illegal ones.
constexpr const char* kBlackMates = "7r/8/8/8/8/2k5/8/K7 b - - 0 1";

TEST(QorAnalyse, RefusedRunsAndFaultyEngines) {
    test_support::FakeEngines engines;
    // This engine sends a scored line but exits before any bestmove, so the run has to notice the
    // end itself and report the code 3.
    const std::string ends =
        engines.Write("ends", {.onGo = "echo 'info depth 1 score cp 5 pv c3b3'; exit 3"});
    struct Row {
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    // Status 1 stands for arguments that are refused, 2 for a run that fails later. The row with
    // "w" as an argument of its own gets as far as starting the engine, so a FEN may be spread
    // over several arguments.
    const Row rows[] = {
        {{"analyse"}, 1, "give a game file or --fen FEN"},
        {{"analyse", "--fen", kBlackMates, "--depth", "3", "--movetime", "5"},
         1,
         "give --depth or --movetime, not both"},
        {{"analyse", "--fen", kBlackMates, "--lines", "0"}, 1, "--lines takes a number"},
        {{"analyse", "--fen", "4k3/8/8/8/8/8/8/4K3", "w", "--engine", "/no/such/engine"},
         2,
         "The engine could not be started: /no/such/engine: No such file or directory"},
        {{"analyse", std::string(QOR_TEST_DATA) + "/storage/plain.qor", "--ply", "500"},
         2,
         "The game line is shorter than 500 half-moves"},
        {{"analyse", "--fen", kBlackMates, "--engine", ends},
         2,
         "The engine has ended (exit code 3)"},
    };
    for (const Row& row : rows) {
        const test_support::QorRun run = test_support::Qor(row.args);
        EXPECT_EQ(run.status, row.status) << run.err;
        EXPECT_NE(run.err.find(row.err), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "") << run.err;
    }
}

TEST(QorAnalyse, IllegalEngineMovesAreNamedAndLeftOut) {
    test_support::FakeEngines engines;
    FakeEngineScript script;
    // After h8h1 White is mated, so b1a2 cannot follow; in the second line the rook on h2 covers
    // a2. Each line keeps the moves before its illegal one.
    script.onGo =
        "echo 'info depth 4 multipv 1 score mate 2 pv c3b3 a1b1 h8h1 b1a2'; "
        "echo 'info depth 4 multipv 2 score cp 500 pv h8h2 a1a2'; echo 'bestmove h8h9'";
    const test_support::QorRun run =
        test_support::Qor({"analyse", "--fen", kBlackMates, "--lines", "2", "--engine",
                           engines.Write("odd", script)});
    ASSERT_EQ(run.status, 0) << run.err;
    // Scores are shown from White's side: with Black to move, mate 2 becomes #-2 and cp 500
    // becomes -5.00.
    EXPECT_EQ(run.out,
              "1\t#-2\t4\t1... Kb3 2. Kb1 Rh1#\n"
              "2\t-5.00\t4\t1... Rh2\n"
              "bestmove\t(none)\n");
    EXPECT_EQ(run.err,
              "The engine sent an illegal move, b1a2; its line ends before it\n"
              "The engine sent an illegal move, a1a2; its line ends before it\n"
              "The engine's best move h8h9 is not legal here\n");
}

TEST(QorAnalyse, AnEngineOfOnlyIllegalMovesFailsWithTheReason) {
    test_support::FakeEngines engines;
    FakeEngineScript script;
    // The illegal move comes first, so nothing of the line is left to print, and the run fails
    // instead of giving an empty result.
    script.onGo = "echo 'info depth 4 multipv 1 score cp 5 pv h8h9 a1b1'; echo 'bestmove h8h9'";
    const test_support::QorRun run = test_support::Qor(
        {"analyse", "--fen", kBlackMates, "--engine", engines.Write("illegal", script)});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "The engine's best move h8h9 is not legal here\n"
              "The engine sent no legal move for this position\n");

    // Where the position has no move, "(none)" is the right answer.
    FakeEngineScript none;
    none.onGo = "echo 'bestmove (none)'";
    const test_support::QorRun mated =
        test_support::Qor({"analyse", "--fen", "7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", "--engine",
                           engines.Write("none", none)});
    EXPECT_EQ(mated.status, 0) << mated.err;
    EXPECT_EQ(mated.out, "bestmove\t(none)\n");
}

// An engine's own child process ends with the analysis: the engine runs in a process group
// of its own, which is ended as a whole.
TEST(QorAnalyse, TheEnginesOwnChildProcessesEndWithTheAnalysis) {
    test_support::FakeEngines engines;
    const std::filesystem::path pidFile = engines.Folder() / "child.pid";
    FakeEngineScript script;
    // The child is started before the best move is sent, so it exists when the analysis ends.
    script.onGo = test_support::StartsAChild(pidFile) +
                  "echo 'info depth 1 score cp 5 pv c3b3'; echo 'bestmove c3b3'";
    const test_support::QorRun run = test_support::Qor(
        {"analyse", "--fen", kBlackMates, "--engine", engines.Write("parent", script)});
    EXPECT_EQ(run.status, 0) << run.err;
    const pid_t child = test_support::NotedChild(pidFile);
    ASSERT_GT(child, 0) << "the engine did not start its child";
    EXPECT_FALSE(test_support::OutlivesItsEngine(child));
}

}  // namespace
}  // namespace qor
