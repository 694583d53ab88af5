// qor export over a folder of game files written by the program: each game exactly as
// qor text prints its PGN (the ECO code of its opening included), the table given with --eco
// or none, the Site tag, a file that does not load, and the arguments it refuses.
#include <gtest/gtest.h>

#include "cli/commands.h"
#include "eco_test_support.h"
#include "storage_test_support.h"
#include "support/qor_run.h"

namespace qor {
namespace {

using storage_test::ReadBytes;
using storage_test::ScratchFolder;
using test_support::Qor;
using test_support::QorRun;

// One game to be saved and exported: its file name, its moves in short form, and a FEN only when
// it does not begin from the usual start.
struct SavedGame {
    const char* name;
    std::vector<std::string> moves;
    std::optional<std::string> fen;
    const char* eco;  // the code the shipped table gives, "?" for none
};

// A Najdorf, a transposition into the Queen's Gambit Declined, a game without moves and a
// set-up start, which the table never names.
const std::vector<SavedGame>& Games() {
    // The leading letters make the order of this list the order by name as well. The first test
    // joins the texts in list order and compares bytes, so a game added here has to keep both
    // orders the same.
    static const std::vector<SavedGame> games = {
        {"a najdorf.qor",
         {"e4", "c5", "Nf3", "d6", "d4", "cxd4", "Nxd4", "Nf6", "Nc3", "a6", "Be3", "e5", "Nb3"},
         std::nullopt,
         "B90"},
        {"b qgd.qor", {"Nf3", "d5", "d4", "Nf6", "c4", "e6", "Nc3", "Be7"}, std::nullopt, ""},
        {"c empty.qor", {}, std::nullopt, "?"},
        {"d setup.qor", {"Kd2", "Kd7"}, std::string("4k3/8/8/8/8/8/8/4K3 w - - 0 1"), "?"},
    };
    return games;
}

// Reads the first ECO tag in the text, so the caller passes text that begins at the game it wants.
// The opening [ECO " is six characters long, hence the 6: [ECO "B90"] gives B90. A text without
// the tag gives "none", which cannot be mistaken for the "?" of an unknown opening.
std::string EcoTag(std::string_view pgn) {
    const std::size_t at = pgn.find("[ECO \"");
    if (at == std::string_view::npos) return "none";
    const std::size_t from = at + 6;
    return std::string(pgn.substr(from, pgn.find('"', from) - from));
}

class ExportCommand : public ::testing::Test {
  protected:
    // Each test gets its own folder with all the games written anew, and files holds their paths
    // in the order of Games(). A failed write ends SetUp, and the test body is then not run.
    void SetUp() override {
        for (const SavedGame& saved : Games()) {
            eco_test::Game game(saved.moves, saved.fen);
            game.session().header.White = "Smith";
            // The Site test searches the exported text for these words.
            game.session().header.Comment = "Letter of 3 March";
            files.push_back((folder / saved.name).string());
            ASSERT_TRUE(WriteGame(game.session(), files.back()));
        }
    }

    QorRun Export(std::vector<std::string> options) {
        std::vector<std::string> args = {"export", folder.path().string(), output.string()};
        args.insert(args.end(), options.begin(), options.end());
        return Qor(args);
    }

