// The game tree's memory per node and the speed of entering and replaying moves.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <array>
#include <string>
#include <string_view>

#include "core/refresh.h"
#include "game/game_tree.h"
#include "platform/headless_platform.h"

namespace qor {
namespace {

// Knights going out and back: a legal line of any length without pawn moves.
constexpr std::array<std::string_view, 4> kKnightCycle = {"Ng1-f3", "Ng8-f6", "Nf3-g1", "Nf6-g8"};
constexpr int kLineLength = 100'000;

const std::string& EntryFor(const Session& session, std::string_view longForm) {
    for (const std::string& entry : session.app.legalMoves.longList) {
        if (std::string_view(entry).substr(2) == longForm) return entry;
    }
    static const std::string none;
    return none;
}

// A fresh game with the display suspended as during an import: the short list is built, the
// move list is neither shown nor announced.
void StartImportLikeGame(Session& session) {
    session.app.refreshSuspended = true;
    session.app.importRunning = true;
    NewGame(session, false);
    RebuildLegalMoves(session);
}

// One new move as an import enters it: AddOrFollowMove, then the refresh of the new position.
void PlayNew(Session& session, int ply) {
    AddOrFollowMove(session, EntryFor(session, kKnightCycle[ply % 4]));
    RebuildLegalMoves(session);
}

std::size_t HeapInUse() {
    return mallinfo2().uordblks;
}

// Memory of a tree with 100,000 moves below the root, as malloc counts it (node plus the
// allocator's own bookkeeping per block).
void BM_TreeMemory100k(benchmark::State& state) {
    for (auto _ : state) {
        HeadlessPlatform platform;
        Session session(platform);
        StartImportLikeGame(session);
        const std::size_t before = HeapInUse();
        for (int ply = 0; ply < kLineLength; ++ply) {
            PlayNew(session, ply);
        }
        const std::size_t after = HeapInUse();
        state.counters["sizeof_MoveNode"] = static_cast<double>(sizeof(MoveNode));
        state.counters["tree_bytes"] = static_cast<double>(after - before);
        state.counters["bytes_per_node"] =
            static_cast<double>(after - before) / static_cast<double>(kLineLength);
        state.counters["nodes"] = session.tree.NodeCount;
    }
}
BENCHMARK(BM_TreeMemory100k)->Iterations(1)->Unit(benchmark::kMillisecond);

// New nodes: AddOrFollowMove with the refresh that must follow it (the new node's short form
// is looked up in the move list of its position).
void BM_AddOrFollowMove_NewWithRefresh(benchmark::State& state) {
    HeadlessPlatform platform;
    Session session(platform);
    StartImportLikeGame(session);
    int ply = 0;
    for (auto _ : state) {
        PlayNew(session, ply++);
        if (ply == kLineLength) {
            state.PauseTiming();
            StartImportLikeGame(session);
            ply = 0;
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AddOrFollowMove_NewWithRefresh);

// The refresh alone, for telling its share from that of AddOrFollowMove above.
void BM_RebuildLegalMoves(benchmark::State& state) {
    HeadlessPlatform platform;
    Session session(platform);
    StartImportLikeGame(session);
    for (auto _ : state) {
        RebuildLegalMoves(session);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RebuildLegalMoves);

// Following existing nodes: GoToNode replays a 100,000-move line with one AddOrFollowMove per
// move and one refresh at the end.
void BM_AddOrFollowMove_FollowByGoToNode(benchmark::State& state) {
    HeadlessPlatform platform;
    Session session(platform);
    StartImportLikeGame(session);
    for (int ply = 0; ply < kLineLength; ++ply) {
        PlayNew(session, ply);
    }
    MoveNode* last = session.app.currentNode;
    for (auto _ : state) {
        GoToNode(session, *last, false);
        benchmark::DoNotOptimize(session.position.PlyCount);
    }
    state.SetItemsProcessed(state.iterations() * kLineLength);
}
BENCHMARK(BM_AddOrFollowMove_FollowByGoToNode)->Unit(benchmark::kMillisecond);

// Freeing and walking: a post-order walk over the 100,000-node line.
void BM_CountNodes100k(benchmark::State& state) {
    HeadlessPlatform platform;
    Session session(platform);
    StartImportLikeGame(session);
    for (int ply = 0; ply < kLineLength; ++ply) {
        PlayNew(session, ply);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(CountNodes(session));
    }
    state.SetItemsProcessed(state.iterations() * (kLineLength + 1));
}
BENCHMARK(BM_CountNodes100k)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qor
