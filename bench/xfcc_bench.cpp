// The Xfcc reply of a busy correspondence player, 200 games of 40 moves each (about 200 KB),
// read from its bytes; and a fetch that brings all of them into an empty server folder (the
// first fetch of an account: each game played in and written), then again with nothing new
// (each file found by its reference and compared). Items are games.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "xfcc/fetch_games.h"
#include "xfcc/xfcc_reply.h"

namespace qor {
namespace {

constexpr int kGames = 200;

// A game of 80 plies that repeats knight moves, so that every game is legal to the end.
std::string Moves() {
    static constexpr const char* kCycle[] = {"Nf3", "Nf6", "Ng1", "Ng8"};
    std::string moves = "1.e4 e5 ";
    for (int ply = 2; ply < 80; ++ply) {
        if (ply % 2 == 0) moves += std::to_string(ply / 2 + 1) + ".";
        moves += kCycle[(ply - 2) % 4];
        moves += ' ';
    }
    return moves;
}

std::string Reply() {
    std::string games;
    const std::string moves = Moves();
    for (int i = 0; i < kGames; ++i) {
        games += "<XfccGame><id>" + std::to_string(1000 + i) +
                 "</id><white>White, Player</white><black>Black, Player</black><event>WS/"
                 "2024</event><site>ICCF</site><myTurn>" +
                 (i % 2 == 0 ? "true" : "false") +
                 "</myTurn><hasWhite>true</hasWhite><daysPlayer>30</daysPlayer><hoursPlayer>"
                 "4</hoursPlayer><moves>" +
                 moves +
                 "</moves><drawOffered>false</drawOffered><result>Ongoing</result>"
                 "</XfccGame>";
    }
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
           "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
           "<GetMyGamesResponse xmlns=\"http://www.bennedik.com/webservices/XfccBasic\">"
           "<GetMyGamesResult>" +
           games + "</GetMyGamesResult></GetMyGamesResponse></soap:Body></soap:Envelope>";
}

void BM_XfccParseGamesReply(benchmark::State& state) {
    const std::string reply = Reply();
    for (auto _ : state) {
        const xfcc::GamesReply games = xfcc::ParseGamesReply(reply);
        if (games.games.size() != kGames) state.SkipWithError("games missing");
        benchmark::DoNotOptimize(games);
    }
    state.SetItemsProcessed(state.iterations() * kGames);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(reply.size()));
}
BENCHMARK(BM_XfccParseGamesReply)->Unit(benchmark::kMillisecond);

void BM_XfccBringInGames(benchmark::State& state) {
    const bool again = state.range(0) != 0;
    const std::vector<xfcc::ServerGame> games = xfcc::ParseGamesReply(Reply()).games;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("qor-xfcc-bench-" + std::to_string(getpid()));
    xfcc::FetchOptions options;
    options.startFolder = folder;
    options.receivedStamp = "22 Dec";
    const xfcc::Account account{"ICCF", "http://127.0.0.1:1/", "me"};
    if (again) xfcc::BringInGames(account, games, options);
    for (auto _ : state) {
        if (!again) {
            state.PauseTiming();
            std::filesystem::remove_all(folder);
            state.ResumeTiming();
        }
        const xfcc::FetchOutcome outcome = xfcc::BringInGames(account, games, options);
        if (outcome.gamesFailed != 0 || outcome.rows.size() != kGames)
            state.SkipWithError("games not brought in");
    }
    std::filesystem::remove_all(folder);
    state.SetItemsProcessed(state.iterations() * kGames);
}
BENCHMARK(BM_XfccBringInGames)->Arg(0)->Arg(1)->ArgNames({"again"})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qor
