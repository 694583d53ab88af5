// Reading an engine's output: the info lines a search sends many times a second, and the
// check of their pv moves against our rules that every shown line goes through.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/position.h"
#include "engine/analysis_line.h"
#include "engine/uci_info.h"

namespace {

using namespace qor;
using namespace qor::engine;

// A Stockfish 15 line of the Ruy Lopez at depth 24: 20 pv moves.
constexpr const char* kInfoLine =
    "info depth 24 seldepth 33 multipv 1 score cp 31 nodes 4180544 nps 1393514 hashfull 977 "
    "tbhits 0 time 3000 pv e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 b5a4 g8f6 e1g1 f8e7 f1e1 b7b5 a4b3 "
    "d7d6 c2c3 e8g8 h2h3 c6a5 b3c2 c7c5";

void BM_ParseInfoLine(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseInfoLine(kInfoLine));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ParseInfoLine);

// Checking the pv and making its short forms: what the panel does for each line it shows.
void BM_CheckLineOfTwentyMoves(benchmark::State& state) {
    const EngineLine line{1, 24, 33, *ParseInfoLine(kInfoLine)->score,
                          ParseInfoLine(kInfoLine)->pv};
    const Position start = InitialPosition();
    for (auto _ : state)
        benchmark::DoNotOptimize(CheckLine(line, start));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(line.pv.size()));
}
BENCHMARK(BM_CheckLineOfTwentyMoves);

}  // namespace
