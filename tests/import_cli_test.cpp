// qor list, qor import and qor genius, run in-process through the tool's dispatcher.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/commands.h"
#include "storage/text_file.h"
#include "storage_test_support.h"
#include "support/qor_run.h"

namespace qor {
namespace {

using namespace storage_test;

using test_support::Qor;
using test_support::QorRun;

// Runs the list, import and genius commands in-process and checks their exit status, their two
// output streams and the files they leave. PGN text is written to a scratch folder and imported
// into .qor files, which the show and genius commands then take as input. Status 0 stands for full
// success and 2 for a file, folder or range that cannot be used, while 1 covers both wrong
// arguments and an import that broke off.
const std::filesystem::path kPgn = std::filesystem::path(QOR_TEST_DATA) / "pgn";

const std::string kGames =
    "[Event \"Good\"]\r\n[White \"M\xfcller\"]\r\n\r\n1. e4 e5 2. Nf3 1-0\r\n\r\n"
    "[Event \"Bad\"]\r\n\r\n1. d4 d5 2. Ke3 0-1\r\n\r\n"
    "[Event \"Third\"]\r\n\r\n1. c4 *\r\n";

TEST(ListCommand, PrintsNumberLineAndDetailsInUtf8) {
    const QorRun run = Qor({"list", (kPgn / "crlf-windows1252.pgn").string()});
    EXPECT_EQ(run.status, 0) << run.err;
    // The literal is split after \xb1 because the next letter, a, is also a hex digit and would
    // otherwise be taken into the escape.
    EXPECT_EQ(run.out,
              "1\t1\tFernschach Pokal : K\xc3\xb6ln : 2019.04.01 : 1 : M\xc3\xbcller, J\xc3\xbcrgen"
              " : Fran\xc3\xa7ois, Andr\xc3\xa9 : 1-0\n"
              "2\t11\tFernschach Pokal : Ojeda, Pe\xc3\xb1"
              "a : \xc5\xa0ime\xc5\xa1 : 0-1\n");
    EXPECT_EQ(Qor({"list", (kPgn / "absent.pgn").string()}).status, 2);
    EXPECT_EQ(Qor({"list"}).status, 1);
}

TEST(ImportCommand, ImportsTheGamesAndNamesThoseThatStopped) {
    ScratchFolder folder;
    WriteBytes(folder / "games.pgn", kGames);
    const std::string out = (folder / "out").string();
    const QorRun run = Qor({"import", (folder / "games.pgn").string(), out, "--jobs", "2"});
    // One stopped game is enough for status 1, though the other two are imported.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "imported 2 of 3 games\n");
    EXPECT_EQ(run.err,
              "game 2 (line 6): This move (Ke3) not recognised\n"
              "the games not imported whole are in " +
                  (folder / "out" / "not-imported.pgn").string() + "\n");
    // The stopped game also gets its .qor file, besides having its text put in not-imported.pgn.
    for (const char* name : {"0001.qor", "0002.qor", "0003.qor", "not-imported.pgn"})
        EXPECT_TRUE(std::filesystem::exists(folder / "out" / name)) << name;

    // The import makes its own target folder and refuses one that is already there, so the same
    // command cannot succeed twice.
    const QorRun again = Qor({"import", (folder / "games.pgn").string(), out});
    EXPECT_EQ(again.status, 2);
    EXPECT_EQ(again.err, "Could not create a new subdir/folder " + out + " : Already exists?\n");
}

TEST(ImportCommand, TakesARangeTheLanguageAndTheLibraryChoice) {
    ScratchFolder folder;
    WriteBytes(folder / "games.pgn",
               "[Event \"A\"]\n1. e4 e5 2. Sf3 *\n[Event \"B\"]\n1. d4 d5 2. Sf3 *\n");
    const std::string out = (folder / "out").string();
    const QorRun run = Qor({"import", (folder / "games.pgn").string(), out, "--from", "2", "--to",
                            "2", "--language", "deutsch", "--include-in-library"});
    EXPECT_EQ(run.status, 0) << run.err;
    // The total counts the games chosen, not those in the file, while the file name keeps the
    // game's number in the PGN: game 2 becomes 0002.qor.
    EXPECT_EQ(run.out, "imported 1 of 1 games\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "out" / "0001.qor"));
    const QorRun shown = Qor({"show", (folder / "out" / "0002.qor").string()});
    // Sf3 is read with German piece letters and shown with the English N.
    EXPECT_NE(shown.out.find("Game: 1. d4 d5 2. Nf3"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("Flags: LGW*"), std::string::npos) << shown.out;

    // The file has only two games, so a range from 3 is refused.
    const QorRun badRange = Qor(
        {"import", (folder / "games.pgn").string(), (folder / "other").string(), "--from", "3"});
    EXPECT_EQ(badRange.status, 2);
    EXPECT_EQ(badRange.err, "Invalid range of Game numbers\n");
    // Nothing here creates a.pgn. Status 1 rather than 2 shows that the arguments are judged
    // before the file is.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"import"},
                                               {"import", "a.pgn"},
                                               {"import", "a.pgn", "d", "--from", "x"},
                                               {"import", "a.pgn", "d", "--language", "latin"},
                                               {"import", "a.pgn", "d", "--jobs", "0"},
                                               {"import", "a.pgn", "d", "--what"}}) {
        EXPECT_EQ(Qor(args).status, 1) << args.back();
    }
}

TEST(GeniusCommand, ExportsAndImportsTheGameLine) {
    ScratchFolder folder;
    WriteBytes(folder / "games.pgn", "[Event \"A\"]\n1. e4 e5 2. Nf3 Nc6 3. Bb5 *\n");
    // The later steps need 0001.qor, so the test ends here if the import fails.
    ASSERT_EQ(Qor({"import", (folder / "games.pgn").string(), (folder / "out").string()}).status,
              0);
    const std::string gam = (folder / "game.gam").string();
    const QorRun out = Qor({"genius", "export", (folder / "out" / "0001.qor").string(), gam});
    EXPECT_EQ(out.status, 0) << out.err;
    EXPECT_EQ(out.out, "exported 5 moves\n");
    // 70 fixed bytes, 2 for the count, 5 ranks and 1 closing byte.
    EXPECT_EQ(ReadWholeFile(gam)->size(), 78u);

    const std::string back = (folder / "back.qor").string();
    const QorRun in = Qor({"genius", "import", gam, back});
    EXPECT_EQ(in.status, 0) << in.err;
    EXPECT_EQ(in.out, "imported 5 moves\n");
    EXPECT_NE(Qor({"show", back}).out.find("Game: 1. e4 e5 2. Nf3 Nc6 3. Bb5"), std::string::npos);

    // 74 bytes keep the count of 5 but only two ranks (74 - 72). The two moves are still reported
    // as imported, together with the error and status 1.
    WriteBytes(folder / "short.gam", ReadWholeFile(gam)->substr(0, 74));
    const QorRun cut = Qor({"genius", "import", (folder / "short.gam").string(), back});
    EXPECT_EQ(cut.status, 1);
    EXPECT_EQ(cut.err, "Error in import\n");
    EXPECT_EQ(cut.out, "imported 2 moves\n");

    EXPECT_EQ(Qor({"genius", "export", (folder / "absent.qor").string(), gam}).status, 2);
    EXPECT_EQ(Qor({"genius", "copy", gam, back}).status, 1);
}

}  // namespace
}  // namespace qor
