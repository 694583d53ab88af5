// qor text and qor diagram, run in-process through the tool's dispatcher on the stored
// fixtures.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/commands.h"
#include "interchange/text_lines.h"
#include "storage_test_support.h"
#include "support/qor_run.h"

namespace qor {
namespace {

using namespace storage_test;

using test_support::Qor;
using test_support::QorRun;

// Runs the text and diagram commands in-process on a stored game and checks the lines they print.
// Output is split into lines first, so a check can look for one whole line or address a line by
// its index. Refusals are told apart by status: one for arguments that do not fit, another for
// files that cannot be used.
std::vector<std::string> Lines(const std::string& text) {
    TextLines lines;
    lines.AddText(text);
    return lines.Lines();
}

// The line must match in full, including tabs and trailing spaces, so part of a longer line does
// not count.
bool HasLine(const std::string& text, const std::string& line) {
    const auto lines = Lines(text);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// plain.qor: Smith, John - Müller, Karl, German notation, 1.c4 f5 2.Nc3 e5 3.d3 Nf6 4.c5 h5,
// a draw, with comments and variations.
TEST(QorText, EachStyleInUtf8) {
    const std::string plain = Fixture("plain.qor").string();
    // The first option is the style and the others modify it; each case looks for a single line of
    // the output. Without a language option the newline style uses the game's German letters, so
    // Sc3 becomes Nc3 only on request. In the international forms each square is a file and a rank
    // digit: Nb1-c3 is 2133, and c4-c5 is 3435. An ECO folder that does not exist gives a question
    // mark, not a failure.
    const struct {
        std::vector<std::string> options;
        std::string line;
    } cases[] = {
        {{"pgn"}, "[Black \"M\xc3\xbcller, Karl\"]"},
        {{"pgn"}, "1.c4 f5 2.Nc3 e5 3.d3 Nf6 4.c5 h5 "},
        {{"pgn"}, "[ECO \"A10\"]"},  // the shipped table: English Opening, Anglo-Dutch
        {{"pgn", "--eco", "/no/such/folder"}, "[ECO \"?\"]"},
        {{"pgn", "--comments"}, "4.c5 {3 Apr 99} h5 "},
        {{"newlines"}, "2.\tSc3\te5"},
        {{"newlines", "--language", "English"}, "2.\tNc3\te5"},
        {{"newlines", "--long", "--language", "en"}, "2.\tNb1-c3\te7-e5"},
        {{"newlines", "--international"}, "2.\tSc3 (2133)\te5 (5755)"},
        {{"semicolons"}, "1. c4, f5;  2. Sc3, e5;  3. d3, Sf6;  4. c5, h5;  "},
        {{"correspondence"}, "4.\tc5\th5"},
        {{"correspondence", "--pairs", "0"}, "h5"},
        {{"details"}, "Start : 1 Mar 1999"},
        {{"variations"}, "3. d3"},
        {{"html"}, "<br>1/2-1/2</strong></body></html>"},
        {{"international"}, "  4.  3435    8785  "},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"text", plain};
        args.insert(args.end(), c.options.begin(), c.options.end());
        SCOPED_TRACE(c.options.front() + " " + c.line);
        const QorRun run = Qor(args);
        // Being an ASSERT, this ends the whole test, so the cases after a failed run are not
        // tried.
        ASSERT_EQ(run.status, cli::kExitOk) << run.err;
        EXPECT_TRUE(HasLine(run.out, c.line)) << run.out;
        EXPECT_NE(run.out.find("\r\n"), std::string::npos);
    }
    // Three move pairs after Black's 4th move: moves 2 to 4.
    const auto pairs = Lines(Qor({"text", plain, "correspondence"}).out);
    ASSERT_GE(pairs.size(), 2u);
    EXPECT_EQ(pairs[1], "2.\tSc3\te5");
}

TEST(QorText, RefusesWhatTheDialogRefuses) {
    const std::string plain = Fixture("plain.qor").string();
    const struct {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"text", plain}, cli::kExitUsage},
        {{"text", plain, "poetry"}, cli::kExitUsage},
        {{"text", plain, "correspondence", "--pairs", "8"}, cli::kExitUsage},
        {{"text", plain, "pgn", "--language", "Latin"}, cli::kExitUsage},
        {{"text", Fixture("missing.qor").string(), "pgn"}, cli::kExitRefused},
    };
    for (const auto& c : cases) {
        const QorRun run = Qor(c.args);
        EXPECT_EQ(run.status, c.status) << c.args.back();
        // A refused command must print nothing on standard output, so that no partial text can be
        // taken for a result, and must give its reason on the error stream.
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err, "");
    }
}

TEST(QorDiagram, TextAndFigurine) {
    const std::string plain = Fixture("plain.qor").string();
    const QorRun text = Qor({"diagram", plain, "--ply", "0", "--text"});
    ASSERT_EQ(text.status, cli::kExitOk) << text.err;
    const auto lines = Lines(text.out);
    // The size is asserted before a line is addressed by index, which would otherwise read past
    // the end.
    ASSERT_EQ(lines.size(), 18u);
    EXPECT_EQ(lines[1], "8 | t   s   l   d   k   l   s   t |");  // the game's German letters

    const std::string tra = std::string(QOR_TEST_DATA) + "/../../data/seed/AlphaDia.tra";
    const QorRun start = Qor({"diagram", plain, "--ply", "0", "--tra", tra, "--no-border"});
    ASSERT_EQ(start.status, cli::kExitOk) << start.err;
    // Without the border there are eight lines of eight characters. The character depends on the
    // square's colour as well as the piece: Black's rook is r on a8 but s on h8.
    EXPECT_EQ(Lines(start.out),
              (std::vector<std::string>{"rmblkans", "opopopop", "0Z0Z0Z0Z", "Z0Z0Z0Z0", "0Z0Z0Z0Z",
                                        "Z0Z0Z0Z0", "POPOPOPO", "SNAQJBMR"}));
    const QorRun black = Qor({"diagram", plain, "--ply", "1", "--tra", tra, "--black"});
    const auto turned = Lines(black.out);
    // The border adds a line above and below and a character on each side. Seen from Black's side
    // the first rank comes first and the files run from h to a, so the sixth square of the second
    // rank is c2, empty after c2-c4.
    ASSERT_EQ(turned.size(), 10u);
    EXPECT_EQ(turned[0], "zzzzzzzzzz");
    EXPECT_EQ(turned[1], "zRMBJQANSz");
    EXPECT_EQ(turned[2], "zOPOPO0OPz");  // c2-c4 played
}

TEST(QorDiagram, RefusesABadTranslationFile) {
    ScratchFolder folder;
    // A single line is too short to be a translation file, so the command refuses it although the
    // file can be opened.
    WriteBytes(folder / "bad.tra", "one line\r\n");
    const QorRun run =
        Qor({"diagram", Fixture("plain.qor").string(), "--tra", (folder / "bad.tra").string()});
    EXPECT_EQ(run.status, cli::kExitRefused);
    EXPECT_EQ(run.err, "Could not open the TRA file or invalid content\n");
    // Just one of --text and --tra must be given. Here neither is, and below both are; x.tra is
    // not created, yet the answer is the usage status, so the clash is noticed before the file is.
    EXPECT_EQ(Qor({"diagram", Fixture("plain.qor").string()}).status, cli::kExitUsage);
    EXPECT_EQ(Qor({"diagram", Fixture("plain.qor").string(), "--text", "--tra", "x.tra"}).status,
              cli::kExitUsage);
}

}  // namespace
}  // namespace qor
