// Unix to DOS line ends, the shortcut texts with their dialog and file, the e-mail window's
// text and caret, and the signature file.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "platform/headless_platform.h"
#include "shell/logic/text_tool_commands.h"
#include "storage/text_file.h"
#include "storage_test_support.h"
#include "tools/email_composition.h"
#include "tools/shortcut_texts.h"
#include "tools/signature.h"
#include "tools/unix_to_dos.h"

namespace qor {
namespace {

namespace fs = std::filesystem;
using storage_test::ReadBytes;
using storage_test::ScratchFolder;
using storage_test::WriteBytes;

// ---- Unix to DOS -------------------------------------------------------------------------

TEST(UnixToDosTest, ACarriageReturnGoesOnlyBeforeABareLineFeed) {
    // The count covers the carriage returns added, not the lines: "mixed" has four line feeds, two
    // of them bare, so it gives 2.
    struct Row {
        const char* what;
        std::string_view in;
        std::string_view out;
        std::size_t converted;
    };
    const Row rows[] = {
        {"three Unix lines", "a\nb\nc\n", "a\r\nb\r\nc\r\n", 3},
        {"DOS already: unchanged", "a\r\nb\r\n", "a\r\nb\r\n", 0},
        {"mixed", "a\r\nb\nc\r\n\n", "a\r\nb\r\nc\r\n\r\n", 2},
        {"a line feed first", "\nx", "\r\nx", 1},
        {"a lone carriage return stays alone", "a\rb\n", "a\rb\r\n", 1},
        {"last line without an end", "a\nb", "a\r\nb", 1},
        {"empty", "", "", 0},
        {"CR CR LF keeps both", "a\r\r\n", "a\r\r\n", 0},
    };
    for (const Row& row : rows) {
        // Starts at a value no row expects, so a call that left the count unset would fail even in
        // the rows that expect 0.
        std::size_t converted = 99;
        EXPECT_EQ(DosLineEnds(row.in, converted), row.out) << row.what;
        EXPECT_EQ(converted, row.converted) << row.what;
    }
}

TEST(UnixToDosTest, ConvertsIntoANewFileAndCountsTheRecords) {
    ScratchFolder folder;
    WriteBytes(folder.path() / "unix.pgn", "1.e4 e5\n2.Nf3\n3.Bb5\n");
    const UnixToDosOutcome outcome =
        ConvertUnixToDos(folder.path() / "unix.pgn", folder.path() / "dos.pgn");
    EXPECT_TRUE(outcome.written);
    EXPECT_EQ(outcome.converted, 3u);
    // The "records" are the line feeds that were given a carriage return, which is why the second
    // run over the same three lines reports 0.
    EXPECT_EQ(outcome.message, "3 records converted");
    EXPECT_EQ(ReadBytes(folder.path() / "dos.pgn"), "1.e4 e5\r\n2.Nf3\r\n3.Bb5\r\n");
    // Converting the result again adds nothing: its line ends are DOS ones already.
    const UnixToDosOutcome again =
        ConvertUnixToDos(folder.path() / "dos.pgn", folder.path() / "dos2.pgn");
    EXPECT_EQ(again.message, "0 records converted");
    EXPECT_EQ(ReadBytes(folder.path() / "dos2.pgn"), ReadBytes(folder.path() / "dos.pgn"));
    // Nothing but the three files: the temporary file was renamed into place.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"dos.pgn", "dos2.pgn", "unix.pgn"}));
}

// The refusal protects whatever stands under the target name, and it also rules out converting a
// file onto itself, which would otherwise replace the source.
TEST(UnixToDosTest, AnExistingTargetIsRefusedAndLeftAlone) {
    ScratchFolder folder;
    WriteBytes(folder.path() / "in.txt", "a\nb\n");
    WriteBytes(folder.path() / "out.txt", "keep me\n");
    const UnixToDosOutcome outcome =
        ConvertUnixToDos(folder.path() / "in.txt", folder.path() / "out.txt");
    EXPECT_FALSE(outcome.written);
    EXPECT_EQ(outcome.message, "File already exists");
    EXPECT_EQ(ReadBytes(folder.path() / "out.txt"), "keep me\n");
    // The source itself counts as an existing target too.
    EXPECT_FALSE(ConvertUnixToDos(folder.path() / "in.txt", folder.path() / "in.txt").written);
    EXPECT_EQ(ReadBytes(folder.path() / "in.txt"), "a\nb\n");
}

TEST(UnixToDosTest, AnUnreadableSourceWritesNothing) {
    ScratchFolder folder;
    const UnixToDosOutcome outcome =
        ConvertUnixToDos(folder.path() / "missing.txt", folder.path() / "out.txt");
    EXPECT_FALSE(outcome.written);
    // The message must name the file and end in the system's reason; the words around them are
    // left open.
    EXPECT_NE(outcome.message.find("missing.txt"), std::string::npos);
    EXPECT_NE(outcome.message.find(": No such file or directory"), std::string::npos);
    // A failed read must not leave an empty target behind, since that would make the next try fail
    // with "File already exists".
    EXPECT_FALSE(fs::exists(folder.path() / "out.txt"));
    // A folder as the source is unreadable as well.
    EXPECT_FALSE(ConvertUnixToDos(folder.path(), folder.path() / "out.txt").written);
    EXPECT_FALSE(fs::exists(folder.path() / "out.txt"));
}

TEST(UnixToDosTest, AFailedWriteGivesTheSystemsReason) {
    ScratchFolder folder;
    const fs::path source = folder.path() / "in.txt";
    ASSERT_TRUE(ReplaceFileContents(source, "a\nb\n"));
    // The source is readable here and the target's folder is missing, so the failure comes from
    // the writing side and has its own wording, with the same system reason after it.
    const UnixToDosOutcome outcome =
        ConvertUnixToDos(source, folder.path() / "no-such-folder" / "out.txt");
    EXPECT_FALSE(outcome.written);
    EXPECT_NE(outcome.message.find("Cannot write file"), std::string::npos) << outcome.message;
    EXPECT_NE(outcome.message.find(": No such file or directory"), std::string::npos)
        << outcome.message;
}

TEST(UnixToDosTest, QorUnix2DosReportsTheCountOrTheRefusal) {
    ScratchFolder folder;
    WriteBytes(folder.path() / "in.txt", "a\nb\r\nc\n");
    const std::string in = (folder.path() / "in.txt").string();
    const std::string out = (folder.path() / "out.txt").string();
    struct Row {
        std::vector<std::string> args;
        int status;
        std::string stdoutText, stderrText;
    };
    // The rows depend on their order: the first creates out.txt, and the second is refused because
    // it is there. Status 0 means converted, 2 a refusal and 1 a missing argument.
    const Row rows[] = {
        {{"unix2dos", in, out}, 0, "2 records converted\n", ""},
        {{"unix2dos", in, out}, 2, "", "File already exists\n"},
        {{"unix2dos", in}, 1, "", ""},
    };
    for (const Row& row : rows) {
        std::ostringstream stdoutStream, stderrStream;
        EXPECT_EQ(cli::RunQor(row.args, stdoutStream, stderrStream), row.status);
        EXPECT_EQ(stdoutStream.str(), row.stdoutText);
        // The row with the missing argument has no expected text, so whatever it prints to the
        // error stream is not compared.
        if (!row.stderrText.empty()) {
            EXPECT_EQ(stderrStream.str(), row.stderrText);
        }
    }
    // Two of the three line feeds were bare, matching the count of 2, and the refused second run
    // left this result as it was.
    EXPECT_EQ(ReadBytes(folder.path() / "out.txt"), "a\r\nb\r\nc\r\n");
}

TEST(UnixToDosTest, TheCommandAsksForBothFilesAndStopsWhenEitherIsCancelled) {
    ScratchFolder folder;
    WriteBytes(folder.path() / "in.txt", "x\n");
    HeadlessPlatform platform;
    Session session(platform);
    // An empty optional stands for a cancelled dialog. The first run stops after the open dialog,
    // and the second gets as far as the save dialog.
    platform.QueueOpenFile(std::nullopt);
    UnixToDosCommand(session);
    platform.QueueOpenFile(folder.path() / "in.txt");
    platform.QueueSaveFile(std::nullopt);
    UnixToDosCommand(session);
    EXPECT_TRUE(platform.messages.empty());
    // One dialog from the first run and two from the second; cancelling the open dialog must not
    // lead on to the save dialog.
    EXPECT_EQ(platform.dialogsShown.size(), 3u);
    EXPECT_TRUE(platform.dialogsShown.back().filter.empty());  // the save dialog has none
    platform.QueueOpenFile(folder.path() / "in.txt");
    platform.QueueSaveFile(folder.path() / "out.txt");
    UnixToDosCommand(session);
    EXPECT_EQ(platform.MessageTexts(), std::vector<std::string>{"1 records converted"});
}

// ---- Shortcut texts ------------------------------------------------------------------------

class ShortcutTest : public ::testing::Test {
  protected:
    // The shortcut file is looked for in the start directory, so this must point at the scratch
    // folder before anything is loaded or saved.
    ShortcutTest() : session(platform) { session.app.startDirectory = folder.path().string(); }
    void Load(std::string_view bytes) {
        WriteBytes(folder.path() / "ShortCut.TXT", bytes);
        LoadShortcutTexts(session, texts);
    }
    // The folder and the platform come before the session because members are built in declaration
    // order and the constructor needs both.
    ScratchFolder folder;
    HeadlessPlatform platform;
    Session session;
    ShortcutTexts texts;
};

TEST_F(ShortcutTest, TheFileIsReadSortedIgnoringCaseAndWrittenBackOnlyWhenChanged) {
    const std::string longLine(600, 'z');
    Load("only move\r\nBest is\nanother idea\r\n" + longLine + "\r\n\xC9tude\n");
    // The accented capital, byte C9, sorts as an E between "Best is" and "only move"; by plain
    // byte value it would come last. The 600-character line shows that long entries are not cut.
    EXPECT_EQ(texts.Entries(), (std::vector<std::string>{"another idea", "Best is", "\xC9tude",
                                                         "only move", longLine}));

    // Unchanged: nothing is written at exit.
    WriteBytes(folder.path() / "ShortCut.TXT", "overwritten by someone else\r\n");
    // Having nothing to save counts as success. The file was given other bytes just before, so a
    // needless write would show.
    EXPECT_TRUE(SaveShortcutTextsIfChanged(session, texts));
    EXPECT_EQ(ReadBytes(folder.path() / "ShortCut.TXT"), "overwritten by someone else\r\n");

    ShortcutDialog dialog;
    ASSERT_TRUE(OpenShortcutDialog(session, texts, dialog));
    ShortcutTyped(texts, dialog, "Dubious");
    // Insert takes the text typed so far, puts it in its sorted place and sets the changed flag
    // that lets the next save write the file.
    ShortcutInsert(session, texts, dialog);
    EXPECT_TRUE(session.app.shortcutsChanged);
    ASSERT_TRUE(SaveShortcutTextsIfChanged(session, texts));
    // Lines that came in with a bare line feed go out with CR LF.
    EXPECT_EQ(
        ReadBytes(folder.path() / "ShortCut.TXT"),
        "another idea\r\nBest is\r\nDubious\r\n\xC9tude\r\nonly move\r\n" + longLine + "\r\n");
    // A successful save clears the flag, so a second one would not write again.
    EXPECT_FALSE(session.app.shortcutsChanged);

    // Read back at the next start: the same list.
    ShortcutTexts again;
    LoadShortcutTexts(session, again);
    EXPECT_EQ(again.Entries(), texts.Entries());
}

// Mended: a ShortCut.TXT written in UTF-8 showed as mojibake. It is read as UTF-8 and
// written back so; a file in Windows-1252 stays Windows-1252, and a new one is UTF-8.
TEST_F(ShortcutTest, TheFileKeepsItsEncodingAndANewOneIsUtf8) {
    struct Row {
        const char* name;
        std::optional<std::string> file;  // none: no file yet
        std::string written;              // after "M\xFCller" is added
    };
    const Row rows[] = {
        {"Utf8", std::string("\xC3\x89tude\r\n"), "\xC3\x89tude\r\nM\xC3\xBCller\r\n"},
        {"Utf8WithMark", std::string("\xEF\xBB\xBF\xC3\x89tude\n"),
         "\xEF\xBB\xBF\xC3\x89tude\r\nM\xC3\xBCller\r\n"},
        {"Windows1252", std::string("\xC9tude\r\n"), "\xC9tude\r\nM\xFCller\r\n"},
        {"New", std::nullopt, "M\xC3\xBCller\r\n"},
    };
    for (const Row& row : rows) {
        // Removed on each pass so that the last row really starts without a file and not with the
        // one the row before it wrote.
        std::filesystem::remove(folder.path() / "ShortCut.TXT");
        if (row.file) {
            Load(*row.file);
            // In memory the entries are Windows-1252 bytes whatever the file used, so all three
            // files give the same entry.
            EXPECT_EQ(texts.Entries(), std::vector<std::string>{"\xC9tude"}) << row.name;
        } else {
            // Loading without a file must also empty the list and forget the previous encoding:
            // only the new entry is written, and in UTF-8, although the row before was
            // Windows-1252.
            LoadShortcutTexts(session, texts);
        }
        texts.Add("M\xFCller");
        // Set by hand because Add knows only the list, not the session that holds the flag.
        session.app.shortcutsChanged = true;
        ASSERT_TRUE(SaveShortcutTextsIfChanged(session, texts));
        EXPECT_EQ(ReadBytes(folder.path() / "ShortCut.TXT"), row.written) << row.name;
    }
}

TEST_F(ShortcutTest, TypingSelectsTheFirstEntryNotLessThanTheText) {
    Load("Attack\r\nbishop pair\r\nCentre\r\ndraw offered\r\n");
    struct Row {
        std::string_view typed;
        std::size_t selected;
    };
    // The sorted entries have the indexes 0 to 3. "bishop q" sorts after "bishop pair" and so
    // selects "Centre" at 2, C with a cedilla (C7) sorts as a C, and "zzz", beyond every entry,
    // falls back to the last one.
    for (const Row row :
         {Row{"a", 0}, Row{"ATT", 0}, Row{"b", 1}, Row{"BISHOP", 1}, Row{"\xC7", 2},
          Row{"bishop q", 2}, Row{"c", 2}, Row{"Dr", 3}, Row{"zzz", 3}, Row{"", 0}}) {
        EXPECT_EQ(texts.Locate(row.typed), row.selected) << row.typed;
    }
    // With no entries there is no last one to fall back to, so the result is empty.
    EXPECT_EQ(ShortcutTexts().Locate("a"), std::nullopt);
}

TEST_F(ShortcutTest, TheDialogLeavesABlankOrTheChosenEntryOnTheClipboard) {
    Load("good move\r\nweak square\r\n");
    ShortcutDialog dialog;
    ASSERT_TRUE(OpenShortcutDialog(session, texts, dialog));
    EXPECT_EQ(dialog.soFar, " ");
    // Opening already replaces the clipboard with a blank, so a dialog closed without a choice
    // leaves no older text to be pasted by mistake.
    EXPECT_EQ(platform.clipboard, " ");

    // Cancelled: the blank stays, the game is untouched.
    ShortcutTyped(texts, dialog, "we");
    // Cancel has to drop the entry that typing "we" had selected; otherwise closing would deliver
    // it.
    ShortcutCancel(dialog);
    EXPECT_EQ(CloseShortcutDialog(session, texts, dialog), " ");
    EXPECT_EQ(platform.clipboard, " ");
    EXPECT_FALSE(session.app.modified);

    ASSERT_TRUE(OpenShortcutDialog(session, texts, dialog));
    ShortcutTyped(texts, dialog, "WE");
    EXPECT_EQ(CloseShortcutDialog(session, texts, dialog), "weak square");
    EXPECT_EQ(platform.clipboard, "weak square");
    EXPECT_EQ(dialog.soFar, "weak square");
    // Taking an entry marks the game as modified, but not the shortcut list, which has only been
    // read.
    EXPECT_TRUE(session.app.modified);
    EXPECT_FALSE(session.app.shortcutsChanged);
}

TEST_F(ShortcutTest, DeleteNeedsASelection) {
    Load("a\r\nb\r\n");
    ShortcutDialog dialog;
    ASSERT_TRUE(OpenShortcutDialog(session, texts, dialog));
    // Opening the dialog selects nothing, so Delete has no target until typing has picked an
    // entry.
    ShortcutDelete(session, texts, dialog);
    EXPECT_EQ(platform.MessageTexts(), std::vector<std::string>{"Nothing selected"});
    EXPECT_FALSE(session.app.shortcutsChanged);
    ShortcutTyped(texts, dialog, "b");
    ShortcutDelete(session, texts, dialog);
    EXPECT_EQ(texts.Entries(), std::vector<std::string>{"a"});
    EXPECT_TRUE(session.app.shortcutsChanged);
}

TEST_F(ShortcutTest, AMissingOrEmptyFileGivesAnEmptyListAndTheDialogRefusesToOpen) {
    // The first pass runs with no file and the second with an empty one; both must end in the same
    // empty list and the same refusal.
    for (bool present : {false, true}) {
        if (present) WriteBytes(folder.path() / "ShortCut.TXT", "");
        platform.messages.clear();
        LoadShortcutTexts(session, texts);
        EXPECT_TRUE(texts.Empty());
        EXPECT_TRUE(platform.messages.empty());  // reading at start is silent
        ShortcutDialog dialog;
        EXPECT_FALSE(OpenShortcutDialog(session, texts, dialog));
        EXPECT_EQ(platform.MessageTexts().back(), "File Shortcut.txt is absent or empty");
    }
}

TEST_F(ShortcutTest, AFileNamedInAnotherCaseIsReadAndWrittenBack) {
    WriteBytes(folder.path() / "SHORTCUT.TXT", "x\r\n");
    LoadShortcutTexts(session, texts);
    EXPECT_EQ(texts.Entries(), std::vector<std::string>{"x"});
    texts.Add("y");
    session.app.shortcutsChanged = true;
    ASSERT_TRUE(SaveShortcutTextsIfChanged(session, texts));
    // The save must go back to the name found on disk. On a file system that tells case apart,
    // writing "ShortCut.TXT" would leave two files here.
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"SHORTCUT.TXT"});
    EXPECT_EQ(ReadBytes(folder.path() / "SHORTCUT.TXT"), "x\r\ny\r\n");
}

