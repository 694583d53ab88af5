// The opening tree over a large reference collection, in the process: the tree of an early
// position with the index's pages warm, the same with a filter by player, and the game
// list's first 100 rows; and cold: the index opened afresh after its files' pages were dropped
// from the page cache (theirs only), so that the query reads from the disk. The collection is one
// built beforehand (bench/reference_vs_scid.sh builds the generated million): QOR_REFERENCE_INDEX
// names its index folder; without it the benchmarks say so and skip.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "reference/reference_index.h"

namespace qor {
namespace {

struct OpenIndex {
    std::unique_ptr<reference::ReferenceIndex> index;
    std::string error;
};

const OpenIndex& Index() {
    static const OpenIndex open = [] {
        OpenIndex result;
        const char* folder = std::getenv("QOR_REFERENCE_INDEX");
        if (folder == nullptr) {
            result.error = "QOR_REFERENCE_INDEX names no index folder";
            return result;
        }
        reference::OpenAnswer answer = reference::ReferenceIndex::Open(folder);
        if (!answer.index) {
            result.error = "cannot open " + std::string(folder) + ": " + answer.check.reason;
            return result;
        }
        result.index = std::move(answer.index);
        return result;
    }();
    return open;
}

// The early positions the benchmarks ask about, by their moves.
const char* const kLines[] = {"", "e4", "e4 e5", "d4 Nf6 c4", "e4 c5 Nf3"};

void BM_ReferenceTree(benchmark::State& state) {
    const OpenIndex& open = Index();
    if (!open.index) {
        state.SkipWithError(open.error.c_str());
        return;
    }
    const Position position =
        reference::PositionFromText(kLines[static_cast<std::size_t>(state.range(0))]).position;
    std::int64_t games = 0;
    for (auto _ : state) {
        const reference::TreeAnswer answer = open.index->Tree(position);
        games = answer.total.games;
        benchmark::DoNotOptimize(answer);
    }
    state.counters["games"] = static_cast<double>(games);
    state.SetLabel(kLines[static_cast<std::size_t>(state.range(0))]);
}
BENCHMARK(BM_ReferenceTree)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// Drops the pages of the index's files from the page cache.
void DropFromCache(const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const int file = open(entry.path().c_str(), O_RDONLY);
        if (file < 0) continue;
        posix_fadvise(file, 0, 0, POSIX_FADV_DONTNEED);
        close(file);
    }
}

void BM_ReferenceTreeCold(benchmark::State& state) {
    const char* folder = std::getenv("QOR_REFERENCE_INDEX");
    if (folder == nullptr) {
        state.SkipWithError("QOR_REFERENCE_INDEX names no index folder");
        return;
    }
    const Position position =
        reference::PositionFromText(kLines[static_cast<std::size_t>(state.range(0))]).position;
    for (auto _ : state) {
        state.PauseTiming();
        DropFromCache(folder);
        state.ResumeTiming();
        const reference::OpenAnswer open = reference::ReferenceIndex::Open(folder);
        if (!open.index) {
            state.SkipWithError("the index does not open");
            return;
        }
        benchmark::DoNotOptimize(open.index->Tree(position));
    }
    state.SetLabel(kLines[static_cast<std::size_t>(state.range(0))]);
}
BENCHMARK(BM_ReferenceTreeCold)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ReferenceTreeOfOnePlayer(benchmark::State& state) {
    const OpenIndex& open = Index();
    if (!open.index) {
        state.SkipWithError(open.error.c_str());
        return;
    }
    const Position position = reference::PositionFromText("e4 e5").position;
    reference::GameFilter filter;
    filter.player = "Olsen, O.";
    filter.colour = reference::PlayerColour::Black;
    for (auto _ : state)
        benchmark::DoNotOptimize(open.index->Tree(position, filter));
}
BENCHMARK(BM_ReferenceTreeOfOnePlayer)->Unit(benchmark::kMillisecond);

void BM_ReferenceGameList(benchmark::State& state) {
    const OpenIndex& open = Index();
    if (!open.index) {
        state.SkipWithError(open.error.c_str());
        return;
    }
    const Position position = reference::PositionFromText("e4 c5 Nf3").position;
    for (auto _ : state)
        benchmark::DoNotOptimize(open.index->Games(position, {}, 100));
}
BENCHMARK(BM_ReferenceGameList)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qor
