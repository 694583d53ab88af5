// The analysis document over a large tree: ordering the tree and building the rows.
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <string_view>

#include "core/refresh.h"
#include "game/game_tree.h"
#include "platform/headless_platform.h"
#include "shell/logic/analysis_document.h"

namespace qor {
namespace {

// Times opening and rebuilding the analysis document over one large tree that both benchmarks
// share. The tree grows on the first call to Tree(), before any timed loop: a knight-move game
// line is played forward, then walked back to hang a variation at each position. Moves are found
// by searching the session's legal move list, so that list must match the current position
// whenever a move is looked up.
constexpr std::array<std::string_view, 4> kKnightCycle = {"Ng1-f3", "Ng8-f6", "Nf3-g1", "Nf6-g8"};
constexpr int kGamePlies = 1000;
constexpr int kVariationMoves = 4;

void PlayEntry(Session& session, const std::string& entry) {
    AddOrFollowMove(session, entry);
    RebuildLegalMoves(session);
}

// The first legal move that has no node yet.
std::string FirstNewEntry(const Session& session) {
    // The cast matters: where plain char is signed, a byte of 160 reads as -96 and would never
    // equal 160.
    for (const std::string& entry : session.app.legalMoves.longList)
        if (static_cast<unsigned char>(entry[0]) == 160) return entry;
    return {};
}

// A game line of knight moves with a variation of four moves replacing every game move.
class LargeTree {
  public:
    LargeTree() : session(platform) {
        session.app.refreshSuspended = true;
        NewGame(session, false);
        RebuildLegalMoves(session);
        for (int ply = 0; ply < kGamePlies; ++ply) {
            // substr(2) skips the two leading characters, leaving the bare move; ply 5 looks for
            // entry 5 % 4 = 1, Ng8-f6. Four plies bring both knights home, so the cycle can
            // repeat.
            for (const std::string& entry : session.app.legalMoves.longList)
                if (std::string_view(entry).substr(2) == kKnightCycle[ply % 4]) {
                    PlayEntry(session, entry);
                    // PlayEntry rebuilds the list being walked here, so the loop must end at once.
                    break;
                }
        }
        MoveNode* node = session.app.currentNode;
        while (node->Parent != nullptr) {
            MoveNode* parent = node->Parent;
            GoToNode(session, *parent, false);
            // Each move is played from the one before, giving one line four moves deep, not four
            // siblings.
            for (int i = 0; i < kVariationMoves; ++i)
                PlayEntry(session, FirstNewEntry(session));
            node = parent;
        }
    }
    // Declared before session, which is constructed from it and must be destroyed first.
    HeadlessPlatform platform;
    Session session;
};

LargeTree& Tree() {
    static LargeTree tree;
    return tree;
}

void BM_OpenAnalysisDocument(benchmark::State& state) {
    Session& session = Tree().session;
    DocumentOptions options;
    options.elapsedDays = true;
    options.dates = true;
    for (auto _ : state) {
        const AnalysisDocument document = OpenAnalysisDocument(session, options);
        benchmark::DoNotOptimize(document.rows.data());
    }
    state.counters["nodes"] = session.tree.NodeCount;
    state.SetItemsProcessed(state.iterations() * session.tree.NodeCount);
}
BENCHMARK(BM_OpenAnalysisDocument)->Unit(benchmark::kMillisecond);

void BM_RebuildAnalysisDocument(benchmark::State& state) {
    Session& session = Tree().session;
    DocumentOptions options;
    // Opened once outside the timing, so that only rebuilding is measured.
    OpenAnalysisDocument(session, options);
    for (auto _ : state) {
        const AnalysisDocument document = RebuildAnalysisDocument(session, options);
        benchmark::DoNotOptimize(document.rows.data());
    }
    state.SetItemsProcessed(state.iterations() * session.tree.NodeCount);
}
BENCHMARK(BM_RebuildAnalysisDocument)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qor