// ---- E-mail window and signature -----------------------------------------------------------

TEST(EmailCompositionTest, PastesFollowTheRememberedCaret) {
    EmailComposition email;
    email.Paste("1. e4 e5\r\n");
    email.Paste("2. Nf3\r\n");
    EXPECT_EQ(email.Text(), "1. e4 e5\n2. Nf3\n");
    // Each CR LF is stored as one character: 9 for the first line and 7 for the second put the
    // caret at 16, behind the last paste.
    EXPECT_EQ(email.Caret(), 16);

    // Closed with the caret after "Dear Bob,\n": the next move goes there, not at the end.
    email.Close("Dear Bob,\n" + email.Text(), 10, 0);
    email.Paste("3. Bb5\r\n");
    EXPECT_EQ(email.Text(), "Dear Bob,\n3. Bb5\n1. e4 e5\n2. Nf3\n");
    EXPECT_EQ(email.Caret(), 17);
    EXPECT_EQ(email.SelectionLength(), 0);

    // A selection is replaced.
    email.Close(email.Text(), 0, 9);
    email.Paste("Hi Bob,");
    EXPECT_EQ(email.Text(), "Hi Bob,\n3. Bb5\n1. e4 e5\n2. Nf3\n");

    // Set Clipboard & Clear All: DOS line ends for the clipboard, the memo empty.
    EXPECT_EQ(email.TakeAll(), "Hi Bob,\r\n3. Bb5\r\n1. e4 e5\r\n2. Nf3\r\n");
    EXPECT_EQ(email.Text(), "");
    EXPECT_EQ(email.Caret(), 0);

    // A caret beyond the text (the window's text was shortened) lands at its end.
    email.Close("ab", 50, 7);
    EXPECT_EQ(email.Caret(), 2);
    EXPECT_EQ(email.SelectionLength(), 0);
}

