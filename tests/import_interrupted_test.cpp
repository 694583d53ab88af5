// Imports cut off by a kill or stopped by a full disk: every game file whole or absent, the
// marker kept, the import resumed with only the games not yet written, and what was written
// counted honestly.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include "interchange/pgn_listing.h"
#include "interchange/range_import.h"
#include "platform/headless_platform.h"
#include "shell/logic/import_commands.h"
#include "storage/text_file.h"
#include "storage_test_support.h"
#include "support/qor_run.h"

namespace qor {
namespace {

namespace fs = std::filesystem;
using storage_test::NamesIn;
using storage_test::ReadBytes;
using storage_test::ScratchFolder;
using storage_test::WriteBytes;
using test_support::Qor;
using test_support::QorRun;

// Many games, every seventh of them faulty, so that an import cut off has some of each
// behind it and some of each ahead.
std::string ManyGames(int count) {
    // The faulty games try 2. Ke3 with the king on e1, two squares away, and so stop after two
    // plies. Of 400 games 57 are faulty, of 8 only game 7, and of 3 none.
    std::string text;
    for (int i = 1; i <= count; ++i) {
        text += "[Event \"Game " + std::to_string(i) + "\"]\r\n[White \"W" + std::to_string(i) +
                "\"]\r\n\r\n";
        text += i % 7 == 0 ? "1. d4 d5 2. Ke3 0-1\r\n\r\n"
                           : "1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Ba4 Nf6 5. O-O Be7 6. Re1 b5 7. Bb3 "
                             "d6 8. c3 O-O 9. h3 1-0\r\n\r\n";
    }
    return text;
}

// Runs the import in a child process and kills it with SIGKILL once `after` games are done.
void ImportKilledAfter(const PgnFile& file, const RangeImportRequest& request, int after) {
    // A process of its own is needed because SIGKILL cannot be caught: no destructor runs and no
    // cleanup happens, just as in a real kill, while the test itself lives on.
    const pid_t child = fork();
    if (child == 0) {
        // The counter belongs to the child. The import raises it and the killer thread watches it,
        // so `after` is a lower bound: more games may be done by the time the signal strikes.
        std::atomic<int> done{0};
        RangeImportRequest killed = request;
        killed.done = &done;
        std::thread killer([&done, after] {
            while (done < after)
                std::this_thread::yield();
            ::kill(::getpid(), SIGKILL);
        });
        // If the import ends before the killer strikes, the child kills itself, so the parent sees
        // a death by signal either way.
        ImportRange(file, killed);
        ::kill(::getpid(), SIGKILL);
        killer.join();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
}

TEST(InterruptedImport, AKilledImportLeavesWholeFilesAndItsResumeWritesTheRest) {
    ScratchFolder folder;
    const int count = 400;
    WriteBytes(folder / "games.pgn", ManyGames(count));
    const PgnFile file(ManyGames(count));

    // The undisturbed import that the interrupted ones are measured against, file by file. Its
    // marker has to be gone at the end, since the marker is what makes a folder count as
    // interrupted.
    RangeImportRequest clean;
    clean.folder = folder / "clean";
    clean.source = folder / "games.pgn";
    clean.to = count;
    const RangeImportOutcome whole = ImportRange(file, clean);
    ASSERT_EQ(whole.games, count);
    EXPECT_FALSE(fs::exists(clean.folder / kImportMarkerName));

    // One thread and four, because with several threads games need not be finished in the order of
    // their numbers and the cut can leave gaps.
    for (unsigned threads : {1u, 4u}) {
        SCOPED_TRACE(threads);
        RangeImportRequest request = clean;
        request.folder = folder / ("cut" + std::to_string(threads));
        request.threads = threads;
        ImportKilledAfter(file, request, 150);

        // Whatever is there is whole: each game file is the one a clean import writes.
        const std::optional<InterruptedImport> interrupted = FindInterruptedImport(request.folder);
        ASSERT_TRUE(interrupted);
        EXPECT_EQ(interrupted->from, 1);
        EXPECT_EQ(interrupted->to, count);
        int before = 0;
        // Only names ending in .qor are counted and compared; the marker lies in the folder as
        // well.
        for (const std::string& name : NamesIn(request.folder)) {
            if (!name.ends_with(".qor")) continue;
            ++before;
            EXPECT_EQ(ReadBytes(request.folder / name), ReadBytes(clean.folder / name)) << name;
        }
        // The bounds are loose because the number of files at the moment of the kill varies from
        // run to run. The upper one makes sure that there is something left to resume.
        EXPECT_GE(before, 100);
        EXPECT_LT(before, count);

        // Running it again as new is refused with the offer to resume.
        const RangeImportOutcome refused = ImportRange(file, request);
        EXPECT_EQ(refused.verdict, RangeImportVerdict::Interrupted);
        EXPECT_EQ(refused.message, request.folder.string() + " holds an import of " +
                                       fs::absolute(clean.source).string() +
                                       " that did not finish");

        // The resumed request is built from the folder and what its marker records. Files already
        // there are kept and not imported again, so kept and newly written games add up to 400,
        // and the whole games of both parts to those of the clean import.
        const RangeImportOutcome resumed =
            ImportRange(file, ResumeRequest(request.folder, *interrupted));
        ASSERT_EQ(resumed.verdict, RangeImportVerdict::Done);
        EXPECT_EQ(resumed.kept, before);
        EXPECT_EQ(resumed.games, count - before);
        EXPECT_EQ(resumed.whole + resumed.keptWhole, whole.whole);
        // Equal lists of names also mean that the marker is gone and nothing from the interruption
        // was left lying about.
        EXPECT_EQ(NamesIn(request.folder), NamesIn(clean.folder));
        for (const std::string& name : NamesIn(clean.folder))
            EXPECT_EQ(ReadBytes(request.folder / name), ReadBytes(clean.folder / name)) << name;
    }
}

// A child process whose files may not grow beyond `limit` bytes: each write past it fails with
// "File too large", as writes on a full disk fail with "No space left on device".
QorRun QorWithFileSizeLimit(const std::vector<std::string>& args, rlim_t limit) {
    // The limit is set in a child process because it holds for the whole process, and lowering the
    // hard limit too cannot be undone without privileges. It applies to regular files only, so the
    // report still gets through the pipe.
    int pipes[2];
    EXPECT_EQ(pipe(pipes), 0);
    const pid_t child = fork();
    if (child == 0) {
        ::close(pipes[0]);
        // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error that
        // the program can report.
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit small {};
        small.rlim_cur = small.rlim_max = limit;
        setrlimit(RLIMIT_FSIZE, &small);
        const QorRun run = Qor(args);
        // Status, line feed, output, zero byte, errors. The first line feed ends the status, so
        // the output may have lines of its own.
        const std::string report = std::to_string(run.status) + "\n" + run.out + '\0' + run.err;
        if (::write(pipes[1], report.data(), report.size()) < 0) _exit(3);
        _exit(0);
    }
    ::close(pipes[1]);
    std::string report;
    char buffer[4096];
    // Reading ends only when no write end is open, which is why the parent closes its own first.
    // Waiting for the child comes after the reading: a child with more to say than the pipe holds
    // would otherwise block for ever.
    for (ssize_t n; (n = ::read(pipes[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<std::size_t>(n));
    ::close(pipes[0]);
    waitpid(child, nullptr, 0);
    QorRun run;
    const std::size_t line = report.find('\n');
    const std::size_t nul = report.find('\0');
    // A child that died before reporting leaves no separators; the default run is returned then,
    // instead of parsing a broken report.
    if (line == std::string::npos || nul == std::string::npos) return run;
    run.status = std::stoi(report.substr(0, line));
    run.out = report.substr(line + 1, nul - line - 1);
    run.err = report.substr(nul + 1);
    return run;
}

TEST(InterruptedImport, NothingWrittenIsToldWithTheReasonAndTheImportResumesLater) {
    ScratchFolder folder;
    WriteBytes(folder / "games.pgn", ManyGames(3));
    const std::string out = (folder / "out").string();
    // Room for the marker, not for a game.
    const QorRun full =
        QorWithFileSizeLimit({"import", (folder / "games.pgn").string(), out, "--jobs", "1"}, 350);
    EXPECT_EQ(full.status, 2) << full.err;
    EXPECT_EQ(full.out, "imported 0 of 3 games\n");
    for (const char* name : {"0001.qor", "0002.qor", "0003.qor", "not-imported.pgn"}) {
        EXPECT_NE(full.err.find("Cannot write " + out + "/" + name + ": File too large\n"),
                  std::string::npos)
            << full.err;
    }
    EXPECT_NE(full.err.find("--resume imports the games not yet written"), std::string::npos);
    // The failed writes leave no partial game files behind, only the marker that makes the resume
    // possible.
    EXPECT_EQ(NamesIn(out), std::vector<std::string>{std::string(kImportMarkerName)});

    const QorRun resumed = Qor({"import", (folder / "games.pgn").string(), out, "--resume"});
    EXPECT_EQ(resumed.status, 0) << resumed.err;
    EXPECT_EQ(resumed.out, "imported 3 of 3 games (0 written before the interruption)\n");
    EXPECT_EQ(NamesIn(out), (std::vector<std::string>{"0001.qor", "0002.qor", "0003.qor"}));

    // Nothing left to resume.
    const QorRun again = Qor({"import", (folder / "games.pgn").string(), out, "--resume"});
    EXPECT_EQ(again.status, 2);
    EXPECT_EQ(again.err, out + " holds no import that did not finish\n");
}

TEST(InterruptedImport, GamesThatCouldNotBeWrittenGoIntoTheFileOfTextsToMend) {
    ScratchFolder folder;
    const PgnFile file(ManyGames(8));
    RangeImportRequest request;
    request.folder = folder / "out";
    request.to = 8;
    // Game 3's name is taken by a folder, game 5's by a link: neither is written over.
    ASSERT_EQ(ImportRange(file, request).games, 8);
    // The import just done shows that all eight games can be written when nothing is in the way.
    // The folder is then emptied and set up by hand as an interrupted one.
    fs::remove_all(request.folder);
    fs::create_directory(request.folder);
    WriteBytes(folder / "outside", "theirs");
    // Made as an interrupted import would leave it.
    WriteBytes(request.folder / kImportMarkerName,
               "QOR Chess import\r\nsource games.pgn\r\nfrom 1\r\nto 8\r\nlanguage E\r\n"
               "yahoo 0\r\nvariations 0\r\nexclude 1\r\nstopped 7\r\n");
    fs::create_directory(request.folder / "0003.qor");
    fs::create_symlink(folder / "outside", request.folder / "0005.qor");
    // Its content is no game at all, so any rewriting of game 7 would show in the comparison
    // below.
    WriteBytes(request.folder / "0007.qor", "written before");

    const std::optional<InterruptedImport> interrupted = FindInterruptedImport(request.folder);
    ASSERT_TRUE(interrupted);
    EXPECT_EQ(interrupted->stopped, std::vector<int>{7});
    const RangeImportOutcome outcome =
        ImportRange(file, ResumeRequest(request.folder, *interrupted));
    // Of the eight games, number 7 is kept and 3 and 5 are blocked, which leaves 1, 2, 4, 6 and 8:
    // five. The kept one does not count as whole because the marker lists 7 as stopped.
    EXPECT_EQ(outcome.kept, 1);
    EXPECT_EQ(outcome.keptWhole, 0);
    EXPECT_EQ(outcome.games, 5);
    ASSERT_EQ(outcome.unwritten.size(), 2u);
    EXPECT_EQ(outcome.unwritten[0].name, "0003.qor");
    EXPECT_EQ(outcome.unwritten[0].reason, std::errc::is_a_directory);
    EXPECT_EQ(outcome.unwritten[1].name, "0005.qor");
    EXPECT_EQ(outcome.unwritten[1].reason, std::errc::too_many_symbolic_link_levels);
    // The link's target is unchanged: the import did not write through the link.
    EXPECT_EQ(ReadBytes(folder / "outside"), "theirs");
    EXPECT_EQ(ReadBytes(request.folder / "0007.qor"), "written before");
    // The texts of the games not written and of the one that stopped before the interruption.
    const std::string kept = ReadBytes(request.folder / kNotImportedFileName);
    EXPECT_NE(kept.find("[Event \"Game 3\"]"), std::string::npos);
    EXPECT_NE(kept.find("[Event \"Game 5\"]"), std::string::npos);
    EXPECT_NE(kept.find("[Event \"Game 7\"]"), std::string::npos);
    EXPECT_EQ(kept.find("[Event \"Game 1\"]"), std::string::npos);
    // Still resumable once the folder and the link are gone.
    EXPECT_TRUE(FindInterruptedImport(request.folder));
}

TEST(InterruptedImport, AFolderThatCannotBeMadeIsToldWithTheSystemsReason) {
    ScratchFolder folder;
    WriteBytes(folder / "games.pgn", ManyGames(1));
    // A plain file where a folder is needed: nothing can be created below it, and the system's
    // reason for that has to reach the user.
    WriteBytes(folder / "file", "");
    const std::string out = (folder / "file" / "out").string();
    const QorRun run = Qor({"import", (folder / "games.pgn").string(), out});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "Could not create a new subdir/folder " + out + " : Not a directory\n");
}

TEST(InterruptedImport, TheWindowOffersToResumeAnImportOfTheSameFile) {
    ScratchFolder folder;
    const std::string text = ManyGames(50);
    WriteBytes(folder / "games.pgn", text);
    const PgnFile file(text);
    HeadlessPlatform platform;
    Session session(platform);
    session.app.startDirectory = folder.path().string();

    RangeImportRequest request;
    // The folder that ImportSelection arrives at from the start directory and the name "games", so
    // the window meets the import that was killed.
    request.folder = folder / "games";
    request.source = folder / "games.pgn";
    request.to = 50;
    ImportKilledAfter(file, request, 20);
    ASSERT_TRUE(FindInterruptedImport(request.folder));

    // Answers are queued before the command that asks. Declining leaves the marker in place, so
    // the offer can be made again, and the window says why nothing was imported.
    platform.QueueAnswer(Answer::No);
    ImportSelection(session, file, "1", "50", "games", true, folder / "games.pgn");
    EXPECT_TRUE(FindInterruptedImport(request.folder));
    ASSERT_EQ(platform.questions.size(), 1u);
    EXPECT_EQ(platform.questions[0].text,
              request.folder.string() + " holds an import of " + request.source.string() +
                  " that did not finish. Resume it, importing only the games not yet written?");
    EXPECT_EQ(platform.MessageTexts(),
              std::vector<std::string>{request.folder.string() + " holds an import of " +
                                       request.source.string() + " that did not finish"});

    platform.messages.clear();
    platform.QueueAnswer(Answer::Yes);
    const RangeImportOutcome outcome =
        ImportSelection(session, file, "1", "50", "games", true, folder / "games.pgn");
    // Faulty games are written up to their fault and count as well, so written and kept games
    // together make all fifty.
    EXPECT_EQ(outcome.games + outcome.kept, 50);
    EXPECT_FALSE(FindInterruptedImport(request.folder));
    EXPECT_TRUE(fs::exists(request.folder / "0050.qor"));
}

}  // namespace
}  // namespace qor
