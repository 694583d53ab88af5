// qor eco, run in-process through the tool's dispatcher, over game files written by the
// program and the shipped table.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cli/commands.h"
#include "eco_test_support.h"
#include "storage_test_support.h"
#include "support/qor_run.h"

namespace qor {
namespace {

using test_support::Qor;
using test_support::QorRun;

// Checks what a caller of the eco command sees: exit status, stdout and stderr. Saved plays a move
// list, from the position in fen when one is given, writes the game into the scratch folder and
// returns its path. That path then serves twice, as the command-line argument and as the first
// column of the expected line. A failed write is reported by EXPECT_TRUE, but the path still comes
// back and the test goes on.
std::string Saved(const storage_test::ScratchFolder& folder, std::string_view name,
                  std::vector<std::string> moves, std::optional<std::string> fen = std::nullopt) {
    eco_test::Game game(std::move(moves), std::move(fen));
    const std::string file = (folder / name).string();
    EXPECT_TRUE(WriteGame(game.session(), file));
    return file;
}

TEST(EcoCommand, OneLinePerFileWithCodeNamesAndCaption) {
    storage_test::ScratchFolder folder;
    // Thirteen half-moves, of which the eleventh, 6. Be3, is the last one the table knows: the
    // expected caption stops there and the two after it change nothing.
    const std::string najdorf = Saved(
        folder, "najdorf.qor",
        {"e4", "c5", "Nf3", "d6", "d4", "cxd4", "Nxd4", "Nf6", "Nc3", "a6", "Be3", "e5", "Nb3"});
    const std::string none = Saved(folder, "none.qor", {});
    const std::string setUp =
        Saved(folder, "setup.qor", {"Kd2"}, std::string("4k3/8/8/8/8/8/8/4K3 w - - 0 1"));
    const QorRun run = Qor({"eco", "--eco", QOR_SHIPPED_DATA, najdorf, none, setUp});
    EXPECT_EQ(run.status, cli::kExitOk) << run.err;
    EXPECT_EQ(run.err, "");
    // Tabs separate path, code, names and caption. A game without a match keeps its three tabs, so
    // each line has four columns, and it does not spoil the exit status.
    EXPECT_EQ(run.out, najdorf +
                           "\tB90\tSicilian Defence, Najdorf Variation, English Attack\tAfter 6. "
                           "Bc1-e3\n" +
                           none + "\t\t\t\n" + setUp + "\t\t\t\n");
}

// Finished games are no errors: the window's announcements stay off stderr, for eco and for
// show alike, while the moves command still says why a position has no moves.
TEST(EcoCommand, FinishedGamesAnnounceNothingOnStderr) {
    storage_test::ScratchFolder folder;
    const std::string mate = Saved(folder, "mate.qor", {"f3", "e5", "g4", "Qh4#"});
    // After Qf7 the king on h8 is not in check but has no square left: g8, g7 and h7 are all
    // covered.
    const std::string stalemate =
        Saved(folder, "stalemate.qor", {"Qf7"}, std::string("7k/8/6K1/8/8/8/8/5Q2 w - - 0 1"));
    const QorRun eco = Qor({"eco", "--eco", QOR_SHIPPED_DATA, mate, stalemate});
    EXPECT_EQ(eco.status, cli::kExitOk) << eco.err;
    EXPECT_EQ(eco.err, "");
    const QorRun show = Qor({"show", mate, stalemate});
    EXPECT_EQ(show.status, cli::kExitOk) << show.err;
    EXPECT_EQ(show.err, "");
    // Shows that the empty stderr does not come from a run that printed no game.
    EXPECT_NE(show.out.find("Qh4"), std::string::npos) << show.out;
}

TEST(EcoCommand, NamesAFileThatDoesNotLoadAndGoesOn) {
    storage_test::ScratchFolder folder;
    const std::string good = Saved(folder, "good.qor", {"e4", "c5"});
    const std::string missing = (folder / "missing.qor").string();
    // The missing file comes first, so the good one's line proves that the run went on; --eco
    // stands between the files, so options need not lead.
    const QorRun run = Qor({"eco", missing, "--eco", QOR_SHIPPED_DATA, good});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, good + "\tB20\tSicilian Defence\tAfter 1...  c7-c5\n");
    EXPECT_EQ(run.err, missing + ": no such file\n");
}

TEST(EcoCommand, WithoutTheTableItCannotRun) {
    storage_test::ScratchFolder folder;
    const std::string good = Saved(folder, "good.qor", {"e4"});
    // The scratch folder holds only the game, so no table is found there and no line is printed,
    // not even for a good file.
    const QorRun run = Qor({"eco", "--eco", folder.path().string(), good});
    EXPECT_EQ(run.status, cli::kExitRefused);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "Files ECO.DAT or ECO.LIB absent or corrupt\n");
    // No game file at all, then an --eco with no folder after it: both are usage errors, unlike
    // the absent table above.
    EXPECT_EQ(Qor({"eco", "--eco", folder.path().string()}).status, cli::kExitUsage);
    EXPECT_EQ(Qor({"eco", good, "--eco"}).status, cli::kExitUsage);
}

// A folder stands for its game files in the order of their names; files read side by side
// give their lines, and their lines on stderr, in the order of the files.
TEST(EcoCommand, AFolderStandsForItsGameFilesAndJobsKeepTheOrder) {
    storage_test::ScratchFolder folder;
    std::filesystem::create_directory(folder / "games");
    std::vector<std::string> files;
    for (int i = 1; i <= 12; ++i) {
        const std::string name = "games/" + std::to_string(i) + ".qor";
        // The damaged game sits in the middle, at files[4], so its stderr line must appear while
        // the games around it still get theirs.
        if (i == 5) {
            storage_test::WriteBytes(folder / name, "damaged\r\n");
            files.push_back((folder / name).string());
        } else {
            files.push_back(Saved(folder, name,
                                  i % 2 == 0 ? std::vector<std::string>{"e4", "c5"}
                                             : std::vector<std::string>{"d4"}));
        }
    }
    // Must be passed over when the folder is read, or the output would differ from that of the
    // listed files.
    storage_test::WriteBytes(folder / "games" / "notes.txt", "not a game");
    // The reference run names the files from 1 to 12 with one job. The folder runs must match it
    // exactly, so 2.qor has to come before 10.qor, which a plain character-by-character sort would
    // reverse.
    std::vector<std::string> listed = {"eco", "--eco", QOR_SHIPPED_DATA, "--jobs", "1"};
    listed.insert(listed.end(), files.begin(), files.end());
    const QorRun one = Qor(listed);
    EXPECT_EQ(one.status, 1);
    EXPECT_NE(one.err.find(files[4] + ": "), std::string::npos) << one.err;
    EXPECT_NE(one.out.find(files[11] + "\tB20\t"), std::string::npos) << one.out;
    for (const std::string jobs : {"1", "3", "8"}) {
        const QorRun run =
            Qor({"eco", "--jobs", jobs, "--eco", QOR_SHIPPED_DATA, (folder / "games").string()});
        EXPECT_EQ(run.status, one.status) << jobs;
        EXPECT_EQ(run.out, one.out) << jobs;
        EXPECT_EQ(run.err, one.err) << jobs;
    }
    // The job count must be a number of at least 1; an empty value is refused like a missing one.
    for (const std::string bad : {"0", "x", ""})
        EXPECT_EQ(Qor({"eco", "--jobs", bad, files[0]}).status, cli::kExitUsage) << bad;
    EXPECT_EQ(Qor({"eco", files[0], "--jobs"}).status, cli::kExitUsage);
}

}  // namespace
}  // namespace qor