TEST(SignatureTest, TheSignatureGoesToTheClipboardAndTheEmailWindowEveryTime) {
    ScratchFolder folder;
    HeadlessPlatform platform;
    Session session(platform);
    session.app.startDirectory = folder.path().string();

    // Without the file nothing is pasted, and the two beeps counted at the end show that this
    // failed call did not beep either.
    EXPECT_FALSE(AddSignature(session));
    EXPECT_EQ(platform.MessageTexts(),
              std::vector<std::string>{"No SIG.TXT file in " + folder.path().string()});
    EXPECT_TRUE(platform.emailPastes.empty());

    const std::string wide(300, 'w');
    WriteBytes(folder.path() / "SIG.TXT", "Anna Schmidt\nICCF 12345\r\n" + wide);
    // Each line is cut to 255 characters, a bare line feed becomes CR LF, and the last line gets
    // the line end it lacked.
    const std::string expected = "Anna Schmidt\r\nICCF 12345\r\n" + std::string(255, 'w') + "\r\n";
    EXPECT_EQ(SignatureText(ReadBytes(folder.path() / "SIG.TXT")), expected);
    EXPECT_TRUE(AddSignature(session));
    EXPECT_TRUE(AddSignature(session));
    // The clipboard is replaced each time and holds one copy, while the e-mail window receives a
    // paste for each call.
    EXPECT_EQ(platform.clipboard, expected);
    EXPECT_EQ(platform.emailPastes, (std::vector<std::string>{expected, expected}));
    EXPECT_EQ(platform.beeps, (std::vector<Beep>{Beep::Default, Beep::Default}));

    // A SIG.TXT in UTF-8 reads as the same letters.
    EXPECT_EQ(SignatureText("J\xC3\xBCrgen M\xC3\xB6ller\n"), "J\xFCrgen M\xF6ller\r\n");
    EXPECT_EQ(SignatureText("J\xFCrgen\n"), "J\xFCrgen\r\n");

    // Twice into the window's text, one after the other.
    EmailComposition email;
    for (const std::string& paste : platform.emailPastes)
        email.Paste(paste);
    // The window's text keeps bare line feeds, so it is turned back to CR LF before it is compared
    // with the two signatures.
    EXPECT_EQ(WithCrLfLineEnds(email.Text()), expected + expected);
}

}  // namespace
}  // namespace qor
