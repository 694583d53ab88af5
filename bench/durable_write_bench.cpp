// What making writes durable costs: one game file saved over an old one with and without the
// syncs (the temporary file before its rename, the folder after it), and 10,000 new game files
// written as an import writes them: without any sync, with one sync of the file system at the
// end (what the import does), and with a sync of each file (what it avoids).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "storage/text_file.h"

namespace qor {
namespace {

namespace fs = std::filesystem;

// A game file of some 40 moves with comments, as a save writes it.
std::string GameText() {
    const std::string fs(1, '\x1c');
    std::string text = "Anne" + fs + "Bert" + fs + "WS/123" + fs + "2026.01.02" + fs + fs +
                       "Ref 7" + fs + fs + "Uw\r\n81 LEW*\r\n";
    for (int id = 81; id >= 1; --id)
        text += std::to_string(id) + fs + std::to_string(id - 1) + fs + "0" + fs + "0" + fs + "T" +
                fs + "02 Jan" + fs + "03 Jan" + fs + "a comment on the move" + fs + " Ng1-f3" + fs +
                "Nf3" + fs + "2\r\n";
    return text;
}

fs::path BenchFolder(const std::string& name) {
    const fs::path folder =
        fs::temp_directory_path() / ("qor-durable-bench-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

void SaveOverAnOldGameFile(benchmark::State& state) {
    const bool sync = state.range(0) != 0;
    const fs::path folder = BenchFolder("save");
    const fs::path file = folder / "game.qor";
    const std::string text = GameText();
    AtomicWrite how;
    how.sync = sync;
    WriteFileAtomically(file, text, how);
    for (auto _ : state) {
        if (WriteFileAtomically(file, text, how)) state.SkipWithError("the save failed");
    }
    state.SetLabel(sync ? "synced" : "not synced");
    fs::remove_all(folder);
}
BENCHMARK(SaveOverAnOldGameFile)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

enum class Durability { None = 0, OneSyncAtTheEnd = 1, EachFile = 2 };

void WriteTenThousandNewGameFiles(benchmark::State& state) {
    const auto durability = static_cast<Durability>(state.range(0));
    const std::string text = GameText();
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path folder = BenchFolder("import") / std::to_string(run++);
        fs::create_directories(folder);
        SyncFileSystem(folder);
        state.ResumeTiming();
        AtomicWrite how;
        how.links = LinkPolicy::Refuse;
        how.sync = durability == Durability::EachFile;
        for (int i = 1; i <= 10'000; ++i) {
            if (WriteFileAtomically(folder / (std::to_string(i) + ".qor"), text, how))
                state.SkipWithError("a write failed");
        }
        if (durability == Durability::OneSyncAtTheEnd) {
            SyncFileSystem(folder);
            SyncFolder(folder);
        }
        state.PauseTiming();
        fs::remove_all(folder.parent_path());
        state.ResumeTiming();
    }
    static constexpr const char* kLabels[] = {"no sync", "one sync at the end", "a sync per file"};
    state.SetLabel(kLabels[state.range(0)]);
}
BENCHMARK(WriteTenThousandNewGameFiles)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
}  // namespace qor
