// The position library: building it over 10,000 game files (files and positions per second),
// loading 10 million positions, and looking a position up among them: by key alone, with
// the candidates confirmed by the side file's hashes, and confirmed by replaying the games
// when the side file is missing.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/notation.h"
#include "core/refresh.h"
#include "game/game_tree.h"
#include "library/hash_side_file.h"
#include "library/hit_list.h"
#include "library/library_build.h"
#include "library/position_hash.h"
#include "library/position_library.h"
#include "platform/headless_platform.h"
#include "storage/game_file.h"
#include "storage/text_file.h"

namespace qor {
namespace {

namespace fs = std::filesystem;

constexpr int kGameFiles = 10'000;
constexpr std::int64_t kPositions = 10'000'000;

fs::path BenchFolder(std::string_view name) {
    return fs::temp_directory_path() /
           ("qor-library-bench-" + std::to_string(getpid()) + "-" + std::string(name));
}

// Plays a random legal move, mostly among the first few the list offers, so that the games
// share their openings as real collections do; false when there is none.
bool PlayRandom(Session& session, std::mt19937& random, int ply) {
    const auto& list = session.app.legalMoves.longList;
    if (list.empty()) return false;
    const std::size_t spread = ply < 8 ? 3 : list.size();
    AddOrFollowMove(session, list[random() % std::min(spread, list.size())]);
    RebuildLegalMoves(session);
    return true;
}

// 10,000 games of 40 to 100 half-moves with two or three variations each, in 20 folders.
struct GameCollection {
    GameCollection() : session(platform) {
        folder = BenchFolder("games");
        std::mt19937 random(10);
        session.app.importRunning = true;
        for (int g = 0; g < kGameFiles; ++g) {
            NewGame(session, false);
            RebuildLegalMoves(session);
            std::vector<MoveNode*> line{session.app.rootNode};
            const int length = 40 + static_cast<int>(random() % 61);
            for (int ply = 0; ply < length && PlayRandom(session, random, ply); ++ply)
                line.push_back(session.app.currentNode);
            const int variations = 2 + static_cast<int>(random() % 2);
            for (int v = 0; v < variations; ++v) {
                const std::size_t from = random() % std::min<std::size_t>(line.size(), 30);
                GoToNode(session, *line[from], false);
                for (int ply = 0; ply < 8 && PlayRandom(session, random, 99); ++ply) {
                }
            }
            session.header.Result = static_cast<GameResult>(random() % 4);
            const fs::path file =
                folder / ("set" + std::to_string(g % 20)) / ("game" + std::to_string(g) + ".qor");
            fs::create_directories(file.parent_path());
            WriteGame(session, file.string());
            session.app.modified = false;
        }
        session.app.importRunning = false;
    }
    ~GameCollection() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    HeadlessPlatform platform;
    Session session;
    fs::path folder;
};

GameCollection& TheCollection() {
    static GameCollection collection;
    return collection;
}

// Library > Create over the 10,000 files at depth 24: the scan, every game read and walked,
// the files written; with the game files read on one thread (1) and on one per core (0).
void BM_LibraryBuild10kGames(benchmark::State& state) {
    GameCollection& games = TheCollection();
    HeadlessPlatform platform;
    Session session(platform);
    LibraryCreationOutcome outcome;
    for (auto _ : state) {
        LibraryCreation request;
        request.startFolder = games.folder;
        request.depth = 24;
        request.jobs = static_cast<int>(state.range(0));
        outcome = CreateLibrary(session, request);
        if (!outcome.written) state.SkipWithError("not written");
    }
    const double seconds = static_cast<double>(state.iterations());
    state.counters["files/s"] =
        benchmark::Counter(outcome.gamesIncluded * seconds, benchmark::Counter::kIsRate);
    state.counters["positions/s"] = benchmark::Counter(
        static_cast<double>(outcome.positions) * seconds, benchmark::Counter::kIsRate);
    state.counters["positions"] = static_cast<double>(outcome.positions);
    std::uintmax_t bytes = 0;
    for (std::string_view name : {kGameFileName, kPositionFileName, kLibraryHashFileName}) {
        std::error_code error;
        const std::uintmax_t size = fs::file_size(games.folder / name, error);
        if (!error) bytes += size;
    }
    state.counters["file bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_LibraryBuild10kGames)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// What qor library find does in its process after the start: the load of the 10,000 games'
// library for one position's key (the file times asked only for the hits) and the look-up; and,
// to compare, the load of every entry with every file's time asked, as the window loads.
void BM_LibraryFindOnePosition10kGames(benchmark::State& state) {
    GameCollection& games = TheCollection();
    HeadlessPlatform platform;
    Session session(platform);
    LibraryCreation request;
    request.startFolder = games.folder;
    if (!CreateLibrary(session, request).written) state.SkipWithError("not written");
    RebuildLegalMoves(session);
    for (int ply = 0; ply < 2; ++ply) {
        AddOrFollowMove(session, session.app.legalMoves.longList[0]);
        RebuildLegalMoves(session);
    }
    session.app.gameFileName = "";
    const bool oneKey = state.range(0) != 0;
    std::size_t rows = 0;
    for (auto _ : state) {
        PositionLibrary library;
        LibraryLoadScope scope;
        if (oneKey) {
            scope.times = FileTimeCheck::WhenHit;
            scope.onlyKey = ComputeLibraryKey(session.position);
        }
        if (!LoadLibrary(library, games.folder, PlatformFileTimes(platform), scope).loaded)
            state.SkipWithError("not loaded");
        rows = LookUp(session, library)->rows.size();
    }
    state.counters["hits"] = static_cast<double>(rows);
}
BENCHMARK(BM_LibraryFindOnePosition10kGames)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// A position reached in many games (after a first move of the list, then another), and the
// hits of the first look-up after a load without the side file: every candidate's game is
// read and replayed; then the same look-up again, answered from what was replayed.
void BM_LibraryLookUpByReplay10kGames(benchmark::State& state) {
    GameCollection& games = TheCollection();
    HeadlessPlatform platform;
    Session session(platform);
    LibraryCreation request;
    request.startFolder = games.folder;
    if (!CreateLibrary(session, request).written) state.SkipWithError("not written");
    fs::remove(games.folder / kLibraryHashFileName);
    RebuildLegalMoves(session);
    for (int ply = 0; ply < 2; ++ply) {
        AddOrFollowMove(session, session.app.legalMoves.longList[0]);
        RebuildLegalMoves(session);
    }
    session.app.gameFileName = "";
    PositionLibrary library;
    std::size_t rows = 0;
    double warm = 0;
    for (auto _ : state) {
        state.PauseTiming();
        LoadLibrary(library, games.folder, PlatformFileTimes(platform));
        state.ResumeTiming();
        rows = LookUp(session, library)->rows.size();
        state.PauseTiming();
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(LookUp(session, library));
        warm += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                    .count();
        state.ResumeTiming();
    }
    state.counters["hits"] = static_cast<double>(rows);
    state.counters["warm us"] = warm / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LibraryLookUpByReplay10kGames)->Unit(benchmark::kMillisecond)->Iterations(3);

// A library of 10 million positions of 10,000 games, written once with its side file: keys
// drawn from three million positions so that many repeat, as the openings of a collection
// do. Two real positions are among them: one with 3,334 entries (a first move, as popular as
// 1. e4), one with 4; half of the entries of each share only the key.
struct BigLibrary {
    BigLibrary() {
        folder = BenchFolder("big");
        fs::create_directories(folder);
        std::string games;
        for (int g = 1; g <= kGameFiles; ++g) {
            const auto record =
                EncodeGameRecord({"set/game" + std::to_string(g) + ".qor W-", kTime});
            games.append(record.data(), record.size());
        }
        ReplaceFileContents(folder / kGameFileName, games);
        std::mt19937_64 random(99);
        std::string positions;
        positions.reserve(static_cast<std::size_t>(kPositions) * kPositionRecordSize);
        std::vector<std::uint64_t> hashes;
        hashes.reserve(static_cast<std::size_t>(kPositions));
        const Position popular = PositionAfter("   e2-e4");
        const Position rare = PositionAfter("   h2-h4");
        for (std::int64_t i = 0; i < kPositions; ++i) {
            std::uint64_t key = (random() % 3'000'000) * 0x9E3779B97F4A7C15ull;
            std::uint64_t hash = random();
            const Position* real = i % 3000 == 0                ? &popular
                                   : i % 2'500'000 == 1'234'567 ? &rare
                                                                : nullptr;
            if (real != nullptr) {
                key = ComputeLibraryKey(*real).Packed();
                if (i % 6000 == 0 || i == 1'234'567 || i == 6'234'567) hash = PositionHash(*real);
            }
            AppendPositionRecord(positions,
                                 {static_cast<std::int32_t>(1 + i * kGameFiles / kPositions),
                                  static_cast<std::int32_t>(2 + i % 200), key});
            hashes.push_back(hash);
        }
        ReplaceFileContents(folder / kPositionFileName, positions);
        ReplaceFileContents(folder / kLibraryHashFileName,
                            EncodeHashSideFile(ChecksumOf(games + positions), hashes));
    }
    static Position PositionAfter(std::string_view move) {
        Position position = InitialPosition();
        ApplyMove(position, DecodeLongMoveIn(position, move), 1);
        return position;
    }
    ~BigLibrary() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    static std::optional<std::uint32_t> Time(const fs::path&) { return kTime; }
    static constexpr std::uint32_t kTime = 0x5A3C6E21u;
    fs::path folder;
};

BigLibrary& TheBigLibrary() {
    static BigLibrary library;
    return library;
}

void BM_LibraryLoad10M(benchmark::State& state) {
    BigLibrary& big = TheBigLibrary();
    PositionLibrary library;
    for (auto _ : state) {
        if (!LoadLibrary(library, big.folder, &BigLibrary::Time).loaded)
            state.SkipWithError("not loaded");
    }
    state.counters["positions"] = static_cast<double>(library.PositionCount());
    state.counters["bytes/position"] =
        static_cast<double>(library.EntryBytes()) / static_cast<double>(library.PositionCount());
}
BENCHMARK(BM_LibraryLoad10M)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// LookUp as every redraw runs it, for positions of the library: the key, the index and the
// rows of the hit list.
void BM_LibraryLookUp10M(benchmark::State& state) {
    BigLibrary& big = TheBigLibrary();
    static PositionLibrary library;
    if (library.PositionCount() == 0) LoadLibrary(library, big.folder, &BigLibrary::Time);
    HeadlessPlatform platform;
    Session session(platform);
    std::mt19937_64 random(5);
    std::vector<std::uint64_t> keys(4096);
    for (std::uint64_t& key : keys)
        key = (random() % 3'000'000) * 0x9E3779B97F4A7C15ull;
    std::size_t rows = 0;
    std::int64_t lookUps = 0;
    for (auto _ : state) {
        // A position whose key is in the library: the index is searched with that key.
        const std::uint64_t key = keys[static_cast<std::size_t>(lookUps) % keys.size()];
        const auto matches = library.Matches(LibraryKey::FromPacked(key));
        rows += matches.size();
        benchmark::DoNotOptimize(matches.data());
        // And the whole LookUp of the session's position (its key, the index, the rows).
        benchmark::DoNotOptimize(LookUp(session, library));
        ++lookUps;
    }
    state.counters["hits/look-up"] = static_cast<double>(rows) / static_cast<double>(lookUps);
}
BENCHMARK(BM_LibraryLookUp10M)->Unit(benchmark::kMicrosecond);

// LookUp of a real position among the 10 million, its candidates confirmed by the side
// file's hashes: 3,334 candidates (1,667 hits) after 1. e4, 4 candidates after 1. h4.
void BM_LibraryLookUpConfirmed10M(benchmark::State& state) {
    BigLibrary& big = TheBigLibrary();
    static PositionLibrary library;
    if (library.PositionCount() == 0) LoadLibrary(library, big.folder, &BigLibrary::Time);
    if (!library.HasHashes()) state.SkipWithError("the side file was not taken");
    HeadlessPlatform platform;
    Session session(platform);
    session.position = BigLibrary::PositionAfter(state.range(0) != 0 ? "   e2-e4" : "   h2-h4");
    std::size_t rows = 0;
    for (auto _ : state) {
        const std::optional<HitList> hits = LookUp(session, library);
        rows = hits->rows.size();
        benchmark::DoNotOptimize(hits);
    }
    state.counters["candidates"] =
        static_cast<double>(library.Matches(ComputeLibraryKey(session.position)).size());
    state.counters["hits"] = static_cast<double>(rows);
}
BENCHMARK(BM_LibraryLookUpConfirmed10M)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qor
