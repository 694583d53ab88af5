// The PGN variations: importing a game with a variation (holding another) beside every White
// move, against the same text read with the variations folded into comments, and writing
// the tree back as PGN with its variations.
#include <benchmark/benchmark.h>

#include <string>

#include "interchange/game_text.h"
#include "interchange/pgn_import.h"

namespace qor {
namespace {

// 400 plies of knights going out and back, each White move with the variation
// (N. Nc3 Nc6 (N... Na6) N+1. Nb1 Nb8) beside it.
std::string VariationHeavyGame() {
    static const char* const kGame[4] = {"Nf3", "Nf6", "Ng1", "Ng8"};
    std::string text = "[Event \"Knights\"]\n\n";
    for (int ply = 0; ply < 400; ++ply) {
        const int number = ply / 2 + 1;
        if (ply % 2 == 0) text += std::to_string(number) + ". ";
        text += kGame[ply % 4];
        text += ' ';
        if (ply % 2 == 0) {
            text += "(" + std::to_string(number) + ". Nc3 Nc6 (" + std::to_string(number) +
                    "... Na6) " + std::to_string(number + 1) + ". Nb1 Nb8) ";
            text += std::to_string(number) + "... ";
        }
        if (ply % 10 == 9) text += "\n";
    }
    return text + "*\n";
}

void BM_ImportVariations(benchmark::State& state) {
    const std::string text = VariationHeavyGame();
    ImportOptions options;
    options.variations = state.range(0) != 0;
    int nodes = 0;
    for (auto _ : state) {
        const ImportOutcome outcome = ImportMoveText(text, options);
        nodes = outcome.game->session.tree.NodeCount;
        benchmark::DoNotOptimize(nodes);
    }
    state.counters["nodes"] = nodes;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ImportVariations)
    ->ArgName("variations")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

void BM_PgnWithVariations(benchmark::State& state) {
    ImportOptions import;
    import.variations = true;
    const ImportOutcome outcome = ImportMoveText(VariationHeavyGame(), import);
    const Session& session = outcome.game->session;
    TextOptions options;
    options.pgn = true;
    options.variations = true;
    options.comments = true;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = RenderGameText(GameTextOf(session), TextStyle::Newlines, options);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_PgnWithVariations)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qor
