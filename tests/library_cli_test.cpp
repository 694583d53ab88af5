// qor library build and qor library find, run in-process through the tool's dispatcher.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/commands.h"
#include "library_test_support.h"
#include "platform/headless_platform.h"
#include "support/qor_run.h"

namespace qor {
namespace {

using namespace library_test;

using test_support::Qor;
using test_support::QorRun;

// Checks the library commands as a user meets them, by exit status, standard output and standard
// error. The fixture saves three small games, one of them excluded, into a scratch folder. Most
// tests then run a build, which writes the library files there, and follow it with a find, which
// loads those files and looks a position up. Between the two steps a test may alter or remove game
// files or library files to see what the look-up reports, so a build has to come before such
// changes.
class LibraryCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        // Gives 4 positions. The next game gives 3 in its line and 2 in its variation, which makes
        // the 9 positions the tests expect.
        StartGame(session, {"e4", "e5", "Nf3", "Nc6"});
        SaveAs(session, folder / "one.qor", GameResult::WhiteWin, PlayedAs::White);
        StartGame(session, {"e4", "c5", "Nf3"});
        // Takes up e5 in place of c5, so this variation reaches the same position after Nf3 as the
        // first game does.
        AddVariation(session, 1, {"e5", "Nf3"});
        SaveAs(session, folder / "club games" / "two.qor", GameResult::Draw, PlayedAs::Black);
        SaveAs(session, folder / "three.qor", GameResult::Draw, PlayedAs::Black, true);
    }
    std::string Folder() const { return folder.path().string(); }

    ScratchFolder folder;
    HeadlessPlatform platform;
    Session session{platform};
};

