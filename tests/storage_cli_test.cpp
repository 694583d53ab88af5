// qor show and qor resave, run in-process through the tool's dispatcher.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/commands.h"
#include "storage_test_support.h"

namespace qor {
namespace {

using namespace storage_test;

struct QorRun {
    int status = -1;
    std::string out, err;
};

QorRun Qor(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    QorRun run;
    run.status = cli::RunQor(args, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

bool HasLine(const std::string& text, const std::string& line) {
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        if (l == line) return true;
    return false;
}

TEST(ShowCommand, PrintsHeaderFlagsNodesAndGameLine) {
    const QorRun run = Qor({"show", Fixture("pre13.qor").string()});
    EXPECT_EQ(run.status, 0) << run.err;
    for (const char* line :
         {"White: Brown, A.", "Tournament: Club 1997", "My reference: old1",
          "Comment: A game saved before 1.3", "Result: White win (1-0)", "I played: White",
          "Flags: EW (English, White at the bottom, before 1.3)", "Nodes: 5",
          "Game: 1. e4 d5 2. exd5"}) {
        EXPECT_TRUE(HasLine(run.out, line)) << line << "\n" << run.out;
    }
}

TEST(ShowCommand, ShowsTheStartOfASetUpGameAndTextsInUtf8) {
    const QorRun run = Qor({"show", Fixture("setup-compressed.qor").string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(HasLine(run.out, "Black: M\xc3\xbcller, Karl")) << run.out;
    EXPECT_TRUE(
        HasLine(run.out, "Start: r3k2r/ppp2ppp/2n5/3q4/3P4/2N5/PP3PPP/R2QK2R b KQkq - 0 1"));
    EXPECT_TRUE(HasLine(run.out, "Nodes: 81"));
    EXPECT_NE(run.out.find("Game: 1... "), std::string::npos);
}

TEST(ShowCommand, GoesOnAfterAFileThatDoesNotLoadAndExitsWithOne) {
    ScratchFolder folder;
    WriteBytes(folder / "bad.qor", std::string(7, kFieldSeparator) + "U-\r\n2 LEW*\r\nx\r\n");
    const QorRun run = Qor({"show", (folder / "bad.qor").string(), (folder / "absent.qor").string(),
                            Fixture("plain.qor").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "Node x\n" + std::string(kRestoreFailed) + "\n" + std::string(kRestoreFailed) + "\n");
    EXPECT_TRUE(HasLine(run.out, "Nodes: 80"));
    EXPECT_EQ(Qor({"show"}).status, cli::kExitUsage);
}

// Mended: a rook jumping its pawn in a variation loaded as if it were a move.
TEST(ShowCommand, SaysHowManyVariationMovesWereLeftOut) {
    ScratchFolder folder;
    const std::string FS(1, kFieldSeparator);
    auto node = [&](const char* links, const char* game, const char* move) {
        std::string line = links;
        std::replace(line.begin(), line.end(), ',', kFieldSeparator);
        return line + FS + game + FS + FS + FS + FS + move + FS + move + FS + "-1\r\n";
    };
    WriteBytes(folder / "rook.qor",
               std::string(7, kFieldSeparator) + "U-\r\n4 LEW*\r\n" +
                   node("4,3,0,4", "F", " e7-e5") + node("3,1,4,2", "F", "Ra1-a3") +
                   node("2,1,0,3", "T", " e2-e4") + node("1,0,2,0", "T", "Start node"));
    const QorRun run = Qor({"show", (folder / "rook.qor").string()});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err,
              "2 variation moves were left out: a move that does not fit its position goes with "
              "the moves after it\n");
    EXPECT_TRUE(HasLine(run.out, "Nodes: 2")) << run.out;
}

TEST(ShowCommand, LeavesAnOldFileAsItIs) {
    ScratchFolder folder;
    std::filesystem::copy_file(Fixture("pre13.qor"), folder / "old.qor");
    EXPECT_EQ(Qor({"show", (folder / "old.qor").string()}).status, 0);
    EXPECT_EQ(ReadBytes(folder / "old.qor"), ReadBytes(Fixture("pre13.qor")));
}

TEST(ResaveCommand, WritesEveryLayoutInTheCurrentOne) {
    ScratchFolder folder;
    const QorRun compressed =
        Qor({"resave", Fixture("compressed.qor").string(), (folder / "a.qor").string()});
    EXPECT_EQ(compressed.status, 0) << compressed.err;
    EXPECT_EQ(ReadBytes(folder / "a.qor"), ReadBytes(Fixture("plain.qor")));

    const QorRun old = Qor({"resave", Fixture("pre13.qor").string(), (folder / "b.qor").string()});
    EXPECT_EQ(old.status, 0) << old.err;
    const std::string text = ReadBytes(folder / "b.qor");
    EXPECT_NE(text.find("\r\n5 LEW*\r\n"), std::string::npos);
    EXPECT_NE(text.find(" e4xd5" + std::string(1, kFieldSeparator) + " exd5"), std::string::npos);
}

TEST(ResaveCommand, RefusesWhatItCannotReadOrWrite) {
    ScratchFolder folder;
    const QorRun unreadable =
        Qor({"resave", (folder / "absent.qor").string(), (folder / "out.qor").string()});
    EXPECT_EQ(unreadable.status, cli::kExitRefused);
    EXPECT_EQ(unreadable.err, std::string(kRestoreFailed) + "\n");
    const std::string target = (folder / "missing" / "out.qor").string();
    const QorRun unwritable = Qor({"resave", Fixture("plain.qor").string(), target});
    EXPECT_EQ(unwritable.status, cli::kExitRefused);
    EXPECT_EQ(unwritable.err, "Cannot open " + target + "\n");
    EXPECT_EQ(Qor({"resave", "one"}).status, cli::kExitUsage);
}

}  // namespace
}  // namespace qor
