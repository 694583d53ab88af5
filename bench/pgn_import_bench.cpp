// Importing the sample games, repeated to 10,000, from one PGN file into a new folder of game
// files, the files written included: games and plies per second, on one core and side by side;
// and the export of that folder into one PGN file.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "interchange/folder_export.h"
#include "interchange/pgn_listing.h"
#include "interchange/range_import.h"
#include "library/eco_classify.h"
#include "library/eco_table.h"
#include "storage/text_file.h"

namespace qor {
namespace {

constexpr std::size_t kGames = 10'000;

// The sample file's games over and over until there are kGames of them; nullopt without it.
const std::optional<PgnFile>& TenThousandGames() {
    static const std::optional<PgnFile> file = []() -> std::optional<PgnFile> {
        const std::optional<std::string> sample = ReadWholeFile(QOR_SAMPLE_GAMES);
        if (!sample) return std::nullopt;
        const std::size_t perCopy = PgnFile(*sample).Games().size();
        if (perCopy == 0) return std::nullopt;
        std::string text;
        for (std::size_t games = 0; games < kGames; games += perCopy)
            text += *sample;
        return PgnFile(text);
    }();
    return file;
}

void ImportTenThousandGames(benchmark::State& state) {
    const std::optional<PgnFile>& file = TenThousandGames();
    if (!file) {
        state.SkipWithError("no sample games at " QOR_SAMPLE_GAMES);
        return;
    }
    const std::filesystem::path base =
        std::filesystem::temp_directory_path() / ("qor-import-bench-" + std::to_string(getpid()));
    long long games = 0;
    long long plies = 0;
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(base);
        std::filesystem::create_directories(base);
        RangeImportRequest request;
        request.folder = base / std::to_string(run++);
        request.from = 1;
        request.to = static_cast<int>(kGames);
        request.threads = static_cast<unsigned>(state.range(0));
        state.ResumeTiming();
        const RangeImportOutcome outcome = ImportRange(*file, request);
        games += outcome.games;
        plies += outcome.plies;
        if (outcome.games != static_cast<int>(kGames)) state.SkipWithError("games were lost");
    }
    std::filesystem::remove_all(base);
    state.counters["games/s"] =
        benchmark::Counter(static_cast<double>(games), benchmark::Counter::kIsRate);
    state.counters["plies/s"] =
        benchmark::Counter(static_cast<double>(plies), benchmark::Counter::kIsRate);
}
BENCHMARK(ImportTenThousandGames)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reading and listing the 10,000 games alone, as qor list does.
void ListTenThousandGames(benchmark::State& state) {
    const std::optional<std::string> sample = ReadWholeFile(QOR_SAMPLE_GAMES);
    if (!sample) {
        state.SkipWithError("no sample games at " QOR_SAMPLE_GAMES);
        return;
    }
    std::string text;
    while (text.size() < 5 * sample->size())
        text += *sample;
    for (auto _ : state) {
        const PgnFile file(text);
        benchmark::DoNotOptimize(file.Games().size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(ListTenThousandGames)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qor

namespace qor {
namespace {

// Exporting the folder of the 10,000 imported games into one PGN file, on one core and side
// by side; the second argument 1 names each game's opening from the shipped ECO table for its
// ECO tag, as qor export does.
void ExportTenThousandGames(benchmark::State& state) {
    const std::optional<PgnFile>& file = TenThousandGames();
    if (!file) {
        state.SkipWithError("no sample games at " QOR_SAMPLE_GAMES);
        return;
    }
    const std::optional<EcoTable> table =
        state.range(1) != 0 ? ReadEcoTable(QOR_SHIPPED_DATA) : std::nullopt;
    if (state.range(1) != 0 && !table) {
        state.SkipWithError("no ECO table at " QOR_SHIPPED_DATA);
        return;
    }
    const std::filesystem::path base =
        std::filesystem::temp_directory_path() / ("qor-export-bench-" + std::to_string(getpid()));
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base);
    RangeImportRequest import;
    import.folder = base / "games";
    import.to = static_cast<int>(kGames);
    import.threads = 8;
    ImportRange(*file, import);
    FolderExportRequest request;
    request.folder = import.folder;
    for (const ExportListItem& item : ExportList(request.folder, false, false))
        request.names.push_back(item.name);
    request.output = base / "out.pgn";
    request.threads = static_cast<unsigned>(state.range(0));
    if (table) {
        request.namer = [&table] { return std::make_unique<EcoLineNamer>(*table); };
    }
    long long games = 0;
    long long plies = 0;
    for (auto _ : state) {
        const FolderExportOutcome outcome = ExportFolderToPgn(request);
        games += outcome.games;
        plies += outcome.plies;
    }
    std::filesystem::remove_all(base);
    state.counters["games/s"] =
        benchmark::Counter(static_cast<double>(games), benchmark::Counter::kIsRate);
    state.counters["plies/s"] =
        benchmark::Counter(static_cast<double>(plies), benchmark::Counter::kIsRate);
}
BENCHMARK(ExportTenThousandGames)
    ->Args({1, 0})
    ->Args({8, 0})
    ->Args({1, 1})
    ->Args({8, 1})
    ->ArgNames({"jobs", "eco"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
}  // namespace qor
