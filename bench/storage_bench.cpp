// Saving and loading a 100,000-node game (a long game line with deep analysis): node lines
// per second, reported as items per second.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/refresh.h"
#include "game/game_tree.h"
#include "platform/headless_platform.h"
#include "storage/compress_text.h"
#include "storage/game_file.h"

namespace qor {
namespace {

constexpr int kNodes = 100'000;
constexpr int kGameLinePlies = 300;

std::filesystem::path BenchFile(std::string_view name) {
    return std::filesystem::temp_directory_path() /
           ("qor-storage-bench-" + std::to_string(getpid()) + "-" + std::string(name));
}

// Plays a random legal move from the current position; false when there is none.
bool PlayRandom(Session& session, std::mt19937& random) {
    const auto& list = session.app.legalMoves.longList;
    if (list.empty()) return false;
    AddOrFollowMove(session, list[random() % list.size()]);
    RebuildLegalMoves(session);
    return true;
}

// A game line of kGameLinePlies random moves, then analysis lines of up to 60 moves from
// random game positions until the tree holds kNodes nodes; some moves carry a comment,
// dates and days, as correspondence games do.
void BuildBigGame(Session& session) {
    std::mt19937 random(2024);
    session.app.refreshSuspended = true;
    session.app.importRunning = true;
    NewGame(session, false);
    RebuildLegalMoves(session);
    std::vector<MoveNode*> gameLine{session.app.rootNode};
    while (static_cast<int>(gameLine.size()) <= kGameLinePlies && PlayRandom(session, random))
        gameLine.push_back(session.app.currentNode);
    for (std::size_t i = 1; i < gameLine.size(); ++i) {
        MoveNode* node = gameLine[i];
        node->Received = "12 Mar 1999";
        node->Sent = "14 Mar 1999";
        node->DaysTaken = static_cast<std::int16_t>(i % 5);
        if (i % 3 == 0) node->Comment = "Threatens to win the exchange on e5";
    }
    while (session.tree.NodeCount < kNodes) {
        GoToNode(session, *gameLine[random() % gameLine.size()], false);
        const int length = 10 + static_cast<int>(random() % 50);
        for (int ply = 0; ply < length && session.tree.NodeCount < kNodes; ++ply) {
            if (!PlayRandom(session, random)) break;
            if (ply % 7 == 0) session.app.currentNode->Comment = "Unclear";
        }
    }
    session.app.refreshSuspended = false;
    session.app.importRunning = false;
}

struct BigGame {
    BigGame() : session(platform) {
        BuildBigGame(session);
        file = BenchFile("big.qor");
        WriteGame(session, file.string());
    }
    ~BigGame() { std::filesystem::remove(file); }
    HeadlessPlatform platform;
    Session session;
    std::filesystem::path file;
};

BigGame& TheGame() {
    static BigGame game;
    return game;
}

void BM_SaveGame100k(benchmark::State& state) {
    BigGame& game = TheGame();
    const std::string name = BenchFile("saved.qor").string();
    for (auto _ : state) {
        if (!WriteGame(game.session, name)) state.SkipWithError("save failed");
    }
    state.SetItemsProcessed(state.iterations() * game.session.tree.NodeCount);
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(name));
    std::filesystem::remove(name);
}
BENCHMARK(BM_SaveGame100k)->Unit(benchmark::kMillisecond);

void BM_FormatGame100k(benchmark::State& state) {
    BigGame& game = TheGame();
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatGame(game.session));
    state.SetItemsProcessed(state.iterations() * game.session.tree.NodeCount);
}
BENCHMARK(BM_FormatGame100k)->Unit(benchmark::kMillisecond);

// As File > Open loads it: the tree, its checks, and the board moved to the last game move.
void BM_LoadGame100k(benchmark::State& state) {
    BigGame& game = TheGame();
    HeadlessPlatform platform;
    Session session(platform);
    for (auto _ : state) {
        session.app.gameFileName = game.file.string();
        if (!LoadGame(session, true)) state.SkipWithError("load failed");
    }
    state.SetItemsProcessed(state.iterations() * session.tree.NodeCount);
}
BENCHMARK(BM_LoadGame100k)->Unit(benchmark::kMillisecond);

// As the library builder and the reports load it: the board stays at the root.
void BM_LoadGame100kBulk(benchmark::State& state) {
    BigGame& game = TheGame();
    HeadlessPlatform platform;
    Session session(platform);
    session.app.refreshSuspended = true;
    for (auto _ : state) {
        session.app.gameFileName = game.file.string();
        if (!LoadGame(session, false)) state.SkipWithError("load failed");
    }
    state.SetItemsProcessed(state.iterations() * session.tree.NodeCount);
}
BENCHMARK(BM_LoadGame100kBulk)->Unit(benchmark::kMillisecond);

// The same game compressed by the directory compressor: every node line is expanded first.
void BM_LoadGame100kCompressed(benchmark::State& state) {
    BigGame& game = TheGame();
    const CompressedText compressed = CompressGameText(FormatGame(game.session));
    if (compressed.outcome != CompressOutcome::Compressed) {
        state.SkipWithError("not compressed");
        return;
    }
    const std::filesystem::path file = BenchFile("compressed.qor");
    {
        std::FILE* out = std::fopen(file.c_str(), "wb");
        std::fwrite(compressed.text.data(), 1, compressed.text.size(), out);
        std::fclose(out);
    }
    HeadlessPlatform platform;
    Session session(platform);
    for (auto _ : state) {
        session.app.gameFileName = file.string();
        if (!LoadGame(session, true)) state.SkipWithError("load failed");
    }
    state.SetItemsProcessed(state.iterations() * session.tree.NodeCount);
    state.counters["bytes"] = static_cast<double>(compressed.text.size());
    std::filesystem::remove(file);
}
BENCHMARK(BM_LoadGame100kCompressed)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qor