    ScratchFolder folder;
    std::vector<std::string> files;
    // Built from folder, so it must be declared after it.
    std::filesystem::path output = folder / "out.pgn";
};

TEST_F(ExportCommand, EachGameAsTheClipboardPgnWithItsEcoCode) {
    // Export replaces the Site unless told to keep it, while qor text is given no such option
    // below, so --keep-site is needed for the two to agree.
    const QorRun run = Export({"--keep-site", "--eco", QOR_SHIPPED_DATA});
    ASSERT_EQ(run.status, cli::kExitOk) << run.err;
    EXPECT_EQ(run.out, "exported 4 games\n");
    std::string expected;
    for (const std::string& file : files) {
        const QorRun text = Qor({"text", file, "pgn", "--eco", QOR_SHIPPED_DATA});
        ASSERT_EQ(text.status, cli::kExitOk) << text.err;
        expected += text.out;
    }
    const std::string written = ReadBytes(output);
    // Equal bytes also mean that export puts nothing of its own before, between or after the
    // games.
    EXPECT_EQ(written, expected);

    // The same codes game by game; the transposition is named by the table's own code.
    std::size_t at = 0;
    for (const SavedGame& saved : Games()) {
        SCOPED_TRACE(saved.name);
        at = written.find("[Event ", at);
        ASSERT_NE(at, std::string::npos);
        const std::string code = EcoTag(std::string_view(written).substr(at));
        // An empty expected code asks only that the table names the opening with some
        // three-character code, without fixing which one.
        if (*saved.eco != '\0') {
            EXPECT_EQ(code, saved.eco);
        } else {
            EXPECT_NE(code, "?");
            EXPECT_EQ(code.size(), 3u) << code;
        }
        // Steps past this game's Event tag; otherwise the next search would find the same game
        // again.
        ++at;
    }
}

TEST_F(ExportCommand, WithoutATableEveryEcoTagIsUnknownAndTheSiteIsSuppressed) {
    // The path given lies in the fresh folder and was never created. A missing table does not stop
    // the export.
    const QorRun run = Export({"--eco", (folder / "no table").string()});
    ASSERT_EQ(run.status, cli::kExitOk) << run.err;
    const std::string written = ReadBytes(output);
    std::size_t tags = 0;
    for (std::size_t at = written.find("[ECO "); at != std::string::npos;
         at = written.find("[ECO ", at + 1)) {
        // Eleven characters are the nine of [ECO "?"] and the CR LF after it, so the line ending
        // is checked too.
        EXPECT_EQ(written.substr(at, 11), "[ECO \"?\"]\r\n");
        ++tags;
    }
    // One tag for each game: an unknown opening still gets its tag, and the Najdorf loses its B90
    // without the table.
    EXPECT_EQ(tags, Games().size());
    EXPECT_EQ(written.find("Letter of 3 March"), std::string::npos);
    EXPECT_NE(written.find("[Site \"?\"]"), std::string::npos);
}

TEST_F(ExportCommand, AFileThatDoesNotLoadIsNamedAndLeftOut) {
    storage_test::WriteBytes(folder / "broken.qor", "not a game\r\n");
    const QorRun run = Export({"--eco", QOR_SHIPPED_DATA});
    // The status reports the failed file even though the four good games were exported. The
    // message gives the file's name without its folder.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "broken.qor: Cannot restore from this file - absent or corrupt?\n");
    EXPECT_EQ(run.out, "exported 4 games\n");
}

TEST_F(ExportCommand, RefusesBadArgumentsAndAnOutputItCannotWrite) {
    const std::string dir = folder.path().string();
    const std::string out = output.string();
    // The first list spells out its type so that the loop's element type can be deduced; the
    // others convert to it. The cases are no folder, no output, one argument too many, --eco
    // without its value, and an unknown option.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"export"},
                                                 {"export", dir},
                                                 {"export", dir, out, "extra"},
                                                 {"export", dir, out, "--eco"},
                                                 {"export", dir, out, "--bogus"}}) {
        const QorRun run = Qor(args);
        EXPECT_EQ(run.status, cli::kExitUsage) << args.size() << " " << args.back();
    }
    // These arguments are well formed, so the status is kExitRefused and not kExitUsage: the
    // output's parent folder does not exist, and export does not create it.
    const std::filesystem::path unwritable = folder / "no such folder" / "out.pgn";
    const QorRun run = Qor({"export", dir, unwritable.string()});
    EXPECT_EQ(run.status, cli::kExitRefused);
    EXPECT_EQ(run.err, "Cannot write " + unwritable.string() + ": no such folder\n");
    // Three of the refused calls named this output, so its absence shows they stopped before
    // writing.
    EXPECT_FALSE(std::filesystem::exists(output));
}

}  // namespace
}  // namespace qor
