// The PGN tokenizer and reader over the sample games repeated five times: bytes per second
// for the tokens alone, for a visitor told every game, and for a stream read in pieces.
#include <benchmark/benchmark.h>

#include <optional>
#include <sstream>
#include <string>

#include "interchange/pgn_reader.h"
#include "interchange/pgn_tokenizer.h"
#include "storage/text_file.h"

namespace qor {
namespace {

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
    long tokens = 0;
    for (auto _ : state) {
        PgnTokenizer tokenizer(*text);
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
        std::istringstream in(*text);
        Counter counter;
        PgnReader(counter).Read(in, 64 * 1024);
        benchmark::DoNotOptimize(counter.games);
    }
    state.SetBytesProcessed(static_cast<long>(state.iterations() * text->size()));
}
BENCHMARK(VisitSampleStream)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qor
