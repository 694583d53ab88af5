// qor awaiting over a folder of real game files: the rows of both sections, their order, the
// unreadable files on stderr and the exit status.
#include <gtest/gtest.h>

#include "cli/commands.h"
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
    session.app.currentNode->Received = received;
    session.app.currentNode->Sent = sent;
    // The header texts are Latin-1 bytes, while the output expected below has the same letters as
    // two-byte UTF-8, \xfc becoming \xc3\xbc, so the command has to convert them on the way out.
    session.header.White = played == PlayedAs::White ? "Me" : "M\xfcller, Karl";
    session.header.Black = played == PlayedAs::White ? "Jones" : "Me";
    session.header.Tournament = "Cup \xe9t\xe9";
    session.header.IPlayed = played;
    std::filesystem::create_directories(file.parent_path());
    // Two arguments do not fit the helper above, so this call reaches the game writer found
    // through the Session argument. A failed ASSERT leaves just this helper; the calling test runs
    // on.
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
    // A fixed today makes the waits countable: b has waited 12 days since 10 December, a 2 days
    // since the 20th, c 21 days since the 1st. Although c has waited longest it comes last,
    // because the rows of their-move follow those of my-move.
    const QorRun run = Qor({"awaiting", folder.path().string(), "--today", "2026-12-22"});
    EXPECT_EQ(run.status, kExitOk) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "my-move\t12\t2026-12-10\tM\xc3\xbcller, Karl\tCup \xc3\xa9t\xc3\xa9\td4\t" +
                           b.string() + "\n" +
                           "my-move\t2\t2026-12-20\tJones\tCup \xc3\xa9t\xc3\xa9\te5\t" +
                           a.string() + "\n" +
                           "their-move\t21\t2026-12-01\tJones\tCup \xc3\xa9t\xc3\xa9\tNf3\t" +
                           c.string() + "\n");
}

TEST(AwaitingCommand, NamesUnreadableFilesAndRefusesWhatItCannotRun) {
    ScratchFolder folder;
    storage_test::WriteBytes(folder / "bad.qor", "not a game");
    // A folder that can be scanned but holds an unreadable file ends with kExitUsage and names the
    // file on stderr; a folder that does not exist ends with kExitRefused instead.
    const QorRun run = Qor({"awaiting", folder.path().string()});
    EXPECT_EQ(run.status, kExitUsage);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "qor awaiting: " + (folder / "bad.qor").string() + ": not a game file\n");

    EXPECT_EQ(Qor({"awaiting", (folder / "missing").string()}).status, kExitRefused);
    EXPECT_EQ(Qor({"awaiting"}).status, kExitUsage);
    EXPECT_EQ(Qor({"awaiting", folder.path().string(), "--today", "someday"}).status, kExitUsage);
}

}  // namespace
}  // namespace qor::cli
