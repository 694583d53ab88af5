// The PGN tokenizer and reader over the sample games repeated five times: bytes per second
// for the tokens alone, for a visitor told every game, and for a stream read in pieces; and
// qor import's way of importing them, the file streamed from the disk into a new folder, on
// one core and side by side.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

#include "interchange/pgn_game_stream.h"
#include "interchange/pgn_reader.h"
#include "interchange/pgn_tokenizer.h"
#include "interchange/range_import.h"
#include "storage/text_file.h"

namespace qor {
namespace {

// The lambda runs on the first call only, so the file is read and repeated once and later callers
// share the same string. A failed read is kept as nullopt for the rest of the run, which is why
// each benchmark tests the result before its loop.
const std::optional<std::string>& SampleTimesFive() {
    static const std::optional<std::string> text = []() -> std::optional<std::string> {
        const std::optional<std::string> sample = ReadWholeFile(QOR_SAMPLE_GAMES);
        if (!sample) return std::nullopt;
        std::string repeated;
        for (int copy = 0; copy < 5; ++copy)
            repeated += *sample;
        return repeated;
    }();
    return text;
}

// Keeps nothing but two sums, so that a pass measures the reader and hardly the visitor. The sums
// also give the benchmarks a result to hand to DoNotOptimize.
class Counter : public PgnVisitor {
  public:
    void EndGame(const PgnGamePlace&) override { ++games; }
    bool Move(const PgnMove& move) override {
        bytes += move.san.size();
        return true;
    }
    long games = 0;
    long bytes = 0;
};

void TokenizeSample(benchmark::State& state) {
    const std::optional<std::string>& text = SampleTimesFive();
    if (!text) {
        state.SkipWithError("sample games missing");
        return;
    }
    // Runs on over all iterations, because a kIsRate counter is divided by the time of the whole
    // run: 3 passes of 1,000 tokens in 0.5 s give 6,000 tokens/s.
    long tokens = 0;
    for (auto _ : state) {
        PgnTokenizer tokenizer(*text);
        // The End token stops the loop and is not counted.
        for (PgnToken t = tokenizer.Next(); t.kind != PgnTokenKind::End; t = tokenizer.Next())
            ++tokens;
        benchmark::DoNotOptimize(tokens);
    }
    state.SetBytesProcessed(static_cast<long>(state.iterations() * text->size()));
    state.counters["tokens/s"] =
        benchmark::Counter(static_cast<double>(tokens), benchmark::Counter::kIsRate);
}
BENCHMARK(TokenizeSample)->Unit(benchmark::kMillisecond);

void VisitSample(benchmark::State& state) {
    const std::optional<std::string>& text = SampleTimesFive();
    if (!text) {
        state.SkipWithError("sample games missing");
        return;
    }
    long games = 0;
    for (auto _ : state) {
        // A new counter for each pass, since its total is added to games below. One kept across
        // passes of 10 games would add 10, then 20, and report 30 games for 20.
        Counter counter;
        PgnReader(counter).Read(*text);
        games += counter.games;
        benchmark::DoNotOptimize(counter.bytes);
    }
    state.SetBytesProcessed(static_cast<long>(state.iterations() * text->size()));
    state.counters["games/s"] =
        benchmark::Counter(static_cast<double>(games), benchmark::Counter::kIsRate);
}
BENCHMARK(VisitSample)->Unit(benchmark::kMillisecond);

void VisitSampleStream(benchmark::State& state) {
    const std::optional<std::string>& text = SampleTimesFive();
    if (!text) {
        state.SkipWithError("sample games missing");
        return;
    }
    for (auto _ : state) {
        // A pass reads the stream to its end, so each needs a new one. Building it copies the
        // text, and that copy is part of the measured time.
        std::istringstream in(*text);
        Counter counter;
        PgnReader(counter).Read(in, 64 * 1024);
        benchmark::DoNotOptimize(counter.games);
    }
    state.SetBytesProcessed(static_cast<long>(state.iterations() * text->size()));
}
BENCHMARK(VisitSampleStream)->Unit(benchmark::kMillisecond);

// The source file is written once before the loop. Opening the stream is timed together with the
// import, while removing the imported games is not.
void ImportSampleStreamed(benchmark::State& state) {
    const std::optional<std::string>& text = SampleTimesFive();
    if (!text) {
        state.SkipWithError("sample games missing");
        return;
    }
    namespace fs = std::filesystem;
    // The process id keeps runs at the same time apart; the removal below clears what an earlier
    // process with the same id may have left.
    const fs::path base =
        fs::temp_directory_path() / ("qor-stream-bench-" + std::to_string(getpid()));
    fs::remove_all(base);
    fs::create_directories(base);
    const fs::path source = base / "games.pgn";
    // A true result means that the write failed.
    if (WriteFileAtomically(source, *text)) {
        state.SkipWithError("cannot write the games");
        return;
    }
    long long games = 0;
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Numbered per pass (0, 1, 2), so that every import starts with a folder of its own.
        const fs::path folder = base / std::to_string(run++);
        state.ResumeTiming();
        std::error_code reason;
        std::optional<PgnGameStream> stream = PgnGameStream::Open(source, reason);
        if (!stream) {
            state.SkipWithError("cannot read the games");
            // SkipWithError does not leave the loop by itself; after the break, the removal of the
            // base folder still runs.
            break;
        }
        RangeImportRequest request;
        request.folder = folder;
        request.source = source;
        request.to = static_cast<int>(stream->Games());
        request.threads = static_cast<unsigned>(state.range(0));
        games += ImportRange(*stream, request).games;
        state.PauseTiming();
        fs::remove_all(folder);
        state.ResumeTiming();
    }
    fs::remove_all(base);
    state.counters["games/s"] =
        benchmark::Counter(static_cast<double>(games), benchmark::Counter::kIsRate);
}
// The argument becomes request.threads. Wall-clock time is needed because the main thread's CPU
// time would leave out the work of other threads.
BENCHMARK(ImportSampleStreamed)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace qor
