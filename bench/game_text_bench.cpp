// The game texts over long games: PGN of a 10,000-ply game line with comments, and the
// variation listing of a tree with a variation beside every game move.
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <string_view>

#include "core/refresh.h"
#include "game/game_tree.h"
#include "interchange/game_text.h"
#include "platform/headless_platform.h"

namespace qor {
namespace {

constexpr std::array<std::string_view, 4> kKnightCycle = {"Ng1-f3", "Ng8-f6", "Nf3-g1", "Nf6-g8"};
constexpr std::array<std::string_view, 4> kSideMoves = {"Nb1-c3", "Nb8-c6", "Nb1-a3", "Nb8-a6"};

void Play(Session& session, std::string_view longForm) {
    for (const std::string& entry : session.app.legalMoves.longList) {
        if (std::string_view(entry).substr(2) == longForm) {
            AddOrFollowMove(session, entry);
            RebuildLegalMoves(session);
            return;
        }
    }
}

// A game line of `plies` knight moves, every fourth with a comment; with variations, a
// one-move variation beside each game move.
void BuildGame(Session& session, int plies, bool variations) {
    session.app.refreshSuspended = true;
    NewGame(session, false);
    RebuildLegalMoves(session);
    for (int ply = 0; ply < plies; ++ply) {
        MoveNode* from = session.app.currentNode;
        if (variations) {
            Play(session, kSideMoves[ply % 4]);
            GoToNode(session, *from, false);
        }
        Play(session, kKnightCycle[ply % 4]);
        if (variations) {
            // The side move came first and took the game line; the knight move takes it back.
            MarkGameToHere(session, *session.app.currentNode);
        }
        if (ply % 4 == 0) session.app.currentNode->Comment = "a comment of some length {x}";
    }
}

void BM_PgnOfLongGame(benchmark::State& state) {
    HeadlessPlatform platform;
    Session session(platform);
    BuildGame(session, 10'000, false);
    TextOptions options = NotationOf(session);
    options.pgn = true;
    options.comments = true;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = RenderGameText(GameTextOf(session), TextStyle::Newlines, options);
        bytes += text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_PgnOfLongGame)->Unit(benchmark::kMillisecond);

void BM_VariationListing(benchmark::State& state) {
    HeadlessPlatform platform;
    Session session(platform);
    BuildGame(session, 2'000, true);
    const TextOptions options = NotationOf(session);
    VariationOptions variations;
    variations.variationNumbers = true;
    variations.variationComments = true;
    for (auto _ : state) {
        GameText game = GameTextOf(session);
        const std::string text = RenderMovesWithVariations(game, options, variations, true);
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["nodes"] = session.tree.NodeCount;
}
BENCHMARK(BM_VariationListing)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qor
