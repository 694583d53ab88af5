// Compressing a folder of 1,000 generated correspondence games, and backing up and restoring
// a start folder that holds them: files per second for each.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/refresh.h"
#include "game/game_tree.h"
#include "platform/headless_platform.h"
#include "storage/backup.h"
#include "storage/compress_run.h"
#include "storage/game_file.h"
#include "storage/restore.h"
#include "storage/text_file.h"

namespace qor {
namespace {

namespace fs = std::filesystem;

// Times compressing a folder of games, backing up the start folder around it, and restoring that
// backup. All three benchmarks share one GameFolder, built on first use and removed at exit. It
// grows random games from a fixed seed, writes each once to a plain folder and copies them from
// there into the working folder. Each benchmark resets the working copies before it measures, so
// the result does not depend on which benchmark ran earlier.
constexpr int kGames = 1000;

// A game as a correspondence player keeps one: a game line of 60 to 100 half-moves with
// received and sent dates and days taken on most moves, a comment on some, and a few short
// variations of analysis.
void GrowGame(Session& session, std::mt19937& random) {
    static const char* const kComments[] = {"Book",           "Only move",    "Better was Nf3",
                                            "Sent by e-mail", "Draw offered", "?!"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Plays one random legal move from the current node and returns false when there is none,
    // which ends the calling loop. The list is rebuilt last, so the next call chooses from the new
    // position.
    auto play = [&](bool annotate) {
        const auto& moves = session.app.legalMoves.longList;
        if (moves.empty()) return false;
        AddOrFollowMove(session, moves[random() % moves.size()]);
        MoveNode* node = session.app.currentNode;
        if (annotate) {
            // Draws of 13, 2 and 2 give "14 Mar 97"; days stop at 28, so the date exists in every
            // month.
            const std::string date = std::to_string(1 + random() % 28) + " " +
                                     kMonths[random() % 12] + " " +
                                     std::to_string(95 + random() % 5);
            node->Received = date;
            node->Sent = date;
            node->DaysTaken = static_cast<std::int16_t>(random() % 30);
        }
        if (random() % 5 == 0) node->Comment = kComments[random() % 6];
        RebuildLegalMoves(session);
        return true;
    };
    // The remainder is 0 to 40, so the length is 60 to 100 half-moves, fewer if the game runs out
    // of legal moves.
    const int length = 60 + static_cast<int>(random() % 41);
    std::vector<MoveNode*> line;
    // Only game-line nodes are collected, since the variations come later; each variation
    // therefore starts from the game line and not from another variation.
    for (int ply = 0; ply < length && play(true); ++ply)
        line.push_back(session.app.currentNode);
    for (int variation = 0; variation < 3 && !line.empty(); ++variation) {
        GoToNode(session, *line[random() % line.size()], false);
        // The body is empty because play does its work in the condition; a variation ends after
        // six moves or when no legal move is left.
        for (int ply = 0; ply < 6 && play(false); ++ply) {
        }
    }
}

// root/start holds the games below "games" and a translation file; root/plain keeps their
// first written form.
struct GameFolder {
    GameFolder() {
        // The process id keeps two runs at the same time out of each other's folder; the removal
        // that follows clears what an earlier process with the same id may have left.
        root = fs::temp_directory_path() / ("qor-compress-bench-" + std::to_string(getpid()));
        fs::remove_all(root);
        start = root / "start";
        games = start / "games";
        plain = root / "plain";
        fs::create_directories(games);
        fs::create_directories(plain);
        // This is the one file besides the games, and the reason the backup and restore checks
        // expect kGames + 1 files.
        WriteBytes(start / "fig.tra", "KQRBNP\r\n");

        // One generator with a fixed seed serves all the games: they differ from each other, yet a
        // repeated run of the same program grows the same set.
        std::mt19937 random(2024);
        for (int i = 0; i < kGames; ++i) {
            HeadlessPlatform platform;
            Session session(platform);
            session.app.refreshSuspended = true;
            NewGame(session, false);
            RebuildLegalMoves(session);
            GrowGame(session, random);
            session.header.White = "Player " + std::to_string(i);
            session.header.Black = "Opponent " + std::to_string(i % 37);
            session.header.Tournament = "ICCF Email Cup " + std::to_string(1995 + i % 5);
            // Adding 1000 keeps every number at four digits, game1000.qor to game1999.qor, so
            // order by name is also order of creation.
            const std::string name = "game" + std::to_string(1000 + i) + ".qor";
            names.push_back(name);
            WriteGame(session, (plain / name).string());
            bytes += fs::file_size(plain / name);
        }
        ResetGames();
    }
    ~GameFolder() {
        // With an error code remove_all reports a failure instead of throwing; an exception
        // leaving a destructor would end the program.
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    static void WriteBytes(const fs::path& file, std::string_view text) {
        ReplaceFileContents(file, text);
    }

    // The games as they were first written.
    void ResetGames() const {
        // The copies usually exist already, and without overwrite_existing copy_file would fail on
        // them.
        for (const std::string& name : names)
            fs::copy_file(plain / name, games / name, fs::copy_options::overwrite_existing);
    }

    fs::path root, start, games, plain;
    std::vector<std::string> names;
    std::uintmax_t bytes = 0;
};

GameFolder& Folder() {
    static GameFolder folder;
    return folder;
}

void BM_CompressFolderOf1000Games(benchmark::State& state) {
    GameFolder& folder = Folder();
    HeadlessPlatform platform;
    Session session(platform);
    std::int64_t oldBytes = 0;
    std::int64_t newBytes = 0;
    for (auto _ : state) {
        // Copying the games back is needed before each run, because the run before has worked on
        // them, but it must not count as compression time.
        state.PauseTiming();
        folder.ResetGames();
        state.ResumeTiming();
        CompressionRun run(session, folder.games, folder.names);
        if (run.Run() != CompressionRun::Outcome::Finished) {
            state.SkipWithError("the compression run stopped");
            return;
        }
        oldBytes = run.TotalOld();
        newBytes = run.TotalNew();
    }
    state.SetItemsProcessed(state.iterations() * kGames);
    // Throughput is measured in bytes as first written, not in compressed bytes.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(folder.bytes));
    // The counter takes the files of one iteration and the library multiplies by the iterations:
    // 1,000 files at half a second each time gives 2,000 per second.
    state.counters["files_per_second"] = benchmark::Counter(
        static_cast<double>(kGames), benchmark::Counter::kIsIterationInvariantRate);
    // The sizes come from the last iteration; 2,000 bytes reduced to 500 would show 25. The zero
    // test avoids a division by zero.
    state.counters["new_per_old_percent"] =
        oldBytes == 0 ? 0.0 : 100.0 * static_cast<double>(newBytes) / static_cast<double>(oldBytes);
}
BENCHMARK(BM_CompressFolderOf1000Games)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BackupStartFolderOf1000Games(benchmark::State& state) {
    GameFolder& folder = Folder();
    folder.ResetGames();
    // The working folder belongs to the whole process, so it is noted here and put back after the
    // loop for whatever runs next.
    const fs::path saved = fs::current_path();
    HeadlessPlatform platform;
    Session session(platform);
    session.app.startDirectory = folder.start.string();
    std::uint64_t total = 0;
    for (auto _ : state) {
        const BackupReport report = BackupAll(session);
        // A backup that missed files would look faster than it is, so a wrong count stops the
        // benchmark.
        if (!report.written || report.files != kGames + 1) {
            state.SkipWithError("the backup did not hold every file");
            return;
        }
        total = report.total;
    }
    fs::current_path(saved);
    state.SetItemsProcessed(state.iterations() * (kGames + 1));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(total));
    state.counters["files_per_second"] = benchmark::Counter(
        static_cast<double>(kGames + 1), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BackupStartFolderOf1000Games)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RestoreAllOf1000Games(benchmark::State& state) {
    GameFolder& folder = Folder();
    folder.ResetGames();
    const fs::path saved = fs::current_path();
    HeadlessPlatform platform;
    // Nobody is there to answer, so the platform's default answer is set to All before any
    // restoring; the count checked in the loop shows whether every file was written.
    platform.defaultAnswer = Answer::All;
    Session session(platform);
    session.app.startDirectory = folder.start.string();
    // One backup, made outside the timing, serves every iteration.
    const BackupReport report = BackupAll(session);
    fs::current_path(saved);
    for (auto _ : state) {
        // A new dialog each time puts loading the backup inside the measured time along with
        // writing the files.
        RestoreDialog dialog(session);
        dialog.Load(report.file);
        if (dialog.RestoreSelected().restored != kGames + 1) {
            state.SkipWithError("the restore did not write every file");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * (kGames + 1));
    state.counters["files_per_second"] = benchmark::Counter(
        static_cast<double>(kGames + 1), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_RestoreAllOf1000Games)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace qor
