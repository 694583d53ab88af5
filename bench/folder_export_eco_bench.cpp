// The folder export of the 2,000 sample games with and without their ECO codes: the cost of
// the classification against the shipped table, read once per export as the window and qor
// do. Games per second for each.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "interchange/folder_export.h"
#include "interchange/pgn_listing.h"
#include "interchange/range_import.h"
#include "library/eco_classify.h"
#include "library/eco_table.h"
#include "storage/text_file.h"

namespace qor {
namespace {

// The sample games imported once into a folder that lives as long as the process.
class SampleFolder {
  public:
    SampleFolder()
        : base_(std::filesystem::temp_directory_path() /
                ("qor-export-eco-bench-" + std::to_string(getpid()))) {
        const std::optional<std::string> sample = ReadWholeFile(QOR_SAMPLE_GAMES);
        if (!sample) return;
        const PgnFile file(*sample);
        std::filesystem::remove_all(base_);
        std::filesystem::create_directories(base_);
        RangeImportRequest import;
        import.folder = base_ / "games";
        import.to = static_cast<int>(file.Games().size());
        import.threads = 4;
        if (ImportRange(file, import).games == 0) return;
        for (const ExportListItem& item : ExportList(import.folder, false, false))
            names_.push_back(item.name);
        folder_ = import.folder;
    }
    ~SampleFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(base_, ignored);
    }
    const std::filesystem::path& Base() const { return base_; }
    const std::filesystem::path& Folder() const { return folder_; }
    const std::vector<std::string>& Names() const { return names_; }

  private:
    std::filesystem::path base_;
    std::filesystem::path folder_;
    std::vector<std::string> names_;
};

const SampleFolder& Sample() {
    static const SampleFolder sample;
    return sample;
}

void ExportSampleFolder(benchmark::State& state) {
    const SampleFolder& sample = Sample();
    if (sample.Names().empty()) {
        state.SkipWithError("no sample games at " QOR_SAMPLE_GAMES);
        return;
    }
    const bool classify = state.range(0) != 0;
    long long games = 0;
    for (auto _ : state) {
        FolderExportRequest request;
        request.folder = sample.Folder();
        request.names = sample.Names();
        request.output = sample.Base() / "out.pgn";
        std::optional<EcoTable> table;
        if (classify) {
            table = ReadEcoTable(QOR_SHIPPED_DATA);
            if (!table) {
                state.SkipWithError("no ECO table at " QOR_SHIPPED_DATA);
                return;
            }
            request.classify = [&table](const Game& game) { return EcoCodeOfGame(*table, game); };
        }
        games += ExportFolderToPgn(request).games;
    }
    state.counters["games/s"] =
        benchmark::Counter(static_cast<double>(games), benchmark::Counter::kIsRate);
}
BENCHMARK(ExportSampleFolder)
    ->ArgName("eco")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace qor
