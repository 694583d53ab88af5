// The report commands of qor over a folder holding one real game file, and the UTF-8 reading
// of what the user types.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "cli/commands.h"
#include "cli/text_output.h"
#include "storage_test_support.h"
#include "support/qor_run.h"

namespace qor::cli {
namespace {

using storage_test::Fixture;
using storage_test::ScratchFolder;

using test_support::Qor;
using test_support::QorRun;

// plain.qor: Smith, John against Müller, Karl, drawn, I played White.
class ReportCommands : public ::testing::Test {
  protected:
    // The folder member already exists when this body runs. The game goes into a subfolder, so the
    // rows the tests expect carry a path below the folder that the command was given.
    ReportCommands() {
        std::filesystem::create_directory(folder / "sub");
        std::filesystem::copy_file(Fixture("plain.qor"), folder / "sub" / "plain.qor");
    }
    std::string Dir() const { return folder.path().string(); }
    ScratchFolder folder;
};

TEST_F(ReportCommands, ResultsPrintTheFolderRowsAndTheTotal) {
    const QorRun run = Qor({"results", Dir()});
    EXPECT_EQ(run.status, kExitOk);
    // The one draw is half a point from one game, hence 50.0%. The start folder holds no game
    // directly and gets no row, and a blank line parts the rows from the total.
    EXPECT_EQ(
        run.out,
        Dir() + "/sub\t +0, =1, -0, (50.0%); ?0, &0\n\nTotal\t +0, =1, -0, (50.0%); ?0, &0\n");
}

TEST_F(ReportCommands, SummaryFindsANameTypedInUtf8AndPrintsItInUtf8) {
    // The lower case letters in the search text show that matching ignores case beyond ASCII too.
    const QorRun run =
        Qor({"summary", Dir(), "--fields", "white,black,result", "--find", "m\xC3\xBCller"});
    EXPECT_EQ(run.status, kExitOk) << run.err;
    // The fields come in the order asked for, with a tab between them, and the result ends in two
    // spaces.
    EXPECT_NE(run.out.find("Smith, John\tM\xC3\xBCller, Karl\t\xC2\xBD-\xC2\xBD  \n"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(Qor({"summary", Dir(), "--find", "nobody"}).out.find("Smith"), std::string::npos);
    // An unknown field name and a sound search without any text to find are both usage errors,
    // told apart from a refusal by the exit status.
    EXPECT_EQ(Qor({"summary", Dir(), "--fields", "colour"}).status, kExitUsage);
    EXPECT_EQ(Qor({"summary", Dir(), "--sounds-like"}).status, kExitUsage);
}

TEST_F(ReportCommands, SearchPrintsTheHitAndTheTally) {
    const QorRun run = Qor({"search", Dir(), "good move"});
    EXPECT_EQ(run.status, kExitOk);
    EXPECT_EQ(run.out, Dir() + "/sub/\tplain.qor\t8\n1 hit out of 1 file\n");
    // The hit above exists only because case is ignored unless asked otherwise.
    EXPECT_EQ(Qor({"search", Dir(), "good move", "--match-case"}).out, "0 hits out of 1 file\n");
    EXPECT_EQ(Qor({"search", Dir(), ""}).status, kExitRefused);
}

TEST_F(ReportCommands, AgesPrintOneRowPerFileAndTheCount) {
    const QorRun run = Qor({"ages", Dir() + "/sub"});
    EXPECT_EQ(run.status, kExitOk);
    EXPECT_EQ(run.out.substr(0, 6), "plain\t");
    // The tail is 14 characters: a tab, the age padded to five places, a line break, the count and
    // its line break.
    EXPECT_EQ(run.out.substr(run.out.size() - 14), "\t    0\n1 file\n");
    EXPECT_EQ(Qor({"ages", Dir() + "/none"}).status, kExitRefused);
}

// A file name with a line break and a tab keeps the rows of ages, search and results one
// line each with their fields apart.
TEST_F(ReportCommands, ControlCharactersInAFileNameAreEscapedInTheRows) {
    // The file is renamed first, while its folder still has the old name that this path uses.
    std::filesystem::rename(folder / "sub" / "plain.qor", folder / "sub" / "a\nb\tc.qor");
    std::filesystem::rename(folder / "sub", folder / "s\nub");
    // The doubled backslash makes this the printed form, a backslash and an n. The command below
    // is given the real line break.
    const std::string dir = Dir() + "/s\\nub";

    const QorRun ages = Qor({"ages", Dir() + "/s\nub"});
    EXPECT_EQ(ages.status, kExitOk) << ages.err;
    EXPECT_EQ(ages.out.substr(0, 8), "a\\nb\\tc\t") << ages.out;
    // One break ends the row and one ends the count, so a third would mean that the name had split
    // its row.
    EXPECT_EQ(std::count(ages.out.begin(), ages.out.end(), '\n'), 2) << ages.out;

    const QorRun search = Qor({"search", Dir(), "good move"});
    EXPECT_EQ(search.status, kExitOk) << search.err;
    EXPECT_EQ(search.out, dir + "/\ta\\nb\\tc.qor\t8\n1 hit out of 1 file\n");

    const QorRun results = Qor({"results", Dir()});
    EXPECT_EQ(results.out.substr(0, dir.size() + 1), dir + "\t") << results.out;
}

TEST(RowField, EscapesEachControlCharacterAndKeepsTheRest) {
    // The case with a zero byte gives its length, since a plain literal would end at that byte. A
    // backslash already in the text stays single.
    const std::pair<std::string, std::string> cases[] = {
        {"plain \\ text", "plain \\ text"},
        {"a\nb\rc\td", "a\\nb\\rc\\td"},
        {std::string("x\0y\x1b\x7f", 5), "x\\x00y\\x1b\\x7f"},
        {"M\xC3\xBCller", "M\xC3\xBCller"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(RowField(text), expected);
    // A whole row keeps its tabs, even the last one, because they part the fields, while a line
    // break inside it is still escaped.
    EXPECT_EQ(RowOfFields("a\tb\nc\t"), "a\tb\\nc\t");
}

TEST(Windows1252FromUtf8, ConvertsWhatTheCodePageHoldsAndMarksTheRest) {
    // In the folded name the e is written as \x65, because a hex escape takes in every hex digit
    // after it and would swallow a plain e. Each byte that is not UTF-8 gives its own question
    // mark.
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "plain"},
        {"M\xC3\xBCller", "M\xFCller"},
        {"\xE2\x82\xAC 5", "\x80 5"},                      // the euro sign has a place
        {"\xC4\x90or\xC4\x91\x65vi\xC4\x87", "Dordevic"},  // Đorđević is folded
        {"\xD0\x96", "?"},                                 // Ж has no form at all
        {"\xFF\xC3", "??"},                                // bytes that are not UTF-8
    };
    for (const auto& [utf8, expected] : cases)
        EXPECT_EQ(Windows1252FromUtf8(utf8), expected);
}

}  // namespace
}  // namespace qor::cli
