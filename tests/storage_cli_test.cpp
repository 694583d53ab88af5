// qor show and qor resave, run in-process through the tool's dispatcher.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <cerrno>
#include <sstream>
#include <system_error>

#include "cli/commands.h"
#include "storage_test_support.h"
#include "support/qor_run.h"

namespace qor {
namespace {

using namespace storage_test;

using test_support::Qor;
using test_support::QorRun;

// Compares whole lines, so "Nodes: 8" is not found in "Nodes: 80". Lines are split at LF, and a CR
// left at the end would make the comparison fail.
bool HasLine(const std::string& text, const std::string& line) {
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        if (l == line) return true;
    return false;
}

TEST(ShowCommand, PrintsHeaderFlagsNodesAndGameLine) {
    const QorRun run = Qor({"show", Fixture("pre13.qor").string()});
    EXPECT_EQ(run.status, 0) << run.err;
    // Each line is looked for separately, so their order in the output is not checked. On a
    // failure the whole output is shown.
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
    // The u with its two dots must come out as the two UTF-8 bytes C3 BC.
    EXPECT_TRUE(HasLine(run.out, "Black: M\xc3\xbcller, Karl")) << run.out;
    EXPECT_TRUE(
        HasLine(run.out, "Start: r3k2r/ppp2ppp/2n5/3q4/3P4/2N5/PP3PPP/R2QK2R b KQkq - 0 1"));
    EXPECT_TRUE(HasLine(run.out, "Nodes: 81"));
    // The start position has Black to move, so the game line opens with "1... ". A search for that
    // opening is enough, without the whole long line.
    EXPECT_NE(run.out.find("Game: 1... "), std::string::npos);
}

TEST(ShowCommand, GoesOnAfterAFileThatDoesNotLoadAndExitsWithOne) {
    ScratchFolder folder;
    // A header of seven empty fields, then the line with the node count and flags. The fault is
    // put in the third line, where a node Id should be a number, so the expected message can name
    // that line.
    WriteBytes(folder / "bad.qor", std::string(7, kFieldSeparator) + "U-\r\n2 LEW*\r\nx\r\n");
    // The good file comes last: its listing shows that the two failures before it did not stop the
    // command, and the exit status must still report them.
    const QorRun run = Qor({"show", (folder / "bad.qor").string(), (folder / "absent.qor").string(),
                            Fixture("plain.qor").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, (folder / "bad.qor").string() +
                           ": not a game file: line 3: the node Id \"x\" is not a number\n" +
                           (folder / "absent.qor").string() + ": no such file\n");
    EXPECT_TRUE(HasLine(run.out, "Nodes: 80"));
    EXPECT_EQ(Qor({"show"}).status, cli::kExitUsage);
}

// Mended: a rook jumping its pawn in a variation loaded as if it were a move.
TEST(ShowCommand, SaysHowManyVariationMovesWereLeftOut) {
    ScratchFolder folder;
    const std::string FS(1, kFieldSeparator);
    // Builds one node record. The links are written with commas for reading and changed to the
    // real separator here; the move goes in twice, into two neighbouring fields.
    auto node = [&](const char* links, const char* game, const char* move) {
        std::string line = links;
        std::replace(line.begin(), line.end(), ',', kFieldSeparator);
        return line + FS + game + FS + FS + FS + FS + move + FS + move + FS + "-1\r\n";
    };
    // The start node and e2-e4 are game moves, marked T. Ra1-a3 and the reply e7-e5 form a
    // variation, marked F. The rook would have to pass its own pawn on a2, so it is left out and
    // the reply goes with it, which makes two.
    WriteBytes(folder / "rook.qor",
               std::string(7, kFieldSeparator) + "U-\r\n4 LEW*\r\n" +
                   node("4,3,0,4", "F", " e7-e5") + node("3,1,4,2", "F", "Ra1-a3") +
                   node("2,1,0,3", "T", " e2-e4") + node("1,0,2,0", "T", "Start node"));
    const QorRun run = Qor({"show", (folder / "rook.qor").string()});
    // Leaving moves out is reported on the error output but does not count as a failure.
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err,
              "2 variation moves were left out: a move that does not fit its position goes with "
              "the moves after it\n");
    // Four records less two: the start node is counted along with e2-e4.
    EXPECT_TRUE(HasLine(run.out, "Nodes: 2")) << run.out;
}

TEST(ShowCommand, LeavesAnOldFileAsItIs) {
    ScratchFolder folder;
    // Works on a copy, so that the fixture itself stays untouched whatever the command does.
    std::filesystem::copy_file(Fixture("pre13.qor"), folder / "old.qor");
    EXPECT_EQ(Qor({"show", (folder / "old.qor").string()}).status, 0);
    // A byte comparison, because loading a game in the older layout must not cause it to be
    // written back in the newer one.
    EXPECT_EQ(ReadBytes(folder / "old.qor"), ReadBytes(Fixture("pre13.qor")));
}

TEST(ResaveCommand, WritesEveryLayoutInTheCurrentOne) {
    ScratchFolder folder;
    const QorRun compressed =
        Qor({"resave", Fixture("compressed.qor").string(), (folder / "a.qor").string()});
    EXPECT_EQ(compressed.status, 0) << compressed.err;
    // Both fixtures hold the same game, so resaving the compressed one must give the plain one
    // byte for byte.
    EXPECT_EQ(ReadBytes(folder / "a.qor"), ReadBytes(Fixture("plain.qor")));

    const QorRun old = Qor({"resave", Fixture("pre13.qor").string(), (folder / "b.qor").string()});
    EXPECT_EQ(old.status, 0) << old.err;
    const std::string text = ReadBytes(folder / "b.qor");
    // The node count stays 5, and the flags are now LEW*, where show lists EW for the same old
    // file.
    EXPECT_NE(text.find("\r\n5 LEW*\r\n"), std::string::npos);
    // The long and the short form of the capture stand in neighbouring fields.
    EXPECT_NE(text.find(" e4xd5" + std::string(1, kFieldSeparator) + " exd5"), std::string::npos);
}

// A file that does not load: the program's message, then the name and the reason.
struct ReadFailureCase {
    const char* name;
    // A function and not a fixed path, because the folder exists only while a test runs. It
    // creates what the case needs and returns the path. The lambdas capture nothing, so they
    // convert to a plain function pointer.
    std::string (*make)(const ScratchFolder& folder);  // the path given to the command
    std::string reason;
};

const ReadFailureCase kReadFailures[] = {
    {"NoSuchFile", [](const ScratchFolder& f) { return (f / "absent.qor").string(); },
     "no such file"},
    {"Folder",
     [](const ScratchFolder& f) {
         std::filesystem::create_directory(f / "games.qor");
         return (f / "games.qor").string();
     },
     "is a folder"},
    {"BinaryFile",
     [](const ScratchFolder& f) {
         // The length is given because the bytes contain zeros; without it the string would end at
         // the first one. The count of 18 must be changed together with the bytes.
         WriteBytes(f / "picture.qor", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xd8", 18));
         return (f / "picture.qor").string();
     },
     "not a game file: line 1: the header has no field separator after White"},
    {"EmptyFile",
     [](const ScratchFolder& f) {
         // Creates a file of length zero, which has to be told apart from one that does not exist.
         WriteBytes(f / "empty.qor", "");
         return (f / "empty.qor").string();
     },
     "not a game file: line 1: the file is empty"},
    {"PathTooLong",
     [](const ScratchFolder& f) { return (f / (std::string(300, 'a') + ".qor")).string(); },
     "path too long"},
};

class ReadFailures : public ::testing::TestWithParam<ReadFailureCase> {};

// The name and the reason on one line, the reader's line and field where it has them; not
// the window's box text besides.
TEST_P(ReadFailures, NameTheFileAndTheReason) {
    ScratchFolder folder;
    const std::string path = GetParam().make(folder);
    const std::string expected = path + ": " + GetParam().reason + "\n";
    const QorRun show = Qor({"show", path});
    // The same path goes through both commands. The text must be identical, while the status is
    // checked for each command separately.
    EXPECT_EQ(show.status, 1);
    EXPECT_EQ(show.err, expected);
    const QorRun resave = Qor({"resave", path, (folder / "out.qor").string()});
    EXPECT_EQ(resave.status, cli::kExitRefused);
    EXPECT_EQ(resave.err, expected);
    // A source that cannot be read must not leave an empty or partial target behind.
    EXPECT_FALSE(std::filesystem::exists(folder / "out.qor"));
}

INSTANTIATE_TEST_SUITE_P(Files, ReadFailures, ::testing::ValuesIn(kReadFailures),
                         [](const auto& p) { return std::string(p.param.name); });

// A target that cannot be written: the program's message, then the name and the reason.
struct WriteFailureCase {
    const char* name;
    std::string (*make)(const ScratchFolder& folder);
    std::string reason;
};

const WriteFailureCase kWriteFailures[] = {
    {"NoSuchFolder", [](const ScratchFolder& f) { return (f / "missing" / "out.qor").string(); },
     "no such folder"},
    {"Folder",
     [](const ScratchFolder& f) {
         std::filesystem::create_directory(f / "out.qor");
         return (f / "out.qor").string();
     },
     "is a folder"},
    {"PathTooLong",
     [](const ScratchFolder& f) { return (f / (std::string(300, 'b') + ".qor")).string(); },
     "path too long"},
    {"ReadOnlyFile",
     [](const ScratchFolder& f) {
         // The owner may read this file but not write it. The case needs an ordinary user: root is
         // not held back by permission bits, and the write would then succeed.
         WriteBytes(f / "kept.qor", "protected");
         std::filesystem::permissions(f / "kept.qor", std::filesystem::perms::owner_read);
         return (f / "kept.qor").string();
     },
     "Permission denied"},
};

class WriteFailures : public ::testing::TestWithParam<WriteFailureCase> {};

TEST_P(WriteFailures, NameTheFileAndTheReasonAfterTheProgramsMessage) {
    ScratchFolder folder;
    const std::string target = GetParam().make(folder);
    const QorRun run = Qor({"resave", Fixture("plain.qor").string(), target});
    EXPECT_EQ(run.status, cli::kExitRefused);
    // A failed write gives two lines, first the program's own message and then the name with the
    // reason; a failed read gives just the second kind.
    EXPECT_EQ(run.err, "Cannot open " + target + "\n" + target + ": " + GetParam().reason + "\n");
}

INSTANTIATE_TEST_SUITE_P(Targets, WriteFailures, ::testing::ValuesIn(kWriteFailures),
                         [](const auto& p) { return std::string(p.param.name); });

// A write that the system stops part way gives the system's reason: here the file-size
// limit, which fails the write as a full disk does.
TEST(ResaveCommand, AFailedWriteGivesTheSystemsReason) {
    ScratchFolder folder;
    const std::string target = (folder / "out.qor").string();
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the file-size limit raises SIGXFSZ, which by default ends the process. With the
    // signal ignored, the write fails with EFBIG instead, and the command can report it.
    const auto previousHandler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Sixty-four bytes are too few for the game, so the file can be opened but not completed. Only
    // the soft limit is lowered; the hard one stays, so the old value can be set again without
    // special rights.
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const QorRun run = Qor({"resave", Fixture("plain.qor").string(), target});
    // The command runs inside this process, so the limit holds for the test program too. It is
    // lifted before the checks, which may themselves have output to write, and before the tests
    // that follow.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(run.status, cli::kExitRefused);
    // The expected reason is taken from the system's own text for EFBIG, so the wording is not
    // fixed here.
    EXPECT_EQ(run.err, "Cannot open " + target + "\n" + target + ": " +
                           std::error_code(EFBIG, std::generic_category()).message() + "\n");
    // The folder must be empty: neither a partial target nor a temporary file may remain.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{});
}

// File names are the file system's bytes (UTF-8 here) and are printed as they are, in the
// listing, in the resave line and inside the program's messages.
TEST(FileNames, PrintAsTheyAre) {
    ScratchFolder folder;
    // The name mixes accented letters, a long dash and spaces, written as bytes so that the
    // encoding of this source file plays no part.
    const std::string in = (folder / "M\xC3\xBCller \xE2\x80\x93 Gr\xC3\xBC\xC3\x9F.qor").string();
    std::filesystem::copy_file(Fixture("plain.qor"), in);
    const QorRun show = Qor({"show", in});
    EXPECT_EQ(show.status, 0) << show.err;
    EXPECT_TRUE(HasLine(show.out, "File: " + in)) << show.out;

    const std::string out = (folder / "\xC3\xBC.qor").string();
    const QorRun resave = Qor({"resave", in, out});
    EXPECT_EQ(resave.status, 0) << resave.err;
    EXPECT_EQ(resave.out, in + " -> " + out + " (80 nodes)\n");

    // The parent folder is never created, so the name has to appear unchanged in both lines of the
    // failure message.
    const std::string nowhere = (folder / "\xC3\xA9t\xC3\xA9" / "x.qor").string();
    const QorRun failed = Qor({"resave", in, nowhere});
    EXPECT_EQ(failed.err, "Cannot open " + nowhere + "\n" + nowhere + ": no such folder\n");
}

TEST(ResaveCommand, WantsTwoFiles) {
    EXPECT_EQ(Qor({"resave", "one"}).status, cli::kExitUsage);
}

}  // namespace
}  // namespace qor
