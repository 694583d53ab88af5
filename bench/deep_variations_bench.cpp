// The writers over a tree whose variations nest deep (10,000 to 70,000 levels): the PGN with
// variations, the variation listing as text and as HTML. Each should take time in
// proportion to the depth.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "interchange/game_text.h"
#include "storage/game_file.h"
#include "tests/support/deep_game_file.h"
#include "tests/support/scratch_session.h"

namespace qor {
namespace {

// Loads the deep game of the given depth from a file of its own.
void LoadDeepGame(test_support::ScratchSession& game, int depth) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("qor-deep-bench-" + std::to_string(depth) + ".qor");
    std::filesystem::remove(file);
    {
        FILE* out = std::fopen(file.c_str(), "wb");
        const std::string text = DeepGameFile(depth);
        std::fwrite(text.data(), 1, text.size(), out);
        std::fclose(out);
    }
    game.session.app.gameFileName = file.string();
    if (!LoadGame(game.session, false)) std::abort();
    std::filesystem::remove(file);
}

enum Writer { kPgn = 0, kText = 1, kHtml = 2 };

void BM_DeepVariations(benchmark::State& state) {
    test_support::ScratchSession game;
    LoadDeepGame(game, static_cast<int>(state.range(1)));
    TextOptions options;
    options.pgn = state.range(0) == kPgn;
    options.variations = true;
    std::size_t bytes = 0;
    for (auto _ : state) {
        GameText text = GameTextOf(game.session);
        const std::string written =
            state.range(0) == kPgn
                ? RenderGameText(text, TextStyle::Newlines, options)
                : RenderMovesWithVariations(text, options, {}, state.range(0) == kHtml);
        bytes = written.size();
        benchmark::DoNotOptimize(written.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_DeepVariations)
    ->ArgNames({"writer", "depth"})
    ->ArgsProduct({{kPgn, kText, kHtml}, {10000, 40000, 70000}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qor
