// Reference collections: the index build over a large PGN (games a second, peak memory,
// bytes per stored position), the opening tree of early positions warm and cold (the index's
// pages dropped from the cache first), the tree with a player filter, and the game list's
// first 100 rows.
//
// The PGN is QOR_REFERENCE_PGN when set (the million-game collection of the seeded
// generator, say); otherwise the sample games repeated to 100,000 games in a scratch folder.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "reference/collection.h"
#include "reference/reference_index.h"

namespace qor {
namespace {

namespace fs = std::filesystem;
using namespace reference;

// Never destroyed, so that the clean-up at exit can still name it.
const fs::path& Scratch() {
    static const fs::path* const folder = [] {
        auto* path = new fs::path(fs::temp_directory_path() /
                                  ("qor-reference-bench-" + std::to_string(getpid())));
        fs::create_directories(*path);
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(Scratch(), ignored);
        });
        return path;
    }();
    return *folder;
}

const fs::path& Pgn() {
    static const fs::path pgn = [] {
        if (const char* given = std::getenv("QOR_REFERENCE_PGN")) return fs::path(given);
        std::ifstream in(QOR_SAMPLE_GAMES, std::ios::binary);
        const std::string sample(std::istreambuf_iterator<char>(in), {});
        std::size_t games = 0;
        for (std::size_t at = sample.find("[Event "); at != std::string::npos;
             at = sample.find("[Event ", at + 1))
            ++games;
        const fs::path path = Scratch() / "games.pgn";
        std::ofstream out(path, std::ios::binary);
        for (std::size_t written = 0; games > 0 && written < 100'000; written += games)
            out << sample << "\n";
        return path;
    }();
    return pgn;
}

const fs::path& IndexFolder() {
    static const fs::path folder = Scratch() / "index";
    return folder;
}

// The index of the PGN, built once for the query benchmarks.
ReferenceIndex& Index() {
    static const std::unique_ptr<ReferenceIndex> index = [] {
        BuildRequest request;
        request.pgn = Pgn();
        request.indexFolder = IndexFolder();
        const BuildOutcome built = BuildIndex(request);
        if (!built.outcome.ok) std::abort();
        return std::move(ReferenceIndex::Open(IndexFolder()).index);
    }();
    return *index;
}

void BM_ReferenceBuild(benchmark::State& state) {
    BuildOutcome built;
    for (auto _ : state) {
        BuildRequest request;
        request.pgn = Pgn();
        request.indexFolder = Scratch() / "build";
        request.force = true;
        request.threads = static_cast<unsigned>(state.range(0));
        built = BuildIndex(request);
        if (!built.outcome.ok) state.SkipWithError("the build failed");
    }
    std::uintmax_t indexBytes = 0;
    for (const auto& entry : fs::directory_iterator(Scratch() / "build"))
        indexBytes += entry.file_size();
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["games"] = static_cast<double>(built.games);
    state.counters["games/s"] = benchmark::Counter(
        static_cast<double>(built.games) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
    state.counters["positions"] = static_cast<double>(built.positions);
    state.counters["index B/position"] =
        static_cast<double>(indexBytes) / static_cast<double>(built.positions);
    state.counters["peak RSS MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_ReferenceBuild)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

const char* const kLines[] = {"", "e4", "e4 c5", "d4 Nf6 c4 e6"};

void BM_ReferenceTreeWarm(benchmark::State& state) {
    ReferenceIndex& index = Index();
    const Position position = PositionFromText(kLines[state.range(0)]).position;
    std::int64_t games = 0;
    for (auto _ : state) {
        const TreeAnswer tree = index.Tree(position);
        games = tree.total.games;
        benchmark::DoNotOptimize(tree.rows.data());
    }
    state.SetLabel(kLines[state.range(0)][0] ? kLines[state.range(0)] : "start");
    state.counters["games"] = static_cast<double>(games);
}
BENCHMARK(BM_ReferenceTreeWarm)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// Drops the index files' pages from the cache, so that the next query reads the disk.
void DropCache() {
    for (const auto& entry : fs::directory_iterator(IndexFolder())) {
        const int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

void BM_ReferenceTreeCold(benchmark::State& state) {
    Index();
    const Position position = PositionFromText(kLines[state.range(0)]).position;
    for (auto _ : state) {
        state.PauseTiming();
        DropCache();
        state.ResumeTiming();
        OpenAnswer opened = ReferenceIndex::Open(IndexFolder());
        const TreeAnswer tree = opened.index->Tree(position);
        benchmark::DoNotOptimize(tree.rows.data());
    }
    state.SetLabel(kLines[state.range(0)][0] ? kLines[state.range(0)] : "start");
}
BENCHMARK(BM_ReferenceTreeCold)->DenseRange(0, 3)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_ReferenceTreeOfAPlayer(benchmark::State& state) {
    ReferenceIndex& index = Index();
    const Position position = PositionFromText("e4").position;
    GameFilter filter;
    filter.player = "Olsen, Olga";
    filter.colour = PlayerColour::Black;
    for (auto _ : state) {
        const TreeAnswer tree = index.Tree(position, filter);
        benchmark::DoNotOptimize(tree.rows.data());
    }
}
BENCHMARK(BM_ReferenceTreeOfAPlayer)->Unit(benchmark::kMillisecond);

void BM_ReferenceGameListFirst100(benchmark::State& state) {
    ReferenceIndex& index = Index();
    const Position position = PositionFromText(kLines[state.range(0)]).position;
    for (auto _ : state) {
        const GameListAnswer list = index.Games(position, {}, 100);
        benchmark::DoNotOptimize(list.rows.data());
    }
    state.SetLabel(kLines[state.range(0)][0] ? kLines[state.range(0)] : "start");
}
BENCHMARK(BM_ReferenceGameListFirst100)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qor
