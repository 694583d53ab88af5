// The board diagrams (text and figurine), the translation file reader, the dialog's option
// characters and Save Clipboard.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/position_codes.h"
#include "interchange/board_diagrams.h"
#include "interchange/clipboard_options.h"
#include "interchange/save_clipboard.h"
#include "interchange/text_lines.h"
#include "storage_test_support.h"
#include "support/fen_position.h"

namespace qor {
namespace {

using namespace storage_test;

// Checks diagrams, the translation table reader, the option characters and clipboard saving
// against literal expected output. This helper passes a diagram through TextLines, so the tests
// index lines without their line ends. The diagram tests start from the initial position, and the
// figurine ones also need the table that ReadTranslationTable makes from kTable. The saving tests
// share a fixture with a headless platform and a scratch folder; a file name queued beforehand
// answers the save dialog.
std::vector<std::string> Lines(const std::string& text) {
    TextLines lines;
    lines.AddText(text);
    return lines.Lines();
}

TEST(TextDiagram, InitialPositionInEachLanguage) {
    const struct {
        MoveLanguage language;
        std::string rank8;
        std::string rank1;
    } cases[] = {
        {MoveLanguage::English, "8 | r   n   b   q   k   b   n   r |",
         "1 | R   N   B   Q   K   B   N   R |"},
        {MoveLanguage::Deutsch, "8 | t   s   l   d   k   l   s   t |",
         "1 | T   S   L   D   K   L   S   T |"},
        {MoveLanguage::Francais, "8 | t   c   f   d   r   f   c   t |",
         "1 | T   C   F   D   R   F   C   T |"},
    };
    for (const auto& c : cases) {
        const auto lines = Lines(TextDiagram(InitialPosition(), c.language));
        // Two borders, eight ranks, seven separators and the file letters make 18 lines. Rank r
        // stands at index 1 + 2 * (8 - r): rank 8 at 1, rank 5 at 7, rank 1 at 15.
        ASSERT_EQ(lines.size(), 18u);
        EXPECT_EQ(lines[0], "  ---------------------------------");
        EXPECT_EQ(lines[1], c.rank8);
        EXPECT_EQ(lines[2], "  |---+---+---+---+---+---+---+---|");
        EXPECT_EQ(lines[15], c.rank1);
        EXPECT_EQ(lines[16], lines[0]);
        EXPECT_EQ(lines[17], "    a   b   c   d   e   f   g   h");
    }
    const auto lines = Lines(TextDiagram(InitialPosition(), MoveLanguage::English));
    EXPECT_EQ(lines[7], "5 |                               |");
    EXPECT_EQ(lines[13], "2 | P   P   P   P   P   P   P   P |");
}

// Distinct characters for every code and border piece, to see which one was taken.
constexpr std::string_view kTable =
    "test table\r\n"
    "0PRNBQKprnbqkXx\r\n"
    "ZOSMALJosmaljYy\r\n"
    "-tblrABCD\r\n";

TEST(TranslationTable, ShortAndMissingLines) {
    // The first line is skipped; the next three fill light, dark and border with 15, 15 and 9
    // characters.
    const auto full = ReadTranslationTable(kTable);
    ASSERT_TRUE(full);
    EXPECT_EQ(std::string(full->light.begin(), full->light.end()), "0PRNBQKprnbqkXx");
    EXPECT_EQ(std::string(full->border.begin(), full->border.end()), "-tblrABCD");

    // Missing characters become '?': "0P" gets 13 of them, the empty dark line still counts as a
    // line and gets 15, and "ab" gets 7.
    const auto shortLines = ReadTranslationTable("x\n0P\n\nab\n");
    ASSERT_TRUE(shortLines);
    EXPECT_EQ(std::string(shortLines->light.begin(), shortLines->light.end()), "0P?????????????");
    EXPECT_EQ(std::string(shortLines->dark.begin(), shortLines->dark.end()), std::string(15, '?'));
    EXPECT_EQ(std::string(shortLines->border.begin(), shortLines->border.end()), "ab???????");

    // Fewer than four lines give no table. The line end after "three" closes the third line and
    // does not open a fourth.
    for (std::string_view bytes : {"", "one\r\n", "one\ntwo\nthree", "one\ntwo\nthree\n"})
        EXPECT_FALSE(ReadTranslationTable(bytes)) << bytes;
    // High bytes are characters like any other.
    const auto high = ReadTranslationTable("x\n\xe9\xff\n\x80\n\x81\n");
    ASSERT_TRUE(high);
    EXPECT_EQ(high->light[1], '\xff');
}

// The square's shade chooses the light or dark line and the piece code the character in it: a8 is
// light, so its rook is 'r'; b8 is dark, so its knight is 'm', not 'n'. Reversed knights come from
// indexes 13 and 14: b1 gives 'X' and b8 'y', while g1 and g8 keep their usual characters.
TEST(FigurineDiagram, BorderOrientationAndShades) {
    const auto table = *ReadTranslationTable(kTable);
    const Position start = InitialPosition();
    const struct {
        FigurineOptions options;
        std::vector<std::string> lines;
    } cases[] = {
        {{true, false, false},
         {"AttttttttB", "lrmblkansr", "lopopopopr", "l0Z0Z0Z0Zr", "lZ0Z0Z0Z0r", "l0Z0Z0Z0Zr",
          "lZ0Z0Z0Z0r", "lPOPOPOPOr", "lSNAQJBMRr", "CbbbbbbbbD"}},
        // From Black's side h1 stands at the top left.
        {{false, true, false},
         {"RMBJQANS", "OPOPOPOP", "0Z0Z0Z0Z", "Z0Z0Z0Z0", "0Z0Z0Z0Z", "Z0Z0Z0Z0", "popopopo",
          "snaklbmr"}},
        // Reversed knights: those in the four left-hand columns.
        {{false, false, true},
         {"ryblkans", "opopopop", "0Z0Z0Z0Z", "Z0Z0Z0Z0", "0Z0Z0Z0Z", "Z0Z0Z0Z0", "POPOPOPO",
          "SXAQJBMR"}},
    };
    for (const auto& c : cases) {
        const auto lines = Lines(FigurineDiagram(start, table, c.options));
        EXPECT_EQ(lines, c.lines);
    }
    // Codes above 14 are "?".
    Position odd = start;
    odd.Put(1, 8, 15);
    EXPECT_EQ(Lines(FigurineDiagram(odd, table, {false, false, false}))[0], "?mblkans");
}

TEST(ClipboardBoxes, CharactersCarryOneBitPerBox) {
    EXPECT_EQ(BoxesFromCharacters(kDefaultClipboardCharacters), ClipboardBoxes{});
    ClipboardBoxes numbers{};
    numbers.pgnComment = false;
    numbers.variationNumbers = true;
    numbers.variationComments = true;
    // In numbers, 'p' is 96 + 16 and 'd' is 96 + 4. The loop below holds the first character to 96
    // to 127, so at most its five low bits vary.
    EXPECT_EQ(CharactersFromBoxes(numbers), (std::array<char, 2>{'p', 'd'}));
    EXPECT_EQ(BoxesFromCharacters({'p', 'd'}), numbers);
    // Every combination of the eight boxes comes back as it went.
    for (int bits = 0; bits < 256; ++bits) {
        ClipboardBoxes boxes;
        bool* fields[] = {&boxes.pgnComment,        &boxes.newlinesComment,
                          &boxes.semicolonsComment, &boxes.variationGameComment,
                          &boxes.variationNumbers,  &boxes.appletCalls,
                          &boxes.fullGbr,           &boxes.variationComments};
        // Every field is set from its bit, so the defaults do not matter. For bits = 5, pgnComment
        // and semicolonsComment are on and the other six off.
        for (int i = 0; i < 8; ++i)
            *fields[i] = (bits >> i & 1) != 0;
        const auto characters = CharactersFromBoxes(boxes);
        EXPECT_GE(characters[0], 96);
        EXPECT_LE(characters[0], 127);
        EXPECT_EQ(BoxesFromCharacters(characters), boxes);
    }
}

class SaveClipboardTest : public ::testing::Test {
  protected:
    HeadlessPlatform platform;
    ScratchFolder folder;
};

// A last line without an end gains one, a bare LF becomes CR LF and a blank line is kept, but text
// already ending in CR LF gets no extra line. The second case saves over the first one's file and
// so also shows that old contents are replaced.
TEST_F(SaveClipboardTest, WritesEachLineWithCrLf) {
    const struct {
        std::string clipboard;
        std::string file;
    } cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
         "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\r\n"},
        {"a\nb\r\n\r\nc\r\n", "a\r\nb\r\n\r\nc\r\n"},
    };
    for (const auto& c : cases) {
        platform.clipboard = c.clipboard;
        platform.QueueSaveFile(folder / "clip.pgn");
        EXPECT_EQ(SaveClipboard(platform), SaveClipboardOutcome::Saved);
        EXPECT_EQ(ReadBytes(folder / "clip.pgn"), c.file);
    }
    EXPECT_EQ(platform.dialogsShown.back().filter,
              "PGN  (*.PGN)|*.pgn|Text (*.txt)|*.txt|All  (*.*)|*.*");
    EXPECT_TRUE(platform.messages.empty());
}

