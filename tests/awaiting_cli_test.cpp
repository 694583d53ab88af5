// qor awaiting over a folder of real game files: the rows of both sections, their order, the
// unreadable files on stderr and the exit status.
#include <gtest/gtest.h>

#include "cli/commands.h"
#include "storage/server_game_record.h"
#include "storage_test_support.h"
#include "support/qor_run.h"

namespace qor::cli {
namespace {

using storage_test::ScratchFolder;
using test_support::Qor;
using test_support::QorRun;

// A game of mine after the moves, with dates on its last move.
void WriteGame(const std::filesystem::path& file, PlayedAs played,
               std::initializer_list<std::string_view> moves, std::string_view received,
               std::string_view sent) {
    HeadlessPlatform platform;
    storage_test::RecordingView view;
    Session session(platform, view);
    NewGame(session, false);
    RebuildLegalMoves(session);
    for (std::string_view move : moves)
        storage_test::Play(session, move);
    // After the loop the current node is the last move played, so the dates land on the node whose
    // dates give the wait.
    session.app.currentNode->Received = received;
    session.app.currentNode->Sent = sent;
    // The header holds Latin-1 bytes, \xfc for ü, while the command prints UTF-8, so the expected
    // rows spell it \xc3\xbc.
    session.header.White = played == PlayedAs::White ? "Me" : "M\xfcller, Karl";
    session.header.Black = played == PlayedAs::White ? "Jones" : "Me";
    session.header.Tournament = "Cup \xe9t\xe9";
    session.header.IPlayed = played;
    std::filesystem::create_directories(file.parent_path());
    // This helper hides the library's WriteGame from ordinary lookup; the Session argument brings
    // it back through its namespace, and the two arguments select it. A failed ASSERT leaves just
    // this helper, and the test goes on.
    ASSERT_TRUE(WriteGame(session, file.string()));
}

TEST(AwaitingCommand, PrintsBothSectionsLongestWaitFirst) {
    ScratchFolder folder;
    const auto a = folder / "a.qor";
    const auto b = folder / "sub" / "b.qor";
    const auto c = folder / "c.qor";
    WriteGame(a, PlayedAs::White, {"e4", "e5"}, "2026.12.20", "");
    WriteGame(b, PlayedAs::Black, {"d4"}, "10 Dec 26", "");
    WriteGame(c, PlayedAs::White, {"e4", "c5", "Nf3"}, "", "2026.12.01");
    const QorRun run = Qor({"awaiting", folder.path().string(), "--today", "2026-12-22"});
    EXPECT_EQ(run.status, kExitOk) << run.err;
    EXPECT_EQ(run.err, "");
    // b waits 12 days from 10 December and comes before a with 2, although a.qor is first by path.
    // c has three plies, so Black is to move and its 21 days stand in the second section. The
    // typed date "10 Dec 26" is printed in ISO form.
    EXPECT_EQ(run.out, "my-move\t12\t2026-12-10\tM\xc3\xbcller, Karl\tCup \xc3\xa9t\xc3\xa9\td4\t" +
                           b.string() + "\n" +
                           "my-move\t2\t2026-12-20\tJones\tCup \xc3\xa9t\xc3\xa9\te5\t" +
                           a.string() + "\n" +
                           "their-move\t21\t2026-12-01\tJones\tCup \xc3\xa9t\xc3\xa9\tNf3\t" +
                           c.string() + "\n");
}

// A server record beside a game file: my clock at the fetch on 20 December, my move.
void WriteRecord(const std::filesystem::path& file, long myDays, const char* control, int plies,
                 const char* message = "") {
    ServerGameRecord record;
    record.server = "ICCF";
    record.gameId = file.stem().string();
    record.fetched = Date{2026, 12, 20};
    record.myTurn = true;
    record.hasWhite = true;
    record.myMinutes = myDays * 24 * 60;
    // Seven days and 60 minutes, shown as "7d 1h": with myTurn set, the two days since the fetch
    // are not taken from the opponent's clock.
    record.opponentMinutes = 7L * 24 * 60 + 60;
    record.timeControl = control;
    record.blackElo = 2200;
    record.plies = plies;
    record.message = message;
    ASSERT_TRUE(WriteServerRecord(file, record));
}

TEST(AwaitingCommand, ServerGamesComeByMyClockAndShowIt) {
    ScratchFolder folder;
    const auto a = folder / "a.qor";  // no server: longest wait, after the server games
    const auto b = folder / "b.qor";
    const auto c = folder / "c.qor";
    WriteGame(a, PlayedAs::White, {"e4", "e5"}, "2026.11.01", "");
    WriteGame(b, PlayedAs::White, {"d4", "d5"}, "2026.12.20", "");
    WriteGame(c, PlayedAs::White, {"c4", "c5"}, "2026.12.20", "");
    WriteRecord(b, 20, "10/50d", 2);           // 18 days left on the 22nd, 9 moves to the control
    // The plies of the record count here, not the two of the game file: 17 plies are nine White
    // moves, one short of move 10.
    WriteRecord(c, 6, "10/50d", 17, "Draw?");  // 4 days left, one move to make: short
    const auto rows = [&](std::vector<std::string> extra) {
        std::vector<std::string> args{"awaiting", folder.path().string(), "--today", "2026-12-22"};
        args.insert(args.end(), extra.begin(), extra.end());
        const QorRun run = Qor(args);
        EXPECT_EQ(run.status, kExitOk) << run.err;
        std::string files;
        // The letter before each ".qor" is the file's name, so the string spells the order of the
        // rows; the step of 4 passes the extension just found.
        for (std::size_t at = 0; (at = run.out.find(".qor", at)) != std::string::npos; at += 4)
            files += run.out[at - 1];
        return std::make_pair(files, run.out);
    };
    EXPECT_EQ(rows({}).first, "cba");
    EXPECT_EQ(rows({"--sort", "per-move"}).first, "bca");  // 2 days a move against 4
    // a has waited 51 days; b and c both wait 2 and follow by path.
    EXPECT_EQ(rows({"--sort", "wait"}).first, "abc");
    const std::string clocks = rows({"--clocks"}).second;
    EXPECT_NE(clocks.find(c.string() + "\t4d !\t7d 1h\t10/50d\t2200\tDraw?\n"), std::string::npos)
        << clocks;
    // A game without a server record keeps the five clock columns, empty, so the rows have the
    // same number of fields.
    EXPECT_NE(clocks.find(a.string() + "\t\t\t\t\t\n"), std::string::npos) << clocks;
    EXPECT_NE(Qor({"awaiting", folder.path().string(), "--sort", "age"}).status, kExitOk);
}

TEST(AwaitingCommand, NamesUnreadableFilesAndRefusesWhatItCannotRun) {
    ScratchFolder folder;
    storage_test::WriteBytes(folder / "bad.qor", "not a game");
    const QorRun run = Qor({"awaiting", folder.path().string()});
    // The folder holds one file and it cannot be read: the status tells of it and stdout stays
    // empty, with the file named on stderr.
    EXPECT_EQ(run.status, kExitUsage);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "qor awaiting: " + (folder / "bad.qor").string() + ": not a game file\n");

    EXPECT_EQ(Qor({"awaiting", (folder / "missing").string()}).status, kExitRefused);
    EXPECT_EQ(Qor({"awaiting"}).status, kExitUsage);
    EXPECT_EQ(Qor({"awaiting", folder.path().string(), "--today", "someday"}).status, kExitUsage);
}

}  // namespace
}  // namespace qor::cli
