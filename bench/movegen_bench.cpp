// Move generation: perft from the initial position and from a middlegame (leaves per second),
// and the move list of typical positions as the refresh builds it (GenerateLegalMoves, then
// each entry's long form), against the make-and-test path that serves unusual positions.
#include <benchmark/benchmark.h>

#include <string_view>
#include <vector>

#include "core/bitboard.h"
#include "core/movegen.h"
#include "core/movegen_trial.h"
#include "core/position_codes.h"
#include "core/refresh.h"

namespace qor {
namespace {

// A position from a FEN placement with the side to move and the lost-right bits given.
Position FromPlacement(std::string_view placement, bool whiteToMove, std::uint32_t lost) {
    const FenReading reading = ParseFenBoard(placement);
    Position position;
    ClearBoard(position);
    for (int i = 0; i < 64; ++i)
        position.Put(i % 8 + 1, 8 - i / 8, reading.squares[i]);
    position.PlyCount = whiteToMove ? 0 : 1;
    position.CastlingState = lost;
    return position;
}

// Kiwipete: a crowded middlegame with every castling right, pins and en-passant chances.
Position Middlegame() {
    return FromPlacement("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R", true, 0);
}

std::vector<Position> TypicalPositions() {
    return {
        InitialPosition(),
        // after 1. e4 e5 2. Nf3 Nc6 3. Bb5 a6
        FromPlacement("r1bqkbnr/1ppp1ppp/p1n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R", true, 0),
        Middlegame(),
        FromPlacement("r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1", true, 63),
        FromPlacement("8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8", true, 63),  // rook endgame
    };
}

void Perft(benchmark::State& state, const Position& position) {
    bitboard::Tables();
    const int depth = static_cast<int>(state.range(0));
    std::uint64_t leaves = 0;
    for (auto _ : state) {
        leaves = qor::Perft(position, depth);
        benchmark::DoNotOptimize(leaves);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * leaves));
    state.counters["leaves"] = static_cast<double>(leaves);
}

void BM_PerftInitial(benchmark::State& state) {
    Perft(state, InitialPosition());
}
BENCHMARK(BM_PerftInitial)->Arg(5)->Arg(6)->Unit(benchmark::kMillisecond);

void BM_PerftMiddlegame(benchmark::State& state) {
    Perft(state, Middlegame());
}
BENCHMARK(BM_PerftMiddlegame)->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond);

template <class Generate>
void MoveLists(benchmark::State& state, Generate generate) {
    bitboard::Tables();
    const std::vector<Position> positions = TypicalPositions();
    std::int64_t entries = 0;
    for (auto _ : state) {
        for (const Position& position : positions) {
            for (const LegalMove& move : generate(position)) {
                std::string text = LongForm(move);
                benchmark::DoNotOptimize(text);
                ++entries;
            }
        }
    }
    state.SetItemsProcessed(entries);
    state.counters["lists"] = benchmark::Counter(
        static_cast<double>(state.iterations() * positions.size()), benchmark::Counter::kIsRate);
}

void BM_MoveListWithLongForms(benchmark::State& state) {
    MoveLists(state, GenerateLegalMoves);
}
BENCHMARK(BM_MoveListWithLongForms);

// The same lists by making and testing every candidate, the way unusual positions are served.
void BM_MoveListWithLongForms_MakeAndTest(benchmark::State& state) {
    MoveLists(state, TrialLegalMoves);
}
BENCHMARK(BM_MoveListWithLongForms_MakeAndTest);

}  // namespace
}  // namespace qor