// UTF-8 for a new file and for one in UTF-8; a file that was Windows-1252 stays so.
TEST_F(SaveClipboardTest, WritesUtf8UnlessTheFileWasWindows1252) {
    platform.clipboard = "M\xFCller";
    platform.QueueSaveFile(folder / "new.txt");
    EXPECT_EQ(SaveClipboard(platform), SaveClipboardOutcome::Saved);
    EXPECT_EQ(ReadBytes(folder / "new.txt"), "M\xC3\xBCller\r\n");
    // The one queued name was used up by the call before, so this dialog counts as cancelled.
    EXPECT_EQ(SaveClipboard(platform), SaveClipboardOutcome::Cancelled);

    // In UTF-8 a continuation byte must follow 0xE9; here 't' does, so the file cannot be UTF-8.
    WriteBytes(folder / "old.txt", "\xE9t\xE9\r\n");
    platform.QueueSaveFile(folder / "old.txt");
    EXPECT_EQ(SaveClipboard(platform), SaveClipboardOutcome::Saved);
    EXPECT_EQ(ReadBytes(folder / "old.txt"), "M\xFCller\r\n");
}

TEST_F(SaveClipboardTest, CancelWritesNothing) {
    platform.clipboard = "text";
    platform.QueueSaveFile(std::nullopt);
    EXPECT_EQ(SaveClipboard(platform), SaveClipboardOutcome::Cancelled);
    EXPECT_TRUE(folder.Names().empty());
}

TEST_F(SaveClipboardTest, AFailedWriteLeavesTheOldFileWhole) {
    const std::string old = "old contents\r\n";
    WriteBytes(folder / "old.txt", old);
    platform.clipboard = std::string(4096, 'x');
    platform.QueueSaveFile(folder / "old.txt");
    // The disk fills up during the write.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Passing the limit raises SIGXFSZ, which by default ends the process. Once ignored, the write
    // fails with an error instead.
    const auto previousHandler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered, so it can be raised again without privileges. The 4096
    // characters do not fit in 64 bytes.
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const SaveClipboardOutcome outcome = SaveClipboard(platform);
    // The limit holds for the whole process, so it is lifted before anything else has to write a
    // file.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(outcome, SaveClipboardOutcome::Failed);
    EXPECT_EQ(platform.messages.back().text, "Failed");
    EXPECT_EQ(ReadBytes(folder / "old.txt"), old);
    // No partial or temporary file may stay beside the old one.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"old.txt"}));

    platform.QueueSaveFile(folder / "no such folder" / "x.txt");
    EXPECT_EQ(SaveClipboard(platform), SaveClipboardOutcome::Failed);
}

}  // namespace
}  // namespace qor
