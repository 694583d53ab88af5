// The UCI client against engines that break the rules: every fault ends in a message (or in
// a line cut before its first illegal move), never in a hang or a crash.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/position_codes.h"
#include "engine/analysis_run.h"
#include "engine/engine_path.h"
#include "support/fake_engine.h"

namespace qor::engine {
namespace {

using test_support::FakeEngines;
using test_support::FakeEngineScript;

// Runs the client against engines whose replies are shell fragments. Some tests go through
// RunAnalysis, which carries one search to its end and returns a report. The others hold a
// UciClient and must call Pump themselves, since its lines and state changes are awaited there:
// Launch, Analyse, Pump until a line appears, then Stop or Quit. Each of their waiting loops has a
// deadline of five seconds, so an answer that never comes fails an expectation instead of looping
// for ever.
constexpr const char* kStartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// The FEN and the Position must describe the same board, because one is text and the other is the
// form our own rules work on.
GamePath StartPath() {
    return GamePath{kStartFen, {}, InitialPosition()};
}

// Short timeouts: a silent engine is given up after 300 ms.
AnalysisRun QuickRun(const std::string& engine) {
    AnalysisRun run;
    run.enginePath = engine;
    // The first value is startMs, long enough for a shell to start; the short ones keep the tests
    // of silent engines quick.
    run.timeouts = {2000, 300, 300};
    run.limit = {SearchLimit::Kind::Depth, 5};
    // Three lines are asked for, so "multipv 3" is within range and "multipv 9" is not.
    run.options.lines = 3;
    return run;
}

// Calling front() on an empty line would be undefined, so this relies on the report leaving out a
// line whose very first move is illegal.
std::vector<std::string> FirstMoves(const AnalysisReport& report) {
    std::vector<std::string> moves;
    for (const AnalysisLine& line : report.lines)
        moves.push_back(SanText(line.moves.moves.front()));
    return moves;
}

class EngineClientTest : public ::testing::Test {
  protected:
    FakeEngines engines;
};

TEST_F(EngineClientTest, EnginesThatFailGiveAMessage) {
    struct Row {
        const char* name;
        FakeEngineScript script;
        std::string message;
        int startMs = 2000;
    };
    // The shell's ":" does nothing and prints nothing, which makes a silent engine. "kill -9 $$"
    // makes the shell kill itself, so there is a signal to report and no exit code.
    const Row rows[] = {
        {"silent-uci",
         {.onGo = "", .onUci = ":"},
         "The engine did not answer \"uci\" within 300 ms",
         300},
        {"silent-isready",
         {.onGo = "", .onIsReady = ":"},
         "The engine did not answer \"isready\" within 300 ms"},
        {"ends-mid-search",
         {.onGo = "echo 'info depth 1 score cp 5 pv e2e4'; exit 3"},
         "The engine has ended (exit code 3)"},
        {"killed-mid-search", {.onGo = "kill -9 $$"}, "The engine has ended (killed by signal 9)"},
        {"ends-at-uci", {.onGo = "", .onUci = "exit 0"}, "The engine has ended (exit code 0)"},
    };
    for (const Row& row : rows) {
        AnalysisRun run = QuickRun(engines.Write(row.name, row.script));
        // Only the "uci" row shortens this. The "isready" row keeps 2000 and still expects 300 ms
        // in its message, so the two waits are timed separately.
        run.timeouts.startMs = row.startMs;
        const AnalysisReport report = RunAnalysis(run, StartPath());
        EXPECT_EQ(report.failure, row.message) << row.name;
        // One of these engines sends a legal line before it exits with code 3; a failed report is
        // still expected to carry no lines.
        EXPECT_TRUE(report.lines.empty()) << row.name;
    }
}

TEST_F(EngineClientTest, MissingEngineIsNamed) {
    const std::string missing = (engines.Folder() / "no-such-engine").string();
    const AnalysisReport report = RunAnalysis(QuickRun(missing), StartPath());
    EXPECT_EQ(report.failure,
              "The engine could not be started: " + missing + ": No such file or directory");
    // A path chosen by the user is kept, so that the failure names it.
    EXPECT_EQ(FindEnginePath(missing), missing);
}

TEST_F(EngineClientTest, TheEngineChosenComesFirstThenTheEnvironment) {
    const std::string fake = engines.Write("env-engine", {});
    const char* before = std::getenv("QOR_ENGINE");
    // Copied before setenv, which may invalidate the pointer getenv returned. Afterwards that
    // pointer is only compared with null.
    const std::string kept = before != nullptr ? before : "";
    ::setenv("QOR_ENGINE", fake.c_str(), 1);
    EXPECT_EQ(FindEnginePath(""), fake);
    // QOR_ENGINE is still set here, so this shows that an explicit path wins over it.
    EXPECT_EQ(FindEnginePath("/bin/sh"), "/bin/sh");
    // A bare name is looked up on PATH.
    EXPECT_TRUE(FindEnginePath("sh").ends_with("/sh")) << FindEnginePath("sh");
    EXPECT_EQ(FindEnginePath("no-such-engine-anywhere"), "no-such-engine-anywhere");
    // The environment belongs to the whole process, so later tests would see the fake engine. A
    // variable that was unset is removed again, not left empty.
    if (before != nullptr) {
        ::setenv("QOR_ENGINE", kept.c_str(), 1);
    } else {
        ::unsetenv("QOR_ENGINE");
    }
}

TEST_F(EngineClientTest, MalformedTruncatedAndOutOfOrderLinesArePassedOver) {
    FakeEngineScript script;
    // Lines out of their turn before "uciok", then the usual answers.
    script.onUci =
        "echo 'bestmove a2a3'; echo 'info depth 30 score cp 900 pv h2h4'; echo readyok;"
        " echo 'id name Fake'; echo 'option name MultiPV type spin default 1 min 1 max 3';"
        " echo uciok; echo uciok";
    script.onGo =
        "echo 'info depth'; echo 'info score cp'; echo 'info depth 3 score cp 15 pv';"
        " echo 'info depth x score mate pv e2e4'; echo 'garbage ###'; echo '';"
        " echo 'info depth 4 seldepth 6 multipv 1 score cp 20 nodes 100 pv e2e4 e7e'; echo "
        "'info depth 4 multipv 9 score cp 50 pv d2d4'; printf 'info depth 4 multipv 2 score cp "
        "10 pv g1f3'; echo; echo 'bestmove e2e4'; echo 'bestmove d2d4'";
    const AnalysisReport report = RunAnalysis(QuickRun(engines.Write("odd", script)), StartPath());
    ASSERT_EQ(report.failure, "");
    EXPECT_EQ(report.engineName, "Fake");
    // MultiPV 9 was never asked for; the truncated pv keeps its whole moves.
    EXPECT_EQ(FirstMoves(report), (std::vector<std::string>{"e4", "Nf3"}));
    EXPECT_EQ(report.lines[0].moves.moves.size(), 1u);
    EXPECT_EQ(report.lines[0].depth, 4);
    ASSERT_TRUE(report.bestMove);
    EXPECT_EQ(SanText(*report.bestMove), "e4");
}

TEST_F(EngineClientTest, HugeLinesAreCut) {
    FakeEngineScript script;
    // The 40000 repeats of four moves are joined into one line of about 800,000 characters. The
    // knights keep going out and home, so every move is legal and only the length limit can
    // shorten the line. The 300,000 characters after it test that the reader still finds the start
    // of "bestmove".
    script.onGo =
        "printf 'info depth 9 score cp 1 pv g1f3 g8f6 '; yes 'f3g1 f6g8 g1f3 g8f6' | head -n 40000 "
        "| tr '\\n' ' '; echo; printf 'info string '; head -c 300000 /dev/zero | tr '\\0' 'x'; "
        "echo;"
        " echo 'bestmove g1f3'";
    const AnalysisReport report = RunAnalysis(QuickRun(engines.Write("huge", script)), StartPath());
    ASSERT_EQ(report.failure, "");
    ASSERT_EQ(report.lines.size(), 1u);
    EXPECT_EQ(report.lines[0].moves.moves.size(), kMaxPvMoves);
    ASSERT_TRUE(report.bestMove);
    EXPECT_EQ(SanText(*report.bestMove), "Nf3");
}

TEST_F(EngineClientTest, IllegalMovesEndTheirLines) {
    FakeEngineScript script;
    script.onGo =
        "echo 'info depth 6 multipv 1 score cp 30 pv e2e5 e7e5';"
        " echo 'info depth 6 multipv 2 score cp 10 pv g1f3 g1f3 e7e5';"
        " echo 'info depth 6 multipv 3 score cp 5 pv e1e2'; echo 'bestmove e1e8'";
    const AnalysisReport report =
        RunAnalysis(QuickRun(engines.Write("illegal", script)), StartPath());
    ASSERT_EQ(report.failure, "");
    EXPECT_EQ(FirstMoves(report), (std::vector<std::string>{"Nf3"}));
    EXPECT_EQ(report.lines[0].moves.moves.size(), 1u);
    // Each line gives its first refused move and nothing after it. In the second line g1f3 is
    // White's move on Black's turn, so one move stays and e7e5 is never reached. The refused best
    // move e1e8 is not listed.
    EXPECT_EQ(report.illegalMoves, (std::vector<std::string>{"e2e5", "g1f3", "e1e2"}));
    // The engine did answer, so best is set, but e1e8 is illegal here and leaves bestMove empty.
    ASSERT_TRUE(report.best);
    EXPECT_FALSE(report.bestMove);
}

// The engine's moves are those of the position it was told: after "stop" it still sends a
// line of the old search, which must not be shown for the new one.
TEST_F(EngineClientTest, ANewPositionWaitsForTheOldSearchToStop) {
    FakeEngineScript script;
    // No "bestmove" is sent, so the search stays open until "stop". The pattern picks the reply by
    // whether the position sent contains e2e4.
    script.onGo =
        "case \"$position\" in *e2e4*) echo 'info depth 2 score cp -30 pv e7e5 g1f3' ;;"
        " *) echo 'info depth 2 score cp 30 pv e2e4' ;; esac";
    // The late line is deeper than the new search's depth 2, so a client that preferred depth
    // alone would show the wrong one.
    script.onStop = "echo 'info depth 3 score cp 35 pv d2d4 d7d5'; echo 'bestmove d2d4'";
    UciClient client;
    ASSERT_TRUE(client.Launch(engines.Write("late", script), {}, {2000, 300, 300}));
    client.Analyse({kStartFen, {}, {}});
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Leaving on Failed ends the wait early, and the assertions after it can then print the
    // failure.
    auto pumpUntil = [&](auto done) {
        while (!done() && client.CurrentState() != UciClient::State::Failed &&
               std::chrono::steady_clock::now() < until)
            client.Pump(20);
    };
    pumpUntil([&] { return !client.Lines().empty(); });
    ASSERT_EQ(client.Lines().size(), 1u) << client.Failure();
    EXPECT_EQ(client.Lines()[0].pv, (std::vector<std::string>{"e2e4"}));

    // Called while the first search is running, without a Stop: the client has to end the old
    // search itself before it starts this one.
    client.Analyse({kStartFen, {"e2e4"}, {}});
    // Having lines is not enough, as they could belong to the old search while it is stopping; the
    // state must be Searching again too.
    pumpUntil([&] {
        return client.CurrentState() == UciClient::State::Searching && !client.Lines().empty();
    });
    ASSERT_EQ(client.Analysed().moves, (std::vector<std::string>{"e2e4"})) << client.Failure();
    ASSERT_EQ(client.Lines().size(), 1u);
    EXPECT_EQ(client.Lines()[0].pv, (std::vector<std::string>{"e7e5", "g1f3"}));

    // Stopping waits for the best move; quitting ends the engine all the same.
    client.Stop();
    EXPECT_EQ(client.CurrentState(), UciClient::State::Stopping);
    client.Quit();
    EXPECT_EQ(client.CurrentState(), UciClient::State::Closed);
}

// What the engine is told and what it counts: a depth below 1 is asked as depth 1, the
// nodes it reports are kept, and a search still running is stopped before the quit.
TEST_F(EngineClientTest, TheEngineIsToldWhatItNeedsAndItsCountsAreKept) {
    const std::filesystem::path log = engines.Folder() / "commands.log";
    FakeEngineScript script;
    // Appending with ">>" keeps the commands in the order they arrived.
    script.onGo = "echo \"go $rest\" >> '" + log.string() +
                  "'; echo 'info depth 1 nodes 1234 nps 99 score cp 1 pv e2e4'";
    script.onStop = "echo stop >> '" + log.string() + "'; echo bestmove e2e4";
    UciClient client;
    ASSERT_TRUE(client.Launch(engines.Write("recording", script), {}, {2000, 300, 300}));
    client.Analyse({kStartFen, {}, {SearchLimit::Kind::Depth, 0}});
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (client.Lines().empty() && std::chrono::steady_clock::now() < until)
        client.Pump(20);
    ASSERT_FALSE(client.Lines().empty()) << client.Failure();
    EXPECT_EQ(client.Nodes(), 1234u);
    EXPECT_EQ(client.NodesPerSecond(), 99u);
    // The log is read straight after this, so Quit must not return before the engine has handled
    // "stop", or the second line could be missing.
    client.Quit();
    std::ifstream in(log);
    std::stringstream commands;
    commands << in.rdbuf();
    EXPECT_EQ(commands.str(), "go depth 1\nstop\n");
}

TEST_F(EngineClientTest, AnEngineThatDoesNotStopIsGivenUp) {
    FakeEngineScript script;
    script.onGo = "echo 'info depth 1 score cp 1 pv e2e4'";
    // An empty reply means "bestmove" never comes.
    script.onStop = "";
    UciClient client;
    ASSERT_TRUE(client.Launch(engines.Write("stubborn", script), {}, {2000, 300, 300}));
    client.Analyse({kStartFen, {}, {}});
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Waits for a line first, so that the stop meets a search that is really running.
    while (client.Lines().empty() && std::chrono::steady_clock::now() < until)
        client.Pump(20);
    client.Stop();
    // The timeout is noticed while pumping; five seconds leave ample room for the 300 ms.
    while (client.CurrentState() == UciClient::State::Stopping &&
           std::chrono::steady_clock::now() < until)
        client.Pump(50);
    EXPECT_EQ(client.CurrentState(), UciClient::State::Failed);
    EXPECT_EQ(client.Failure(), "The engine did not answer \"stop\" within 300 ms");
}

// An engine that floods its output and never reads "stop" again: every read comes back, and
// the stop is given up after its time.
TEST_F(EngineClientTest, AFloodingEngineIsGivenUpAfterItsTime) {
    FakeEngineScript script;
    // "yes" never ends, so the shell does not get as far as reading its next command.
    script.onGo = "echo 'info depth 1 score cp 1 pv e2e4'; yes 'info depth 1 nodes 1 string spam'";
    UciClient client;
    ASSERT_TRUE(client.Launch(engines.Write("flood", script), {}, {2000, 300, 300}));
    client.Analyse({kStartFen, {}, {}});
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (client.Lines().empty() && std::chrono::steady_clock::now() < until)
        client.Pump(20);
    ASSERT_EQ(client.Lines().size(), 1u) << client.Failure();
    client.Stop();
    // Output is always ready here, so a time limit checked only when nothing arrives would never
    // be reached. Pump(0) is called in a tight loop to test that.
    while (client.CurrentState() == UciClient::State::Stopping &&
           std::chrono::steady_clock::now() < until)
        client.Pump(0);
    EXPECT_EQ(client.Failure(), "The engine did not answer \"stop\" within 300 ms");
}

}  // namespace
}  // namespace qor::engine
