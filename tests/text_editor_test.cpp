// The text editor's rules: finding and replacing with their messages, saving and the
// question before edits are lost, and files read and written in the encoding they came in.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "platform/headless_platform.h"
#include "storage_test_support.h"
#include "tools/text_editor.h"

namespace qor {
namespace {

using storage_test::ReadBytes;
using storage_test::ScratchFolder;
using storage_test::WriteBytes;

// Drives one editor against a headless platform, which supplies queued dialog answers and records
// messages, questions and dialogs in place of a window. Text enters through Type or OpenFile, the
// tests then act on the public fields and methods, and results are read from the editor, the
// platform's records or the bytes in a scratch folder. GoogleTest builds a new fixture for each
// test, so no text, message or file carries over. The encoding cases at the end need no editor and
// call the decoding and encoding functions directly.
class EditorTest : public ::testing::Test {
  protected:
    EditorTest() : editor(platform) { editor.Activate(); }
    // The text as if typed into the new file, the caret at its start.
    void Type(std::u16string text) {
        // New comes first so that the text belongs to a file without a name, which is why a later
        // Save has to ask for one.
        editor.New();
        editor.TextEdited(std::move(text), {0, 0});
    }
    // Declared before the editor because members are built in declaration order and the editor's
    // constructor is given the platform.
    HeadlessPlatform platform;
    TextEditor editor;
    ScratchFolder folder;
};

TEST_F(EditorTest, FindNextSelectsEachOccurrenceInTurnThenSaysNotFound) {
    Type(u"abc abc abc");
    editor.findText = u"abc";
    std::vector<std::size_t> starts;
    // A search starts behind the selected match, while with nothing selected a match right at the
    // caret counts, hence the first hit at 0. The call that ends the loop is the one that leaves
    // the single "Not found".
    while (editor.FindNext())
        starts.push_back(editor.Selection().start);
    EXPECT_EQ(starts, (std::vector<std::size_t>{0, 4, 8}));
    EXPECT_EQ(platform.MessageTexts(), std::vector<std::string>{"Not found"});
    EXPECT_FALSE(editor.Found());
    EXPECT_FALSE(editor.FindNext());  // still nothing until the caret moves back
    // With the caret at 5, inside the second "abc" (4 to 6), the next whole occurrence is the one
    // at 8.
    editor.SelectionMoved({5, 0});
    EXPECT_TRUE(editor.FindNext());
    EXPECT_EQ(editor.Selection().start, 8u);
}

TEST_F(EditorTest, CaseIsIgnoredUnlessMatchCase) {
    Type(u"first line\nabc and \u00e9t\u00e9");
    editor.findText = u"ABC";
    EXPECT_TRUE(editor.FindNext());
    // "first line" takes 0 to 9 and the line feed 10, so "abc" starts at 11; a line end counts as
    // one character in the editor's text.
    EXPECT_EQ(editor.Selection().start, 11u);
    editor.SelectionMoved({0, 0});
    // Capital accented letters must match their small forms, so folding only A to Z would not be
    // enough.
    editor.findText = u"\u00c9T\u00c9";
    EXPECT_TRUE(editor.FindNext());
    editor.SelectionMoved({0, 0});
    editor.findText = u"ABC";
    editor.matchCase = true;
    EXPECT_FALSE(editor.FindNext());
}

TEST_F(EditorTest, ReplaceAllStopsAtAHundredAndCountsWhatItDid) {
    struct Case {
        std::u16string text;
        std::u16string find, replace;
        std::string message;
        std::size_t lengthAfter;
    };
    // In the first case 100 of the 150 letters double and 50 stay, giving 100 * 2 + 50 = 250. The
    // replacement contains the search text, so the search must go on behind what was inserted. In
    // the last, three "bb" and two hyphens make 8, and "A" finds "a" because matchCase is off.
    const Case cases[] = {
        {std::u16string(150, u'a'), u"a", u"aa", "100 done so far.", 250},
        {u"xyz", u"a", u"b", "0 replacement(s)", 3},
        {u"a-a-a", u"A", u"bb", "3 replacement(s)", 8},
    };
    for (const Case& c : cases) {
        Type(c.text);
        platform.messages.clear();
        editor.findText = c.find;
        editor.replaceText = c.replace;
        editor.Replace(true);
        EXPECT_EQ(platform.MessageTexts(), std::vector<std::string>{c.message});
        EXPECT_EQ(editor.Text().size(), c.lengthAfter);
        // The modified flag is checked only where something was replaced; a message beginning with
        // '0' passes without looking at it.
        EXPECT_TRUE(c.message[0] == '0' || editor.Modified());
    }
}

TEST_F(EditorTest, ReplaceTakesTheSelectedOccurrenceThenSelectsTheNext) {
    Type(u"one two one two");
    editor.findText = u"two";
    editor.replaceText = u"2";
    ASSERT_TRUE(editor.FindNext());
    editor.Replace(false);
    EXPECT_EQ(editor.Text(), u"one 2 one two");
    // The second "two" stood at 12 and moved back by two when "two" shrank to "2".
    EXPECT_EQ(editor.Selection().start, 10u);  // the next "two", selected
    EXPECT_EQ(editor.Selection().length, 3u);
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(EditorTest, SaveAsksForANameOnceAndExitAsksBeforeEditsAreLost) {
    Type(u"note\nsecond line");
    platform.QueueSaveFile(folder / "note.txt");
    EXPECT_TRUE(editor.Save());
    EXPECT_EQ(platform.dialogsShown.size(), 1u);
    EXPECT_EQ(platform.dialogsShown[0].title, "New Filename");
    // The editor holds a bare line feed, and a new file is written with CR LF.
    EXPECT_EQ(ReadBytes(folder / "note.txt"), "note\r\nsecond line");
    editor.TextEdited(u"changed", {0, 0});
    EXPECT_TRUE(editor.Save());
    // Still one dialog: the second Save reuses the name given to the first.
    EXPECT_EQ(platform.dialogsShown.size(), 1u);
    EXPECT_EQ(ReadBytes(folder / "note.txt"), "changed");

    editor.TextEdited(u"lost", {0, 0});
    // Queued before Close, which asks its question during the call. Answering No drops the edit,
    // so the file keeps "changed" and the modified flag is cleared.
    platform.QueueAnswer(Answer::No);
    editor.Close();
    ASSERT_EQ(platform.questions.size(), 1u);
    EXPECT_EQ(platform.questions[0].text, "Save edits?");
    EXPECT_EQ(ReadBytes(folder / "note.txt"), "changed");
    EXPECT_FALSE(editor.Modified());
}

TEST_F(EditorTest, AFileWithUnixLineEndsIsSavedWithThem) {
    WriteBytes(folder / "notes.pgn", "[Event \"x\"]\n\n1. e4 *\n");
    ASSERT_TRUE(editor.OpenFile(folder / "notes.pgn"));
    editor.TextEdited(editor.Text() + u"more\n", {0, 0});
    EXPECT_TRUE(editor.Save());
    EXPECT_EQ(ReadBytes(folder / "notes.pgn"), "[Event \"x\"]\n\n1. e4 *\nmore\n");
}

TEST_F(EditorTest, ASaveIntoAMissingFolderSaysSo) {
    Type(u"text");
    platform.QueueSaveFile(folder / "gone" / "note.txt");
    EXPECT_FALSE(editor.Save());
    EXPECT_EQ(
        platform.MessageTexts(),
        std::vector<std::string>{"Unable to save " + (folder / "gone" / "note.txt").string()});
    // The flag must survive a failed save, or closing afterwards would lose the text without a
    // question.
    EXPECT_TRUE(editor.Modified());
}

TEST_F(EditorTest, AFailedSaveSaysSoAndLeavesTheOldFileWhole) {
    WriteBytes(folder / "keep.txt", "old text");
    ASSERT_TRUE(editor.OpenFile(folder / "keep.txt"));
    editor.TextEdited(u"new text", {0, 0});
    // A file-size limit of nothing makes every write fail, for root as for anyone (a folder
    // without write permission would not stop root).
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    // Only the soft limit becomes 0. The hard limit is kept because an unprivileged process could
    // not raise it again to restore the old value.
    const rlimit none{0, limit.rlim_max};
    // Going over the limit raises SIGXFSZ, which ends the process by default; ignored, the write
    // fails with an error the editor can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
    // The result is kept and checked only after the limit and handler are restored, so that the
    // test's own output and later writes are not hit by the limit.
    const bool saved = editor.Save();
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(saved);
    EXPECT_EQ(platform.MessageTexts(),
              std::vector<std::string>{"Unable to save " + (folder / "keep.txt").string()});
    EXPECT_EQ(ReadBytes(folder / "keep.txt"), "old text");
    EXPECT_TRUE(editor.Modified());
    // and no half-written temporary file beside it
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(EditorTest, FilesLargerThanThirtyTwoKilobytesOpenAndMissingOnesAreRefused) {
    WriteBytes(folder / "big.pgn", std::string(200'000, 'x'));
    EXPECT_TRUE(editor.OpenFile(folder / "big.pgn"));
    EXPECT_EQ(editor.Text().size(), 200'000u);
    // A refused open also takes the earlier text off show, and the message is the only one, so the
    // 200,000-byte file opened silently.
    EXPECT_FALSE(editor.OpenFile(folder / "missing.txt"));
    EXPECT_FALSE(editor.TextShown());
    EXPECT_EQ(platform.MessageTexts(),
              std::vector<std::string>{"File not found or too large (>32k)"});
}

// Mended: every LF became CR LF on saving. A file keeps the line ends it uses most.
TEST(EditorText, FilesComeBackInTheEncodingAndLineEndsTheyCameIn) {
    struct Case {
        std::string bytes;
        TextEncoding encoding;
        LineEnd lineEnd;
        std::u16string text;
        std::string written;  // what saving the same text gives
    };
    // Bytes that are not valid UTF-8, such as a lone FC, are read as Windows-1252, where 80 is the
    // euro sign. The literal is split after \xE7 because the following 'a' would be taken as
    // another hex digit. Text without a line end counts as CR LF.
    const Case cases[] = {
        {"M\xC3\xBCller\r\nx", TextEncoding::Utf8, LineEnd::CrLf, u"M\u00fcller\nx",
         "M\xC3\xBCller\r\nx"},
        {"\xEF\xBB\xBF\xD0\x96\n", TextEncoding::Utf8WithBom, LineEnd::Lf, u"\u0416\n",
         "\xEF\xBB\xBF\xD0\x96\n"},
        {"M\xFCller\rFran\xE7"
         "ais \x80",
         TextEncoding::Windows1252, LineEnd::Cr, u"M\u00fcller\nFran\u00e7ais \u20ac",
         "M\xFCller\rFran\xE7"
         "ais \x80"},
        {"\xF0\x9F\x98\x80", TextEncoding::Utf8, LineEnd::CrLf, u"\U0001F600", "\xF0\x9F\x98\x80"},
        // Mixed: the most used wins, CR LF on a tie.
        {"a\nb\nc\r\nd", TextEncoding::Utf8, LineEnd::Lf, u"a\nb\nc\nd", "a\nb\nc\nd"},
        {"a\nb\r\nc", TextEncoding::Utf8, LineEnd::CrLf, u"a\nb\nc", "a\r\nb\r\nc"},
    };
    for (const Case& c : cases) {
        const EditorText decoded = DecodeText(c.bytes);
        EXPECT_EQ(decoded.encoding, c.encoding) << c.bytes;
        EXPECT_EQ(decoded.lineEnd, c.lineEnd) << c.bytes;
        EXPECT_EQ(decoded.text, c.text) << c.bytes;
        EXPECT_EQ(EncodeText(decoded.text, decoded.encoding, decoded.lineEnd), c.written)
            << c.bytes;
    }
    // A letter that Windows-1252 lacks is written as a question mark.
    EXPECT_EQ(EncodeText(u"\u0416", TextEncoding::Windows1252), "?");
}

}  // namespace
}  // namespace qor
