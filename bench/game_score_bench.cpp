// The game score pane's work over a large tree: building the score of a game with about
// 100,000 moves of analysis, the comparison with the score shown before, which tells the
// pane which paragraphs to replace after a change, and the fingerprint that tells it whether
// anything but the current move has changed.
#include <benchmark/benchmark.h>

#include <array>
#include <string_view>

#include "game/game_tree.h"
#include "platform/headless_platform.h"
#include "shell/logic/game_score.h"

namespace qor {
namespace {

constexpr std::array<std::string_view, 8> kMoves = {"Nf3",  "exd5", "Qxh7+", "O-O",
                                                    "Rfe1", "c4",   "Bxf6",  "Kh1"};
constexpr int kGamePlies = 122;
constexpr int kVariationsPerMove = 8;
constexpr int kVariationLength = 30;
constexpr int kSubVariationEvery = 5;
constexpr int kSubVariationLength = 12;

// A tree built node by node: the score reads only the links, flags and texts, so the moves
// need not be legal.
class LargeScoreTree {
  public:
    LargeScoreTree() : session(platform) {
        session.app.refreshSuspended = true;
        NewGame(session, false);
        MoveNode* at = session.app.rootNode;
        for (int ply = 0; ply < kGamePlies; ++ply) {
            MoveNode* game = Add(*at, true);
            for (int v = 0; v < kVariationsPerMove; ++v)
                Line(*at, kVariationLength, 2);
            at = game;
        }
        session.app.currentNode = at;
        session.app.gameActive = true;
    }

    ~LargeScoreTree() { session.app.currentNode = session.app.rootNode; }

    // A variation from the node, with shorter variations of its own down to `levels`.
    void Line(MoveNode& from, int length, int levels) {
        MoveNode* at = &from;
        for (int i = 0; i < length; ++i) {
            MoveNode* next = Add(*at, false);
            if (levels > 1 && i % kSubVariationEvery == kSubVariationEvery - 1)
                Line(*at, kSubVariationLength, levels - 1);
            at = next;
        }
    }

    MoveNode* Add(MoveNode& parent, bool gameMove) {
        auto* node = new MoveNode;
        node->Parent = &parent;
        node->Id = ++session.tree.HighestId;
        ++session.tree.NodeCount;
        node->IsGameMove = gameMove ? 1 : 0;
        const std::string_view text = kMoves[static_cast<std::size_t>(node->Id) % kMoves.size()];
        node->ShortMove = text;
        node->LongMove = text;
        if (node->Id % 7 == 0) node->Comment = "A comment of a few words";
        if (parent.FirstChild == nullptr) {
            parent.FirstChild = node;
            node->NextSibling = node;
        } else {
            node->NextSibling = parent.FirstChild->NextSibling;
            parent.FirstChild->NextSibling = node;
        }
        return node;
    }

    HeadlessPlatform platform;
    Session session;
};

LargeScoreTree& Tree() {
    static LargeScoreTree tree;
    return tree;
}

void BM_BuildGameScore(benchmark::State& state) {
    const Session& session = Tree().session;
    const ScoreInput input = ScoreInputOf(session);
    std::size_t paragraphs = 0;
    for (auto _ : state) {
        const GameScore score = BuildGameScore(input);
        paragraphs = score.paragraphs.size();
        benchmark::DoNotOptimize(score.paragraphs.data());
    }
    state.counters["nodes"] = session.tree.NodeCount;
    state.counters["paragraphs"] = static_cast<double>(paragraphs);
    state.SetItemsProcessed(state.iterations() * session.tree.NodeCount);
}
BENCHMARK(BM_BuildGameScore)->Unit(benchmark::kMillisecond);

// What the pane does when the tree has not changed but the current move has: build the score
// again and compare it paragraph by paragraph with the one shown.
void BM_BuildAndCompareGameScore(benchmark::State& state) {
    const Session& session = Tree().session;
    const ScoreInput input = ScoreInputOf(session);
    const GameScore shown = BuildGameScore(input);
    for (auto _ : state) {
        const GameScore next = BuildGameScore(input);
        const bool same = next.paragraphs == shown.paragraphs;
        benchmark::DoNotOptimize(same);
    }
    state.counters["nodes"] = session.tree.NodeCount;
}
BENCHMARK(BM_BuildAndCompareGameScore)->Unit(benchmark::kMillisecond);

// What the pane does first after every notice: when the fingerprint is the one shown, only the
// highlight moves.
void BM_GameScoreFingerprint(benchmark::State& state) {
    const Session& session = Tree().session;
    const ScoreInput input = ScoreInputOf(session);
    for (auto _ : state)
        benchmark::DoNotOptimize(ScoreFingerprint(input));
    state.counters["nodes"] = session.tree.NodeCount;
}
BENCHMARK(BM_GameScoreFingerprint)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qor
