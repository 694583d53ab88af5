// ECO classification of 10,000 games against the shipped table: the generated sample games
// (games that leave the book early) and the table's own opening lines (every one classified and
// named), each cycled to 10,000. Games per second are reported as items per second; one iteration
// is 10,000 games. The key look-up alone is timed against the plain scan over the table. With
// "bounded" 0 the table is read without its material side table, so every game line is followed
// to its end; with 1 as shipped, where the replay stops once no position of the table can come.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cli/game_arguments.h"
#include "core/refresh.h"
#include "devtools/eco_source.h"
#include "game/game_tree.h"
#include "interchange/pgn_import.h"
#include "interchange/pgn_listing.h"
#include "interchange/pgn_movetext.h"
#include "library/eco_classify.h"
#include "library/eco_table.h"
#include "library/hash_side_file.h"
#include "storage/text_file.h"

namespace qor {
namespace {

constexpr int kGames = 10'000;

struct Game {
    std::ostringstream messages;
    cli::ToolSession tool{messages};
    Position start;
};

// The game line of each game of a PGN file that starts from the initial position, read by
// the importer (comments and variations left aside), as SAN.
std::vector<std::vector<std::string>> PgnGames(const char* file) {
    std::vector<std::vector<std::string>> games;
    const std::optional<PgnFile> pgn = PgnFile::Read(file);
    if (!pgn) return games;
    for (std::size_t i = 0; i < pgn->Games().size(); ++i) {
        const ImportOutcome outcome = ImportMoveText(pgn->GameText(i), {});
        const Session& session = outcome.game->session;
        if (outcome.stopped || session.tree.SetUpStart) continue;
        std::vector<std::string> moves;
        for (const MoveNode* node = NextGameChild(*session.app.rootNode); node != nullptr;
             node = NextGameChild(*node))
            moves.push_back(PgnMoveText(*node));
        games.push_back(std::move(moves));
    }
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

// The shipped table, with or without its material side table.
std::optional<EcoTable> ShippedTable(bool bounded) {
    if (bounded) return ReadEcoTable(QOR_SHIPPED_DATA);
    const std::filesystem::path folder = QOR_SHIPPED_DATA;
    const auto dat = ReadWholeFile(folder / std::string(kEcoDatName));
    const auto lib = ReadWholeFile(folder / std::string(kEcoLibName));
    const auto hashes = ReadWholeFile(folder / std::string(kEcoHashFileName));
    if (!dat || !lib || !hashes) return std::nullopt;
    return ParseEcoTable(*dat, *lib, *hashes);
}

void ClassifyAll(benchmark::State& state, const std::vector<std::unique_ptr<Game>>& games) {
    const auto table = ShippedTable(state.range(0) != 0);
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
BENCHMARK(BM_EcoClassifyPgnGames)
    ->ArgName("bounded")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

void BM_EcoClassifyOpeningLines(benchmark::State& state) {
    static const auto games = [] {
        std::vector<std::vector<std::string>> lines;
        for (auto& line : devtools::ReadEcoSource(QOR_ECO_SOURCE).lines)
            lines.push_back(std::move(line.moves));
        return Played(lines);
    }();
    ClassifyAll(state, games);
}
BENCHMARK(BM_EcoClassifyOpeningLines)
    ->ArgName("bounded")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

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
