// Games awaiting a move over 10,000 game files of 40 to 100 plies with variations, every
// tenth compressed: the report as Info > Awaiting my move and qor awaiting run it, and, as
// anchors, the header-only results report and the full reader on the same files. Items per
// second are game files per second.
//
// The folder is made once per run in the temporary folder, or kept in QOR_AWAITING_FOLDER
// when that is set, so that repeated runs skip writing it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "bench/generated_folder.h"
#include "core/refresh.h"
#include "game/game_tree.h"
#include "platform/headless_platform.h"
#include "reports/awaiting_moves.h"
#include "reports/my_results.h"
#include "storage/compress_text.h"
#include "storage/game_file.h"
#include "storage/scan_game_files.h"
#include "storage/text_file.h"

namespace qor {
namespace {

constexpr int kGames = 10'000;
constexpr int kPerFolder = 500;

void WriteCollection(const std::filesystem::path& folder) {
    HeadlessPlatform platform;
    Session session(platform);
    session.app.refreshSuspended = true;
    session.app.importRunning = true;
    std::mt19937 random(11);
    for (int g = 0; g < kGames; ++g) {
        NewGame(session, false);
        RebuildLegalMoves(session);
        const int plies = 40 + static_cast<int>(random() % 61);
        for (int p = 0; p < plies && !session.app.legalMoves.longList.empty(); ++p) {
            const auto& list = session.app.legalMoves.longList;
            AddOrFollowMove(session, list[random() % list.size()]);
            MoveNode* node = session.app.currentNode;
            node->Received = "2024.03.12";
            node->Sent = "14 Mar 2024";
            node->DaysTaken = static_cast<std::int16_t>(random() % 7);
            if (random() % 8 == 0) node->Comment = "Threatens to win the exchange on e5";
            RebuildLegalMoves(session);
        }
        // A few analysis variations off the game line.
        MoveNode* last = session.app.currentNode;
        for (int v = 0; v < 3; ++v) {
            MoveNode* from = last;
            for (int up = static_cast<int>(random() % 20); up > 0 && from->Parent != nullptr; --up)
                from = from->Parent;
            GoToNode(session, *from, false);
            for (int p = 0; p < 6 && !session.app.legalMoves.longList.empty(); ++p) {
                const auto& list = session.app.legalMoves.longList;
                AddOrFollowMove(session, list[random() % list.size()]);
                RebuildLegalMoves(session);
            }
        }
        session.header.White = g % 2 == 0 ? "Me" : "Jones, Ann";
        session.header.Black = g % 2 == 0 ? "Petrov, Ivan" : "Me";
        session.header.Tournament = "ICCF Email Cup " + std::to_string(2000 + g % 25);
        session.header.Result = random() % 4 == 0 ? GameResult::Draw : GameResult::Unknown;
        session.header.IPlayed = g % 2 == 0 ? PlayedAs::White : PlayedAs::Black;
        const std::filesystem::path sub = folder / ("f" + std::to_string(g / kPerFolder));
        std::filesystem::create_directories(sub);
        const std::filesystem::path file = sub / ("g" + std::to_string(g) + ".qor");
        WriteGame(session, file.string());
        if (g % 10 == 0) {
            const CompressedText packed = CompressGameText(*ReadWholeFile(file));
            ReplaceFileContents(file, packed.text);
        }
    }
}

const std::filesystem::path& Collection() {
    static const std::filesystem::path folder =
        bench::GeneratedFolder("QOR_AWAITING_FOLDER", "qor-awaiting-bench", WriteCollection);
    return folder;
}

void BM_GamesAwaiting(benchmark::State& state) {
    const auto& folder = Collection();
    HeadlessPlatform platform;
    platform.clock.date = {2024, 4, 1};
    std::size_t rows = 0;
    for (auto _ : state) {
        const AwaitingReport report = GamesAwaiting(folder, platform);
        rows = report.myMove.size() + report.theirMove.size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.SetItemsProcessed(state.iterations() * kGames);
}
BENCHMARK(BM_GamesAwaiting)->Unit(benchmark::kMillisecond);

// Anchor: the results report reads the header line of the same files and nothing more.
void BM_AwaitingAnchorHeaderOnly(benchmark::State& state) {
    const auto& folder = Collection();
    for (auto _ : state)
        benchmark::DoNotOptimize(MyResults(folder));
    state.SetItemsProcessed(state.iterations() * kGames);
}
BENCHMARK(BM_AwaitingAnchorHeaderOnly)->Unit(benchmark::kMillisecond);

// Anchor: the full reader on one folder of 500 of them, as opening each game does (tree
// built, every move checked, the board at the last game move).
void BM_AwaitingAnchorFullLoad(benchmark::State& state) {
    const std::filesystem::path folder = Collection() / "f0";
    HeadlessPlatform platform;
    Session session(platform);
    for (auto _ : state) {
        ForEachGameFile(folder, [&](const std::filesystem::path& file) {
            session.app.gameFileName = file.string();
            benchmark::DoNotOptimize(LoadGame(session, false));
        });
    }
    state.SetItemsProcessed(state.iterations() * kPerFolder);
}
BENCHMARK(BM_AwaitingAnchorFullLoad)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qor
