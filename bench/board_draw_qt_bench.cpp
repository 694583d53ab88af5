// Drawing the board of one redraw: the 64 squares with their pieces at the square sizes of a
// 1x, 1.5x and 2x screen, from the vector pieces (kept rendered for the size in use) and from
// the board set's pictures; and the first drawing at a new size, which renders the twelve
// vector pieces anew (a window resize or a move to a screen of another scale).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdlib>

#include "core/refresh.h"
#include "game/game_tree.h"
#include "platform/headless_platform.h"
#include "shell/board_pictures.h"
#include "shell/logic/board_display.h"
#include "shell/vector_pieces.h"

namespace {

using namespace qor;

struct BoardFixture {
    BoardFixture() : session(platform) {
        NewGame(session, false);
        session.app.gameActive = true;
        display = *ComputeBoardDisplay(session);
        if (pictures.Load(QOR_SHIPPED_DATA)) std::abort();
    }
    HeadlessPlatform platform;
    Session session;
    BoardDisplay display;
    BoardPictures pictures;
    VectorPieces vector;
};

BoardFixture& Fixture() {
    static BoardFixture fixture;
    return fixture;
}

void BM_BoardVectorPieces(benchmark::State& state) {
    BoardFixture& f = Fixture();
    const int square = static_cast<int>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(ComposeBoard(f.display, f.pictures, &f.vector, square));
}
BENCHMARK(BM_BoardVectorPieces)->Arg(48)->Arg(72)->Arg(96)->Unit(benchmark::kMicrosecond);

void BM_BoardSetPictures(benchmark::State& state) {
    BoardFixture& f = Fixture();
    const int square = static_cast<int>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(ComposeBoard(f.display, f.pictures, nullptr, square));
}
BENCHMARK(BM_BoardSetPictures)->Arg(48)->Arg(72)->Arg(96)->Unit(benchmark::kMicrosecond);

void BM_BoardAtANewSize(benchmark::State& state) {
    BoardFixture& f = Fixture();
    const int square = static_cast<int>(state.range(0));
    for (auto _ : state) {
        VectorPieces fresh;
        benchmark::DoNotOptimize(ComposeBoard(f.display, f.pictures, &fresh, square));
    }
}
BENCHMARK(BM_BoardAtANewSize)->Arg(48)->Arg(96)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
