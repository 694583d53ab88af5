// The collection reports over 10,000 game files: results, summary and ages read each file's
// header line, the text search reads every line. Items per second are game files per second.
//
// The folder is made once per run in the temporary folder, or kept in QOR_REPORTS_FOLDER when
// that is set (bench/search_vs_grep.sh uses it to time grep on the same files).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "bench/generated_folder.h"
#include "core/refresh.h"
#include "game/game_tree.h"
#include "platform/headless_platform.h"
#include "reports/game_ages.h"
#include "reports/games_summary.h"
#include "reports/my_results.h"
#include "reports/text_search.h"
#include "storage/game_file.h"

namespace qor {
namespace {

constexpr int kGames = 10'000;
constexpr int kPerFolder = 500;

const char* const kNames[] = {"Smith, John",
                              "M\xfcller, Karl",
                              "Jones, Ann",
                              "Petrov, Ivan",
                              "Garc\xed"
                              "a, Luis",
                              "Brown, Mary",
                              "Nakamura, H",
                              "Dubois, Marc"};

// Random legal games of 40 to 100 plies with correspondence dates, days and some comments.
void WriteCollection(const std::filesystem::path& folder) {
    HeadlessPlatform platform;
    Session session(platform);
    session.app.refreshSuspended = true;
    session.app.importRunning = true;
    std::mt19937 random(7);
    for (int g = 0; g < kGames; ++g) {
        NewGame(session, false);
        RebuildLegalMoves(session);
        const int plies = 40 + static_cast<int>(random() % 61);
        for (int p = 0; p < plies && !session.app.legalMoves.longList.empty(); ++p) {
            const auto& list = session.app.legalMoves.longList;
            AddOrFollowMove(session, list[random() % list.size()]);
            MoveNode* node = session.app.currentNode;
            node->Received = "12 Mar 2024";
            node->Sent = "14 Mar 2024";
            node->DaysTaken = static_cast<std::int16_t>(random() % 7);
            if (random() % 8 == 0) node->Comment = "Threatens to win the exchange on e5";
            RebuildLegalMoves(session);
        }
        session.header.White = kNames[random() % 8];
        session.header.Black = kNames[random() % 8];
        session.header.Tournament = "ICCF Email Cup " + std::to_string(2000 + g % 25);
        session.header.MyRef = "EM/" + std::to_string(g);
        session.header.Result = static_cast<GameResult>(random() % 4);
        session.header.IPlayed = static_cast<PlayedAs>(random() % 3);
        const std::filesystem::path sub = folder / ("f" + std::to_string(g / kPerFolder));
        std::filesystem::create_directories(sub);
        WriteGame(session, (sub / ("g" + std::to_string(g) + ".qor")).string());
    }
}

const std::filesystem::path& Collection() {
    static const std::filesystem::path folder =
        bench::GeneratedFolder("QOR_REPORTS_FOLDER", "qor-reports-bench", WriteCollection);
    return folder;
}

void BM_MyResults(benchmark::State& state) {
    const auto& folder = Collection();
    for (auto _ : state)
        benchmark::DoNotOptimize(MyResults(folder));
    state.SetItemsProcessed(state.iterations() * kGames);
}
BENCHMARK(BM_MyResults)->Unit(benchmark::kMillisecond);

void BM_GamesSummarySoundsLike(benchmark::State& state) {
    const auto& folder = Collection();
    SummaryOptions options;
    options.findSubstring = true;
    options.text = "Smyth";
    options.soundsLike = true;
    for (auto _ : state)
        benchmark::DoNotOptimize(GamesSummary(folder, options));
    state.SetItemsProcessed(state.iterations() * kGames);
}
BENCHMARK(BM_GamesSummarySoundsLike)->Unit(benchmark::kMillisecond);

void BM_Ages(benchmark::State& state) {
    const auto& folder = Collection();
    HeadlessPlatform platform;
    for (auto _ : state) {
        for (int f = 0; f < kGames / kPerFolder; ++f)
            benchmark::DoNotOptimize(
                BuildAgesTable(folder / ("f" + std::to_string(f)), {2024, 6, 1}, platform));
    }
    state.SetItemsProcessed(state.iterations() * kGames);
}
BENCHMARK(BM_Ages)->Unit(benchmark::kMillisecond);

// A text no file holds, so every line of every file is read, as grep -rl must.
void BM_TextSearchNoHit(benchmark::State& state) {
    const auto& folder = Collection();
    SearchOptions options;
    options.text = "Zugzwang";
    for (auto _ : state)
        benchmark::DoNotOptimize(SearchGameFiles(folder, options));
    state.SetItemsProcessed(state.iterations() * kGames);
}
BENCHMARK(BM_TextSearchNoHit)->Unit(benchmark::kMillisecond);

void BM_TextSearchMatchCase(benchmark::State& state) {
    const auto& folder = Collection();
    SearchOptions options;
    options.text = "Zugzwang";
    options.matchCase = true;
    for (auto _ : state)
        benchmark::DoNotOptimize(SearchGameFiles(folder, options));
    state.SetItemsProcessed(state.iterations() * kGames);
}
BENCHMARK(BM_TextSearchMatchCase)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qor
