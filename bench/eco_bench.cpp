// ECO classification of 10,000 games against the shipped table: the generated sample games
// (games that leave the book early) and the table's own
// opening lines (every one classified and named), each cycled to 10,000. Games per second
// are reported as items per second; one iteration is 10,000 games. The key look-up alone is
// timed against the plain scan over the table.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cli/game_arguments.h"
#include "core/refresh.h"
#include "devtools/eco_source.h"
#include "library/eco_classify.h"
#include "library/eco_table.h"

namespace qor {
namespace {

constexpr int kGames = 10'000;

struct Game {
    std::ostringstream messages;
    cli::ToolSession tool{messages};
    Position start;
};

// The move texts of each game of a PGN file: no tags, numbers or results. A game with
// comments or variations does not replay from these and is left out.
std::vector<std::vector<std::string>> PgnGames(const char* file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::vector<std::string>> games(1);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '[') continue;
        std::istringstream words(line);
        for (std::string word; words >> word;) {
            if (word == "1-0" || word == "0-1" || word == "1/2-1/2" || word == "*") {
                games.emplace_back();
                continue;
            }
            const auto dots = word.find_last_of('.');
            if (dots != std::string::npos) word.erase(0, dots + 1);
            if (!word.empty() && word[0] != '$' && word[0] != '{') games.back().push_back(word);
        }
    }
    if (games.back().empty()) games.pop_back();
    return games;
}

std::vector<std::unique_ptr<Game>> Played(const std::vector<std::vector<std::string>>& lines) {
    std::vector<std::unique_ptr<Game>> games;
    for (const auto& moves : lines) {
        auto game = std::make_unique<Game>();
        if (!cli::SetUpGame(game->tool.session, {std::nullopt, moves})) continue;
        game->start = StartPosition(game->tool.session);
        games.push_back(std::move(game));
    }
    return games;
}

void ClassifyAll(benchmark::State& state, const std::vector<std::unique_ptr<Game>>& games) {
    const auto table = ReadEcoTable(QOR_SHIPPED_DATA);
    if (!table || games.empty()) {
        state.SkipWithError("no table or no games");
        return;
    }
    int matched = 0;
    for (auto _ : state) {
        matched = 0;
        for (int i = 0; i < kGames; ++i) {
            const Game& game = *games[static_cast<std::size_t>(i) % games.size()];
            const EcoClassification result =
                ClassifyOpening(*table, *game.tool.session.app.rootNode, game.start);
            matched += result.matched;
            benchmark::DoNotOptimize(result);
        }
    }
    state.SetItemsProcessed(state.iterations() * kGames);
    state.counters["matched"] = matched;
    state.counters["distinct_games"] = static_cast<double>(games.size());
}

void BM_EcoClassifyPgnGames(benchmark::State& state) {
    static const auto games = Played(PgnGames(QOR_SAMPLE_GAMES));
    ClassifyAll(state, games);
}
BENCHMARK(BM_EcoClassifyPgnGames)->Unit(benchmark::kMillisecond);

void BM_EcoClassifyOpeningLines(benchmark::State& state) {
    static const auto games = [] {
        std::vector<std::vector<std::string>> lines;
        for (auto& line : devtools::ReadEcoSource(QOR_ECO_SOURCE).lines)
            lines.push_back(std::move(line.moves));
        return Played(lines);
    }();
    ClassifyAll(state, games);
}
BENCHMARK(BM_EcoClassifyOpeningLines)->Unit(benchmark::kMillisecond);

// One key looked up: from the index, and by the scan that compares every entry.
template <bool kByScan>
void BM_EcoKeyLookUp(benchmark::State& state) {
    const auto table = ReadEcoTable(QOR_SHIPPED_DATA);
    if (!table) {
        state.SkipWithError("no table");
        return;
    }
    std::vector<std::pair<LibraryKey, std::uint64_t>> keys;
    std::mt19937_64 random(7);
    for (const EcoEntry& entry : table->Entries()) {
        if (entry.key) keys.emplace_back(entry.key.value(), entry.hash.value_or(0));
        keys.emplace_back(LibraryKey::FromPacked(random()), random());  // as many that miss
    }
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& [key, hash] = keys[i++ % keys.size()];
        benchmark::DoNotOptimize(kByScan ? table->MatchByScan(key, hash) : table->Match(key, hash));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EcoKeyLookUp<false>)->Name("BM_EcoKeyLookUp/index");
BENCHMARK(BM_EcoKeyLookUp<true>)->Name("BM_EcoKeyLookUp/scan");

}  // namespace
}  // namespace qor
