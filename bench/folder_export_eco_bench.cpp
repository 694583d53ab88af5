// The folder export of the 2,000 sample games without ECO codes, with each code classified
// before the text is written, and with the code named from the positions the text is written
// from (as qor and the window export): the table read once per export. Games per second.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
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
    // 0: no ECO; 1: each game classified before its text is written; 2: the code named from the
    // positions the text is written from, as qor and the window export.
    const int eco = static_cast<int>(state.range(0));
    long long games = 0;
    for (auto _ : state) {
        FolderExportRequest request;
        request.folder = sample.Folder();
        request.names = sample.Names();
        request.output = sample.Base() / "out.pgn";
        std::optional<EcoTable> table;
        if (eco != 0) {
            table = ReadEcoTable(QOR_SHIPPED_DATA);
            if (!table) {
                state.SkipWithError("no ECO table at " QOR_SHIPPED_DATA);
                return;
            }
            if (eco == 1)
                request.classify = [&table](const Game& game) {
                    return EcoCodeOfGame(*table, game);
                };
            else
                request.namer = [&table] { return std::make_unique<EcoLineNamer>(*table); };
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
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace qor