TEST_F(LibraryCommand, BuildPrintsTheExcludedGamesAndTheClosingMessage) {
    const QorRun run = Qor({"library", "build", Folder()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Excluding " + (folder / "three.qor").string() +
                           "\nLibrary information from 2 files, 9 positions.  Reload RIDUzure\n");
    EXPECT_EQ(DecodeGames(ReadBytes(folder / "LibFile1.dat")).size(), 2u);

    // Depth 2 keeps one half-move per game, so each gives its e4 and the variation, which starts
    // at the second half-move, gives nothing.
    const QorRun shallow = Qor({"library", "build", Folder(), "--depth", "2"});
    EXPECT_EQ(shallow.status, 0) << shallow.err;
    EXPECT_NE(shallow.out.find("2 files, 2 positions."), std::string::npos) << shallow.out;
}

TEST_F(LibraryCommand, FindListsTheHitsInListOrderThenTheTotals) {
    ASSERT_EQ(Qor({"library", "build", Folder()}).status, 0);
    const std::string club = (folder / "club games").string() + "/";
    const QorRun byFen = Qor({"library", "find", Folder(),
                              "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3"});
    EXPECT_EQ(byFen.status, 0) << byFen.err;
    // The last column is the node id. The start node takes 1, so e4 is 2 and the fourth half-move,
    // Nc6, is 5.
    EXPECT_EQ(byFen.out,
              "1-0\tWhite\t" + Folder() + "/\tone.qor\t   5\n" + "1 White, 0 Drawn, 0 Black.\n");

    const QorRun byMoves = Qor({"library", "find", Folder(), "e4", "e5", "Nf3"});
    EXPECT_EQ(byMoves.status, 0) << byMoves.err;
    // The first hit lies in the variation of two.qor: its node id is shown without the minus sign,
    // and a question mark stands before the colour. The second is the game line of one.qor, where
    // Nf3 is node 4.
    EXPECT_EQ(byMoves.out, "\xC2\xBD-\xC2\xBD\t? Black\t" + club + "\ttwo.qor\t   6\n" +
                               "1-0\tWhite\t" + Folder() + "/\tone.qor\t   4\n" +
                               "1 White, 1 Drawn, 0 Black.\n");

    // The game's own hits are not listed.
    const QorRun byGame =
        Qor({"library", "find", Folder(), "--game", (folder / "one.qor").string(), "--ply", "3"});
    EXPECT_EQ(byGame.status, 0) << byGame.err;
    EXPECT_EQ(byGame.out, "\xC2\xBD-\xC2\xBD\t? Black\t" + club + "\ttwo.qor\t   6\n" +
                              "0 White, 1 Drawn, 0 Black.\n");

    // Finding nothing is not an error: the status stays 0 and the totals are still printed.
    const QorRun none = Qor({"library", "find", Folder(), "d4"});
    EXPECT_EQ(none.status, 0) << none.err;
    EXPECT_EQ(none.out, "0 White, 0 Drawn, 0 Black.\n");
}

TEST_F(LibraryCommand, FindNamesTheChangedGamesOnStderr) {
    ASSERT_EQ(Qor({"library", "build", Folder()}).status, 0);
    // Moves the time back, not forward: a game counts as changed when its time differs from the
    // recorded one, not just when it is newer. Two days is far more than the two-second step of
    // the stored time.
    std::filesystem::last_write_time(
        folder / "one.qor",
        std::filesystem::last_write_time(folder / "one.qor") - std::chrono::hours(48));
    const QorRun run = Qor({"library", "find", Folder(), "e4"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find((folder / "one.qor").string() + "\n"), std::string::npos) << run.err;
    // The changed one.qor is taken off the load message with its 4 positions, leaving 1 file and 5
    // positions.
    EXPECT_NE(run.err.find("Library information from 1 files, 5 positions."), std::string::npos);
    EXPECT_EQ(run.out, "\xC2\xBD-\xC2\xBD\tBlack\t" + (folder / "club games").string() +
                           "/\ttwo.qor\t   2\n0 White, 1 Drawn, 0 Black.\n");
}

// A look-up asks only the files of its hits whether they changed: a changed game that does
// not reach the position is not named, and the load message counts it.
TEST_F(LibraryCommand, FindAsksOnlyTheFilesOfItsHits) {
    ASSERT_EQ(Qor({"library", "build", Folder()}).status, 0);
    std::filesystem::last_write_time(
        folder / "one.qor",
        std::filesystem::last_write_time(folder / "one.qor") - std::chrono::hours(48));
    const QorRun none = Qor({"library", "find", Folder(), "d4"});
    EXPECT_EQ(none.status, 0) << none.err;
    // one.qor has changed, yet it is still counted among the 2 files, because no hit led to it.
    EXPECT_EQ(none.err, "Library information from 2 files, 9 positions.\n");
    EXPECT_EQ(none.out, "0 White, 0 Drawn, 0 Black.\n");

    // A file that is gone is treated like a changed one: it is named in the same list and its
    // positions are taken off, which brings the counts to zero while the status stays 0.
    std::filesystem::remove(folder / "club games" / "two.qor");
    const QorRun gone = Qor({"library", "find", Folder(), "e4"});
    EXPECT_EQ(gone.status, 0) << gone.err;
    EXPECT_EQ(gone.err, "Games changed since Library Create - not included in Hit tests ...\n" +
                            (folder / "one.qor").string() + "\n" +
                            (folder / "club games" / "two.qor").string() +
                            "\nLibrary information from 0 files, 0 positions.\n");
    EXPECT_EQ(gone.out, "0 White, 0 Drawn, 0 Black.\n");
}

TEST_F(LibraryCommand, AGameLeftOutIsNamedOnStderrWithStatusOne) {
    // The stored text would be "deep/", 124 characters of file name and " Dw", 132 in all against
    // the 123 a record holds.
    const std::filesystem::path deep = folder / "deep" / (std::string(120, 'd') + ".qor");
    StartGame(session, {"d4"});
    SaveAs(session, deep, GameResult::Draw, PlayedAs::White);
    const QorRun run = Qor({"library", "build", Folder()});
    // Status 1 reports the game left out, but the library is still written from the other two.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Excluding " + deep.string() + " ("), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("Library information from 2 files, 9 positions."), std::string::npos);
}

TEST_F(LibraryCommand, RefusedArguments) {
    struct Case {
        std::vector<std::string> args;
        int status;
    };
    const std::string absent = (folder / "absent").string();
    // Status 1 stands for arguments that are wrong in themselves, 2 for well-formed ones that
    // cannot be carried out. The look-up without a library relies on the builds listed before it
    // being refused, since a successful one would leave files behind.
    const Case cases[] = {
        {{"library"}, 1},
        {{"library", "make", Folder()}, 1},
        {{"library", "build", Folder(), "--depth", "0"}, 1},
        {{"library", "build", Folder(), "--depth", "x"}, 1},
        {{"library", "build", absent}, 2},
        {{"library", "find", Folder(), "e4"}, 2},  // no library built yet
        {{"library", "find", Folder(), "--game", "x.qor"}, 1},
    };
    for (const Case& c : cases) {
        const QorRun run = Qor(c.args);
        EXPECT_EQ(run.status, c.status) << ::testing::PrintToString(c.args) << run.err;
    }
    ASSERT_EQ(Qor({"library", "build", Folder()}).status, 0);
    // The game line has 4 half-moves, so 5 is the first number beyond it.
    const QorRun tooFar =
        Qor({"library", "find", Folder(), "--game", (folder / "one.qor").string(), "--ply", "5"});
    EXPECT_EQ(tooFar.status, 2);
    // The load is told first, as the library is loaded before the position is looked for.
    EXPECT_EQ(tooFar.err,
              "Library information from 2 files, 9 positions.\nqor library find: the "
              "game line of " +
                  (folder / "one.qor").string() + " has 4 half-moves\n");
}

// Both games reach positions of one key; neither is a hit of the other.
TEST(LibraryCommandKeys, PositionsOfOneKeyAreNoHitsOfEachOther) {
    // After its one move the first game has kings on b3 and b5, the second on b2 and b6, both with
    // a black pawn on b4.
    ScratchFolder folder;
    WriteBytes(folder / "kc.pgn",
               "[Event \"a\"]\n[SetUp \"1\"]\n[FEN \"8/8/8/1k6/1p6/8/1K6/8 w - - 0 1\"]\n"
               "[Result \"*\"]\n\n1. Kb3 *\n\n"
               "[Event \"b\"]\n[SetUp \"1\"]\n[FEN \"8/8/1k6/8/1p6/8/2K5/8 w - - 0 1\"]\n"
               "[Result \"*\"]\n\n1. Kb2 *\n");
    const std::string kc = (folder / "kc").string();
    // The import writes the games as numbered files into the folder kc, and the option lets the
    // build take them in.
    ASSERT_EQ(Qor({"import", (folder / "kc.pgn").string(), kc, "--include-in-library"}).status, 0);
    ASSERT_EQ(Qor({"library", "build", kc}).status, 0);
    for (const char* game : {"0001.qor", "0002.qor"}) {
        const QorRun run =
            Qor({"library", "find", kc, "--game", (folder / "kc" / game).string(), "--ply", "1"});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "0 White, 0 Drawn, 0 Black.\n") << game;
    }
    // By FEN, either side to move: the one game that reached it.
    const QorRun byFen = Qor({"library", "find", kc, "8/8/1k6/8/1p6/8/1K6/8 w - - 0 1"});
    EXPECT_EQ(byFen.status, 0) << byFen.err;
    // The game has no result and no colour played, so the first two columns are empty and the hit
    // adds to none of the three totals.
    EXPECT_EQ(byFen.out, "\t\t" + kc + "/\t0002.qor\t   2\n0 White, 0 Drawn, 0 Black.\n");
}

// When no library loads, find says which file and why, prints no hits and exits 2.
TEST_F(LibraryCommand, FindOfALibraryThatDoesNotLoadNamesTheFileAndExitsTwo) {
    ASSERT_EQ(Qor({"library", "build", Folder()}).status, 0);
    const std::string games = ReadBytes(folder / "LibFile1.dat");
    const std::string positions = ReadBytes(folder / "LibFile2.dat");
    std::string forged = games;
    const auto record = EncodeGameRecord({"../../etc/passwd W-", 0});
    // The replacement has the size of one record, so the later records keep their places and the
    // file stays well-formed apart from the path.
    forged.replace(0, record.size(), record.data(), record.size());
    std::string elsewhere = games;
    const auto absolute = EncodeGameRecord({"/etc/passwd W-", 0});
    elsewhere.replace(kGameRecordSize, absolute.size(), absolute.data(), absolute.size());
    std::string beyond = positions;
    // The game number comes first in a position record, lowest byte first, so changing this one
    // byte is enough.
    beyond[kPositionRecordSize] = 99;  // the second record names game 99

    struct Case {
        const char* what;
        const char* file;
        std::optional<std::string> bytes;  // none: the file is removed
        const char* reason;
    };
    // The cuts fall inside a record: 200 bytes are one game record of 128 and part of the second,
    // 40 bytes are two position records of 16 and half of the third.
    const Case cases[] = {
        {"no game list", "LibFile1.dat", std::nullopt, "No such file or directory"},
        {"no positions", "LibFile2.dat", std::nullopt, "No such file or directory"},
        {"a game list cut off", "LibFile1.dat", games.substr(0, 200), "record 2 is cut off"},
        {"a path out of the folder", "LibFile1.dat", forged,
         "record 1: the game path ../../etc/passwd leads out of the folder"},
        {"a full path elsewhere", "LibFile1.dat", elsewhere,
         "record 2: the game path /etc/passwd leads out of the folder"},
        {"a position of no game", "LibFile2.dat", beyond,
         "record 2 names a game the game list does not hold"},
        {"positions cut off", "LibFile2.dat", positions.substr(0, 40), "it ends inside record 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both files are put back before one is spoilt, so each case meets a single fault and the
        // reason can be tied to it. The spoilt file is removed first, which is also how a case
        // without bytes gets its missing file.
        WriteBytes(folder / "LibFile1.dat", games);
        WriteBytes(folder / "LibFile2.dat", positions);
        std::filesystem::remove(folder / c.file);
        if (c.bytes) WriteBytes(folder / c.file, *c.bytes);
        const QorRun run = Qor({"library", "find", Folder(), "e4"});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("Cannot load from the library files - use Library | Create\n"),
                  std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find((folder / c.file).string() + ": " + c.reason + "\n"),
                  std::string::npos)
            << run.err;
        // Changed games are listed one path to a line, so a line ending in passwd would mean that
        // a path outside the folder had been taken for a game file.
        EXPECT_EQ(run.err.find("passwd\n"), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace qor
