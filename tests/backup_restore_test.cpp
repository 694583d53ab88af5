// Backup and restore: the game-file scan, the dated backup with its entries, sizes and
// floppy warning, the restore list and its selection, the overwrite questions with All,
// folder creation, and the mended faults: names that leave the start folder, file lines
// that begin with "%", and files replaced through a temporary file.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <sstream>

#include "cli/commands.h"
#include "storage/backup.h"
#include "storage/backup_format.h"
#include "storage/restore.h"
#include "storage/scan_game_files.h"
#include "storage_test_support.h"

namespace qor {
namespace {

using namespace storage_test;
namespace fs = std::filesystem;

fs::path BackupFixture(std::string_view name) {
    return fs::path(QOR_TEST_DATA) / "backup" / name;
}

// Read once, before any test runs. It is 82 bytes long and its lines already end in CR LF, so a
// backup packs it byte for byte. The sizes 82 and 92 expected further down rest on that.
const std::string kTiny = [] {
    return ReadBytes(fs::path(QOR_TEST_DATA) / "compress" / "tiny.qor");
}();

// Backup changes the current folder, as the program's command does; each test gets its own
// back.
class CurrentFolderGuard {
  public:
    CurrentFolderGuard() : saved_(fs::current_path()) {}
    // The overload with an error code is used because a throw from a destructor would end the
    // whole test run.
    ~CurrentFolderGuard() {
        std::error_code ignored;
        fs::current_path(saved_, ignored);
    }

  private:
    fs::path saved_;
};

class BackupRestoreTest : public ::testing::Test {
  protected:
    // The fixed clock makes every backup taken through this session 20040305.bck, the name
    // BackupPath() gives. The start folder has to exist and be set in the session before a test
    // calls BackupAll, which changes into it.
    BackupRestoreTest() : session(platform) {
        start = folder / "start";
        fs::create_directories(start);
        session.app.startDirectory = start.string();
        platform.clock = {{2004, 3, 5}, 10, 0, 0};
        NewGame(session, false);
    }

    // The path must be relative: joining an absolute one to start would drop start and write
    // outside the scratch folder. Missing parent folders are made first, and a second call with
    // the same name replaces the content.
    void Put(const fs::path& relative, std::string_view bytes) {
        const fs::path file = start / relative;
        fs::create_directories(file.parent_path());
        WriteBytes(file, bytes);
    }
    fs::path BackupPath() const { return start / "20040305.bck"; }

    // A restore of the whole backup with the given answers to its questions.
    RestoreResult RestoreAll(const fs::path& backup, std::initializer_list<Answer> answers = {}) {
        // Answers are used up in the order the questions come, so a test has to list them in the
        // order of the entries in the backup.
        for (Answer answer : answers)
            platform.QueueAnswer(answer);
        RestoreDialog dialog(session);
        // Load leaves every entry selected, which is why RestoreSelected takes the whole backup
        // without a call to SelectAll.
        EXPECT_TRUE(dialog.Load(backup));
        return dialog.RestoreSelected();
    }

    std::vector<std::string> QuestionTexts() const {
        std::vector<std::string> texts;
        for (const RecordedQuestion& q : platform.questions)
            texts.push_back(q.text);
        return texts;
    }

    // The order of these members matters. The guard comes first so that it saves the folder before
    // anything can change it and restores it last. The platform must come before the session,
    // which is built with it and is destroyed before it.
    CurrentFolderGuard currentFolder;
    HeadlessPlatform platform;
    Session session;
    ScratchFolder folder;
    fs::path start;
};

// ---- The game-file scan ----------------------------------------------------------------

TEST_F(BackupRestoreTest, TheScanFindsGameFilesBelowTheFolderButNotHiddenOnesOrLinkedFolders) {
    Put("b.qor", "b");
    Put("A.QOR", "a");
    Put("notes.txt", "n");
    Put(".hidden.qor", "h");
    Put("sub/c.qor", "c");
    Put("sub/deeper/d.qor", "d");
    Put(".git/e.qor", "e");
    // The folder itself must not be reported as a game, but it is still searched, so f.qor inside
    // it is found.
    Put("games.qor/f.qor", "f");  // a folder whose name looks like a game
    fs::create_directory(folder / "elsewhere");
    WriteBytes(folder / "elsewhere" / "x.qor", "x");
    fs::create_directory_symlink(folder / "elsewhere", start / "linked");
    // This link leads back to the folder being scanned. A scan that followed it would find the
    // same files again at each turn.
    fs::create_directory_symlink(start, start / "sub" / "loop");

    std::vector<std::string> found;
    // During the scan the session's game file name is the file at hand, so the callback can read
    // it from there as well as from its argument. A caller that needs the old name has to save it.
    ScanGameFiles(session, start, [&](const fs::path& file) {
        EXPECT_EQ(session.app.gameFileName.View(), file.string());
        found.push_back(file.lexically_relative(start).string());
    });
    // The ending matches in capitals or small letters. The files of a folder come before those of
    // its subfolders, each group in order of name, so the result does not depend on the order in
    // which the disk lists them.
    EXPECT_EQ(found, (std::vector<std::string>{"A.QOR", "b.qor", "games.qor/f.qor", "sub/c.qor",
                                               "sub/deeper/d.qor"}));
    // Five calls, the same number as the files found.
    EXPECT_EQ(platform.pendingEventCalls, 5);
}

// ---- Backup ----------------------------------------------------------------------------

TEST_F(BackupRestoreTest, TheBackupHoldsTheSettingsTranslationAndGameFilesInTheirOrder) {
    Put("RIDUZURE.INI", "SX5*HIBFORTEa`\r\nF\r\n");
    Put("fig.tra", "KQRBNP\r\n");
    Put("a.qor", kTiny);
    Put("Corr Games/g (2).qor", "line one\nline two");  // LF ends, no end after the last
    Put("Corr Games/readme.txt", "not backed up");
    Put("sub/fig2.tra", "a translation file below the start folder is not one of them");
    // The scan overwrites this name with each file it finds, so BackupAll has to put it back. The
    // check near the end of the test looks for exactly this value.
    session.app.gameFileName = "/somewhere/open.qor";
    std::vector<std::string> display;
    // All four hooks write into one list, so the test checks their order against each other and
    // not just that each was called.
    BackupDisplay hooks;
    hooks.caption = [&](std::string_view text) {
        display.push_back("caption " + std::string(text));
    };
    hooks.show = [&] { display.push_back("show"); };
    hooks.source = [&](std::string_view text) { display.push_back("source " + std::string(text)); };
    hooks.hide = [&] { display.push_back("hide"); };

    const BackupReport report = BackupAll(session, hooks);

    ASSERT_TRUE(report.written);
    EXPECT_EQ(report.file, BackupPath());
    // "%*" marks the settings entry, which gets a fixed spelling whatever the name on disk. "%%"
    // marks the others, named from the start folder with backslashes. The game with LF ends comes
    // out with CR LF, and its last line gains the end it lacked.
    const std::string expected =
        "%*\\Riduzure.ini\r\nSX5*HIBFORTEa`\r\nF\r\n"
        "%%\\fig.tra\r\nKQRBNP\r\n"
        "%%\\a.qor\r\n" +
        kTiny + "%%\\Corr Games\\g (2).qor\r\nline one\r\nline two\r\n";
    EXPECT_EQ(ReadBytes(BackupPath()), expected);
    // The total counts the header lines as well as the content, so it is the size of the backup on
    // disk.
    EXPECT_EQ(report.total, expected.size());
    // The settings file counts as one of the four, with fig.tra, a.qor and g (2).qor.
    EXPECT_EQ(report.files, 4);
    EXPECT_EQ(platform.MessageTexts(),
              (std::vector<std::string>{
                  "Size of " + BackupPath().string() + " is " + std::to_string(expected.size()) +
                  ", 4 files.  This file should be moved to a removeable storage medium or a "
                  "different physical hard disc."}));
    // The settings file is packed without a source line. The translation file comes before the
    // games although a.qor would sort ahead of it.
    EXPECT_EQ(display,
              (std::vector<std::string>{
                  "caption " + BackupPath().string(), "show",
                  "source " + (start / "fig.tra").string(), "source " + (start / "a.qor").string(),
                  "source " + (start / "Corr Games" / "g (2).qor").string(), "hide"}));
    EXPECT_EQ(session.app.gameFileName.View(), "/somewhere/open.qor");
    // BackupAll leaves the process in the start folder. The system reports the current folder with
    // links resolved, so the expected path has to be made canonical too.
    EXPECT_EQ(fs::current_path(), fs::canonical(start));
    // Nothing else is left in the start folder.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(start))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives names in no set order, so they are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"20040305.bck", "Corr Games", "RIDUZURE.INI",
                                               "a.qor", "fig.tra", "sub"}));
}

TEST_F(BackupRestoreTest, ABackupIsNamedAfterTheDayItIsMade) {
    struct Case {
        Date day;
        const char* name;
    };
    // The name is year, month and day with leading zeros, so that 5 March 2004 gives 20040305. The
    // third case has a two-digit month beside a one-digit day.
    for (const Case& c : {Case{{2004, 3, 5}, "20040305.bck"}, Case{{1999, 12, 31}, "19991231.bck"},
                          Case{{2010, 10, 1}, "20101001.bck"}}) {
        platform.clock.date = c.day;
        EXPECT_EQ(BackupAll(session).file, start / c.name);
        EXPECT_TRUE(fs::exists(start / c.name));
    }
}

TEST_F(BackupRestoreTest, TheFloppyWarningComesAboveExactly1440000Characters) {
    for (const auto& [total, warned] : {std::pair{1440000u, false}, std::pair{1440001u, true}}) {
        // For 1440000 the content is 1439988 bytes: 14399 lines of 100 bytes with their ends, then
        // 88 left over, made of 86 characters and CR LF. One byte more gives 87 characters.
        SCOPED_TRACE(total);
        // "%%\big.qor" and its line end take 12; then lines of 98 characters and one to fill.
        const std::size_t content = total - 12;
        std::string bytes;
        for (std::size_t i = 0; i < content / 100; ++i)
            bytes += std::string(98, 'x') + "\r\n";
        // The remainder must be at least 2, or the unsigned subtraction wraps round and asks for a
        // huge string. It is 88 and 89 for the two totals used.
        bytes += std::string(content % 100 - 2, 'y') + "\r\n";
        Put("big.qor", bytes);
        // Without this the second round would read the first round's message at index 0.
        platform.messages.clear();
        const BackupReport report = BackupAll(session);
        EXPECT_EQ(report.total, total);
        EXPECT_EQ(fs::file_size(BackupPath()), total);
        const std::string message = platform.MessageTexts().at(0);
        const std::string warning = "  Too big for a floppy.";
        // The sizes are compared first because a message shorter than the warning would make the
        // subtraction wrap, and substr would then throw instead of the check failing.
        EXPECT_EQ(message.size() > warning.size() &&
                      message.substr(message.size() - warning.size()) == warning,
                  warned)
            << message;
    }
}

TEST_F(BackupRestoreTest, AModifiedGameIsOfferedForSavingFirst) {
    session.app.modified = true;
    // No declines the saving only. The backup still goes ahead, where Cancel is not tried here.
    platform.QueueAnswer(Answer::No);
    BackupAll(session);
    EXPECT_EQ(QuestionTexts(), (std::vector<std::string>{"Game in progress - Save current game?"}));
    EXPECT_TRUE(session.app.modified) << "the game stays open, with its unsaved changes";
    EXPECT_TRUE(fs::exists(BackupPath()));
}

TEST_F(BackupRestoreTest, WithoutASettingsFileTheBackupHoldsOnlyTheFilesFound) {
    Put("a.qor", kTiny);
    BackupAll(session);
    EXPECT_EQ(ReadBytes(BackupPath()), "%%\\a.qor\r\n" + kTiny);
}

TEST_F(BackupRestoreTest, ABackupThatCannotBeWrittenSaysSoAndLeavesAnEarlierOneOfTheDay) {
    Put("a.qor", kTiny);
    // A folder under the backup's own name stops the write for every user, root included, which
    // taking away permissions would not. The end of the message is the system's own text for that
    // error.
    fs::create_directory(BackupPath());  // in the way of the file
    const BackupReport report = BackupAll(session);
    EXPECT_FALSE(report.written);
    EXPECT_EQ(
        platform.MessageTexts(),
        (std::vector<std::string>{"Cannot create " + BackupPath().string() + ": Is a directory"}));
}

// ---- Files left out (mended: left out without a word, and names with a line break made
// an entry that came back under another name) ---------------------------------------------

// A file that is there but cannot be read, even by root: reading the memory of a process
// from its start fails. Reached through a link, it is left out as every link is.
void PutUnreadable(const fs::path& file) {
    fs::create_directories(file.parent_path());
    fs::create_symlink("/proc/self/mem", file);
}

TEST_F(BackupRestoreTest, EveryFileLeftOutIsNamed) {
    Put("good.qor", kTiny);
    PutUnreadable(start / "unreadable.qor");
    PutUnreadable(start / "fig.tra");
    // An entry's name takes one header line in the backup, so a CR or LF in a file or folder name
    // would split the header. Such files are left out, whether the break is in the file's name or
    // in that of a folder above it.
    Put("a\rb.qor", kTiny);
    Put("Corr\nGames/g.qor", kTiny);
    const BackupReport report = BackupAll(session);
    ASSERT_TRUE(report.written);
    EXPECT_EQ(report.files, 1);
    EXPECT_EQ(ReadBytes(BackupPath()), "%%\\good.qor\r\n" + kTiny);
    const std::string s = start.string();
    // The order is that of the backup: translation files, then games in the start folder, then
    // those below. The line breaks are shown as a backslash and a letter, so each file keeps to
    // one line of the message.
    const std::vector<std::string> leftOut = {
        s + "/fig.tra - a link, left out", s + "/a\\rb.qor - its name holds a line break",
        s + "/unreadable.qor - a link, left out",
        s + "/Corr\\nGames/g.qor - its name holds a line break"};
    EXPECT_EQ(report.leftOut, leftOut);
    // The size message comes first and the list of files left out follows as a message of its own,
    // with the kind Warning.
    const std::vector<std::string> messages = platform.MessageTexts();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], report.message);
    EXPECT_EQ(messages[1], "Left out of the backup:\n" + leftOut[0] + "\n" + leftOut[1] + "\n" +
                               leftOut[2] + "\n" + leftOut[3]);
    EXPECT_EQ(platform.messages.back().kind, MessageKind::Warning);
}

// ---- Links and odd entries (mended: a link's target, anybody's file, was packed into a
// backup readable by all, and folders or dangling links named X.qor went unnamed) ---------

TEST_F(BackupRestoreTest, LinksAndOddEntriesAreNamedAndLeftOut) {
    Put("good.qor", kTiny);
    // The target lies outside the start folder and its name has no game ending, so its text could
    // reach the backup only through link.qor.
    WriteBytes(folder / "secret", "their password");
    fs::permissions(folder / "secret", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink(folder / "secret", start / "link.qor");
    fs::create_symlink(folder / "missing", start / "dangling.qor");
    fs::create_directories(start / "folder.qor");
    Put("folder.qor/inside.qor", kTiny);
    const BackupReport report = BackupAll(session);
    ASSERT_TRUE(report.written);
    // The two are good.qor and folder.qor/inside.qor. The folder is named as left out, yet the
    // game in it is packed.
    EXPECT_EQ(report.files, 2);
    const std::string packed = ReadBytes(BackupPath());
    EXPECT_EQ(packed.find("their password"), std::string::npos);
    EXPECT_NE(packed.find("inside.qor"), std::string::npos);
    const std::string s = start.string();
    // A link whose target is missing gets a reason of its own, so the user can tell it from a link
    // that works but is not followed.
    EXPECT_EQ(report.leftOut,
              (std::vector<std::string>{s + "/dangling.qor - a link that leads nowhere",
                                        s + "/folder.qor - a folder, not a game file",
                                        s + "/link.qor - a link, left out"}));
}

TEST_F(BackupRestoreTest, TheBackupIsNeverReadableByMoreThanItsMostPrivateFile) {
    struct Case {
        const char* name;
        mode_t umask;
        fs::perms game;
        fs::perms backup;
    };
    using P = fs::perms;
    // A permission stays only if both the umask and the game allow it. With umask 002 a new file
    // could be 0664, and a game of 0660 takes away reading by others, which leaves 0660. The umask
    // values are octal, as their leading zero shows.
    const Case cases[] = {
        {"umask 022, open games", 022, P(0644), P(0644)},
        {"umask 077 keeps it to the owner", 077, P(0644), P(0600)},
        {"a private game makes it private", 022, P(0600), P(0600)},
        {"a group game takes the others out", 002, P(0660), P(0660)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The backup of the round before is removed so that each case tests a newly made file.
        // Replacing an existing one is tested after the loop.
        fs::remove(BackupPath());
        Put("a.qor", kTiny);
        // Set outright, since the permissions a file is created with would depend on the umask of
        // whoever runs the tests.
        fs::permissions(start / "a.qor", c.game);
        // The umask belongs to the whole process, so it is changed for the one call only. It is
        // put back before the ASSERT below, which could otherwise leave the test early with the
        // changed value in force.
        const mode_t before = ::umask(c.umask);
        const BackupReport report = BackupAll(session);
        ::umask(before);
        ASSERT_TRUE(report.written);
        EXPECT_EQ(fs::status(BackupPath()).permissions(), c.backup);
    }
    // An earlier backup of the day, open to all, is replaced by a private one.
    fs::permissions(BackupPath(), P(0644));
    fs::permissions(start / "a.qor", P(0600));
    ASSERT_TRUE(BackupAll(session).written);
    // The old file's 0644 must not carry over. The new backup takes its permissions from the game,
    // now 0600.
    EXPECT_EQ(fs::status(BackupPath()).permissions(), P(0600));
}

TEST_F(BackupRestoreTest, QorBackupNamesTheFilesLeftOutAndEndsWithStatus1) {
    Put("good.qor", kTiny);
    PutUnreadable(start / "unreadable.qor");
    std::ostringstream out;
    std::ostringstream err;
    // Status 1 does not mean that there is no backup: good.qor is packed and the size message
    // still goes to the normal output. Only the list of files left out goes to the error output.
    EXPECT_EQ(cli::RunQor({"backup", start.string()}, out, err), 1);
    EXPECT_EQ(err.str(), "Left out of the backup:\n" + (start / "unreadable.qor").string() +
                             " - a link, left out\n");
    EXPECT_NE(out.str().find(", 1 files."), std::string::npos) << out.str();
}

// ---- Lines beginning with "%" (mended: they used to cut the file short) ------------------

TEST_F(BackupRestoreTest, FileLinesBeginningWithPercentComeBackWhole) {
    // The lines imitate a file header, the settings header and other uses of the mark, and the
    // last "%" has no line end. Any of them taken as a header would end this entry too early.
    const std::string tra = "%%\\evil.qor\r\n%*\\Riduzure.ini\r\n%\r\n%>%x\r\nplain\r\n%";
    Put("odd.tra", tra);
    Put("a.qor", kTiny);
    const BackupReport report = BackupAll(session);
    // Whatever form the "%" lines take in the backup, the total has to count the bytes really
    // written.
    EXPECT_EQ(report.total, fs::file_size(BackupPath()));

    RestoreDialog dialog(session);
    ASSERT_TRUE(dialog.Load(BackupPath()));
    // Just two entries, so no line of odd.tra was taken for a header. The listed size is that of
    // the file as it will be restored: 47 bytes plus the 2 of the line end that the backup adds,
    // 49 in all.
    EXPECT_EQ(dialog.ItemTexts(),
              (std::vector<std::string>{"\\odd.tra -- (" + std::to_string(tra.size() + 2) + ")",
                                        "\\a.qor -- (82)"}));
    // With the files gone there is nothing to overwrite, so no question comes up and no answers
    // need to be queued.
    fs::remove(start / "odd.tra");
    fs::remove(start / "a.qor");
    EXPECT_EQ(dialog.RestoreSelected().restored, 2);
    EXPECT_EQ(ReadBytes(start / "odd.tra"), tra + "\r\n");
    EXPECT_EQ(ReadBytes(start / "a.qor"), kTiny);
}

TEST_F(BackupRestoreTest, OlderBackupsListAndRestoreAsTheyAlwaysDid) {
    RestoreDialog dialog(session);
    // Checks the dialog before any backup is loaded: a general caption, and nothing to restore.
    dialog.Reset();
    EXPECT_EQ(dialog.Caption(), "Restore from BCK file");
    EXPECT_EQ(dialog.TitleText(), "Filename (less " + start.string() + ") -- (size)");
    EXPECT_FALSE(dialog.RestoreEnabled());

    ASSERT_TRUE(dialog.Load(BackupFixture("old-style.bck")));
    EXPECT_EQ(dialog.Caption(), "Restoring from " + BackupFixture("old-style.bck").string());
    // A line of a file that begins with "%" starts an entry of its own, as it always did;
    // the entry without lines is not listed.
    EXPECT_EQ(dialog.ItemTexts(),
              (std::vector<std::string>{"\\Riduzure.ini -- (19)", "\\Corr Games\\g (2).qor -- (82)",
                                        "\\notes.tra -- (12)", "ercent line from the file -- (10)",
                                        "\\last.qor -- (10)"}));
    EXPECT_TRUE(dialog.RestoreEnabled());
    // The sum of the five sizes listed above: 19 + 82 + 12 + 10 + 10.
    EXPECT_EQ(dialog.TotalSizeText(), "133 of 133 bytes selected");
    dialog.DeselectAll();
    EXPECT_EQ(dialog.TotalSizeText(), "0 of 133 bytes selected");
    // Positions count from 0, so these are g (2).qor with 82 bytes and last.qor with 10, which
    // gives the 92 expected.
    dialog.SetSelected(1, true);
    dialog.SetSelected(4, true);
    EXPECT_EQ(dialog.TotalSizeText(), "92 of 133 bytes selected");

    fs::create_directory(start / "Corr Games");
    const RestoreResult result = dialog.RestoreSelected();
    EXPECT_EQ(result.restored, 2);
    EXPECT_EQ(ReadBytes(start / "Corr Games" / "g (2).qor"), kTiny);
    // The last file of the backup comes back with all its lines.
    EXPECT_EQ(ReadBytes(start / "last.qor"), "one\r\ntwo\r\n");
    EXPECT_EQ(platform.MessageTexts().back(), "2 files restored");

    // The list outlasts a restore, so entries can be selected again without loading the backup a
    // second time.
    dialog.SelectAll();
    EXPECT_EQ(dialog.TotalSizeText(), "133 of 133 bytes selected");
}

// ---- Restore ---------------------------------------------------------------------------

TEST_F(BackupRestoreTest, ABackupRestoresEveryFileToItsPlace) {
    Put("RIDUZURE.INI", "SX5*\r\n");
    Put("fig.tra", "KQRBNP\r\n");
    Put("a.qor", kTiny);
    Put("Corr Games/g (2).qor", kTiny + "extra\r\n");
    BackupAll(session);
    for (const char* name : {"RIDUZURE.INI", "fig.tra", "a.qor", "Corr Games/g (2).qor"})
        fs::remove(start / name);
    // This works only after the loop above, because fs::remove does not delete a folder that still
    // holds files.
    fs::remove(start / "Corr Games");
    // Drops the size message of BackupAll, so that the comparison below sees the messages of the
    // restore alone.
    platform.messages.clear();

    const RestoreResult result = RestoreAll(BackupPath());
    EXPECT_EQ(result.restored, 4);
    EXPECT_FALSE(result.stopped);
    EXPECT_EQ(ReadBytes(start / "RIDUZURE.INI"), "SX5*\r\n");
    EXPECT_EQ(ReadBytes(start / "fig.tra"), "KQRBNP\r\n");
    EXPECT_EQ(ReadBytes(start / "a.qor"), kTiny);
    EXPECT_EQ(ReadBytes(start / "Corr Games" / "g (2).qor"), kTiny + "extra\r\n");
    const std::string corr = (start / "Corr Games").string();
    // The missing folder is announced before it is made, with the file that needs it. The files in
    // the start folder itself need no such message.
    EXPECT_EQ(platform.MessageTexts(),
              (std::vector<std::string>{"Creating " + corr + " for " + corr + "/g (2).qor",
                                        "4 files restored"}));
    EXPECT_TRUE(platform.questions.empty());
}

// A recent file of a long path in the settings file comes back whole.
TEST_F(BackupRestoreTest, ASettingsLineOfALongPathComesBackWhole) {
    // The line is 313 characters long: 4 before the row of p, 300 of them and 9 after. The path
    // need not exist, since it is only text in the settings file.
    const std::string recent = "&1 /" + std::string(300, 'p') + "/game.qor";
    Put("RIDUZURE.INI", "SX5*\r\nFFFFFFFF\r\n" + recent + "\r\n");
    BackupAll(session);
    fs::remove(start / "RIDUZURE.INI");
    RestoreAll(BackupPath());
    EXPECT_EQ(ReadBytes(start / "RIDUZURE.INI"), "SX5*\r\nFFFFFFFF\r\n" + recent + "\r\n");
}

TEST_F(BackupRestoreTest, ExistingAndNewerFilesAreAskedAboutWithAllForEachQuestion) {
    Put("a.qor", "old a\r\n");
    Put("b.qor", "old b\r\n");
    Put("c.qor", "old c\r\n");
    WriteBytes(folder / "backup.bck",
               "%%\\a.qor\r\nnew a\r\n%%\\b.qor\r\nnew b\r\n%%\\c.qor\r\nnew c\r\n");
    // The files on disk are newer than the backup.
    platform.fileTimes[folder / "backup.bck"] = {{2004, 3, 1}, 9, 0, 0};
    for (const char* name : {"a.qor", "b.qor", "c.qor"})
        platform.fileTimes[fs::weakly_canonical(start / name)] = {{2004, 3, 2}, 9, 0, 0};

    // a: All to "already exists", Yes to "more recent"; b: only "more recent" is left, No;
    // c: All to "more recent".
    const RestoreResult result =
        RestoreAll(folder / "backup.bck", {Answer::All, Answer::Yes, Answer::No, Answer::All});
    const std::string a = (start / "a.qor").string();
    const std::string b = (start / "b.qor").string();
    const std::string c = (start / "c.qor").string();
    EXPECT_EQ(QuestionTexts(),
              (std::vector<std::string>{a + " already exists - overwrite?",
                                        a + " more recent than the BCK file - overwrite?",
                                        b + " more recent than the BCK file - overwrite?",
                                        c + " more recent than the BCK file - overwrite?"}));
    // All is offered on both kinds of question, and each kind remembers it separately.
    for (const RecordedQuestion& q : platform.questions)
        EXPECT_EQ(q.buttons, Buttons::YesNoCancelAll);
    // No leaves out b.qor alone: it is not counted as restored, and the restore goes on to c.qor.
    EXPECT_EQ(result.restored, 2);
    EXPECT_EQ(ReadBytes(start / "a.qor"), "new a\r\n");
    EXPECT_EQ(ReadBytes(start / "b.qor"), "old b\r\n");
    EXPECT_EQ(ReadBytes(start / "c.qor"), "new c\r\n");
    EXPECT_EQ(platform.MessageTexts(), (std::vector<std::string>{"2 files restored"}));
}

TEST_F(BackupRestoreTest, CancelStopsTheWholeRestore) {
    Put("b.qor", "old b\r\n");
    WriteBytes(folder / "backup.bck",
               "%%\\a.qor\r\nnew a\r\n%%\\b.qor\r\nnew b\r\n%%\\c.qor\r\nc\r\n");
    // a.qor does not exist yet and raises no question, so the single Cancel answers the one about
    // b.qor.
    const RestoreResult result = RestoreAll(folder / "backup.bck", {Answer::Cancel});
    EXPECT_TRUE(result.stopped);
    // Cancel does not undo what is done: a.qor stays restored, while b.qor keeps its old text and
    // c.qor is never reached.
    EXPECT_EQ(result.restored, 1);
    EXPECT_EQ(ReadBytes(start / "a.qor"), "new a\r\n");
    EXPECT_EQ(ReadBytes(start / "b.qor"), "old b\r\n");
    EXPECT_FALSE(fs::exists(start / "c.qor"));
    // A stopped restore ends without the closing count of files.
    EXPECT_TRUE(platform.messages.empty());
}

// ---- Restoring into an empty folder (mended: only one folder level was made, and the first
// file that could not be written stopped the restore) ------------------------------------

TEST_F(BackupRestoreTest, EveryMissingFolderLevelIsCreated) {
    WriteBytes(folder / "backup.bck",
               "%%\\games\\2024\\x.qor\r\nx\r\n%%\\games\\2024\\y.qor\r\ny\r\n"
               "%%\\Corr Games\\2023\\Cup (2)\\z.qor\r\nz\r\n%%\\c.qor\r\nc\r\n");
    const RestoreResult result = RestoreAll(folder / "backup.bck");
    EXPECT_FALSE(result.stopped);
    EXPECT_EQ(result.restored, 4);
    EXPECT_EQ(ReadBytes(start / "games" / "2024" / "x.qor"), "x\r\n");
    EXPECT_EQ(ReadBytes(start / "games" / "2024" / "y.qor"), "y\r\n");
    EXPECT_EQ(ReadBytes(start / "Corr Games" / "2023" / "Cup (2)" / "z.qor"), "z\r\n");
    EXPECT_EQ(ReadBytes(start / "c.qor"), "c\r\n");
    const std::string games = (start / "games" / "2024").string();
    const std::string cup = (start / "Corr Games" / "2023" / "Cup (2)").string();
    // There is one message for each folder path and not for each level, naming the deepest folder.
    // y.qor causes none because its folder was made for x.qor.
    EXPECT_EQ(platform.MessageTexts(),
              (std::vector<std::string>{"Creating " + games + " for " + games + "/x.qor",
                                        "Creating " + cup + " for " + cup + "/z.qor",
                                        "4 files restored"}));
}

TEST_F(BackupRestoreTest, AFileThatCannotBeWrittenIsNamedAndTheOthersFollow) {
    Put("b.qor", "old b\r\n");
    // Replacing a file by renaming another over it needs write access to the folder only, so the
    // file's own read-only mark would not prevent it. The restore has to respect that mark itself.
    fs::permissions(start / "b.qor", fs::perms::owner_read);
    // A plain file in the place of a folder makes it impossible to create blocked/deeper, so d.qor
    // fails before there is anything to write to.
    Put("blocked", "a file where a folder should be");
    WriteBytes(folder / "backup.bck",
               "%%\\a.qor\r\na\r\n%%\\b.qor\r\nb\r\n%%\\blocked\\deeper\\d.qor\r\nd\r\n"
               "%%\\c.qor\r\nc\r\n");
    const RestoreResult result = RestoreAll(folder / "backup.bck", {Answer::Yes});
    EXPECT_FALSE(result.stopped);
    EXPECT_EQ(result.restored, 2);
    // Failed files are listed by their names in the backup, with backslashes, while the messages
    // give the full path on disk.
    EXPECT_EQ(result.failed, (std::vector<std::string>{"\\b.qor", "\\blocked\\deeper\\d.qor"}));
    EXPECT_EQ(ReadBytes(start / "a.qor"), "a\r\n");
    EXPECT_EQ(ReadBytes(start / "b.qor"), "old b\r\n");
    EXPECT_EQ(ReadBytes(start / "c.qor"), "c\r\n");
    const std::string b = (start / "b.qor").string();
    const std::string deeper = (start / "blocked" / "deeper").string();
    // The "Creating" message appears for a folder that then cannot be made, since it is shown
    // before the attempt.
    EXPECT_EQ(platform.MessageTexts(),
              (std::vector<std::string>{
                  b + " could not be written - the restore goes on without it",
                  "Creating " + deeper + " for " + deeper + "/d.qor",
                  deeper + "/d.qor could not be written - the restore goes on without it",
                  "2 files restored"}));
    // Nothing of the attempts is left beside the files.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(start))
        names.push_back(entry.path().filename().string());
    // Sorted for comparison. A leftover temporary file from b.qor or d.qor would show up here as
    // an extra name.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.qor", "b.qor", "blocked", "c.qor"}));
}

TEST_F(BackupRestoreTest, AnEntryGoneFromTheBackupSinceItWasListedStopsTheRestore) {
    WriteBytes(folder / "backup.bck", "%%\\a.qor\r\na\r\n%%\\b.qor\r\nb\r\n");
    RestoreDialog dialog(session);
    ASSERT_TRUE(dialog.Load(folder / "backup.bck"));
    // The dialog holds the list from Load but reads the contents from the file again when it
    // restores, so a backup changed in between can lack an entry that is still listed.
    WriteBytes(folder / "backup.bck", "%%\\b.qor\r\nb\r\n");
    const RestoreResult result = dialog.RestoreSelected();
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(platform.MessageTexts(),
              (std::vector<std::string>{(start / "a.qor").string() + " not in backup file???"}));
}

TEST_F(BackupRestoreTest, TheOpenDialogAsksForABckFileInTheStartFolder) {
    RestoreDialog dialog(session);
    // An empty answer is the user closing the file dialog. Open then returns false without a
    // message, as the message list checked after the second attempt shows.
    platform.QueueOpenFile(std::nullopt);
    EXPECT_FALSE(dialog.Open());
    EXPECT_TRUE(dialog.Entries().empty());
    EXPECT_FALSE(dialog.RestoreEnabled());
    ASSERT_EQ(platform.dialogsShown.size(), 1u);
    const FileDialogOptions& options = platform.dialogsShown[0];
    EXPECT_EQ(options.title, "BCK source");
    EXPECT_EQ(options.filter, "Backup files|*.bck");
    EXPECT_EQ(options.defaultExtension, "bck");
    EXPECT_EQ(options.initialFolder, start);

    // A file that cannot be read is reported and leaves the list empty. The same dialog can then
    // open another backup.
    platform.QueueOpenFile(folder / "missing.bck");
    EXPECT_FALSE(dialog.Open());
    EXPECT_EQ(platform.MessageTexts(), (std::vector<std::string>{"Cannot retrieve from file"}));
    EXPECT_TRUE(dialog.Entries().empty());

    WriteBytes(folder / "real.bck", "%%\\a.qor\r\na\r\n");
    platform.QueueOpenFile(folder / "real.bck");
    EXPECT_TRUE(dialog.Open());
    EXPECT_EQ(dialog.ItemTexts(), (std::vector<std::string>{"\\a.qor -- (3)"}));
}

TEST_F(BackupRestoreTest, TheSettingsEntryComesBackUnderTheNameTheProgramReads) {
    WriteBytes(folder / "backup.bck", "%*\\Riduzure.ini\r\nSX5*\r\n");
    EXPECT_EQ(RestoreAll(folder / "backup.bck").restored, 1);
    // The "%*" mark decides the name on disk, not the spelling in the header. The check on the
    // next line needs a file system that tells capitals from small letters.
    EXPECT_EQ(ReadBytes(start / "RIDUZURE.INI"), "SX5*\r\n");
    EXPECT_FALSE(fs::exists(start / "Riduzure.ini"));
}

// ---- Names that leave the start folder (mended: they were written wherever they led) -----

TEST_F(BackupRestoreTest, NamesLeavingTheStartFolderAreRefusedAndTheOthersRestored) {
    fs::create_directory(folder / "outside");
    // Both links lead out of the start folder without any ".." in the name, so checking the text
    // of a name is not enough: the links on disk have to be followed as well.
    fs::create_directory_symlink(folder / "outside", start / "link");
    WriteBytes(start / "inner-link.qor", "x");
    // The target does not exist yet. Writing through the link would create it outside the start
    // folder.
    fs::create_symlink(folder / "outside" / "target.qor", start / "sneaky.qor");
    const std::vector<std::string> refused = {"\\..\\escaped.qor",
                                              "\\games\\..\\..\\escaped.qor",
                                              "\\link\\x.qor",
                                              "\\link\\new\\deeper\\x.qor",
                                              "\\sneaky.qor",
                                              "\\",
                                              "",
                                              "/../escaped.qor",
                                              "\\..",
                                              std::string("\\a\0b.qor", 8)};
    std::string backup;
    for (const std::string& name : refused)
        backup += "%%" + name + "\r\nbad\r\n";
    // These two look odd but stay inside: "." is dropped, and the doubled backslash does not make
    // a network path but gives server/share.qor below the start folder.
    backup += "%%\\games\\.\\ok.qor\r\ngood\r\n";
    backup += "%%\\\\server\\share.qor\r\nalso good\r\n";
    WriteBytes(folder / "backup.bck", backup);

    const RestoreResult result = RestoreAll(folder / "backup.bck");
    // The refused names are kept exactly as the backup has them and in its order, the empty name
    // and the one with a zero character included.
    EXPECT_EQ(result.refused, refused);
    EXPECT_EQ(result.restored, 2);
    EXPECT_FALSE(result.stopped);
    // This also shows that the folders new/deeper were not created through the link before the
    // name was refused.
    EXPECT_TRUE(fs::is_empty(folder / "outside"));
    EXPECT_FALSE(fs::exists(folder / "escaped.qor"));
    EXPECT_FALSE(fs::exists(folder.path().parent_path() / "escaped.qor"));
    EXPECT_EQ(ReadBytes(start / "games" / "ok.qor"), "good\r\n");
    EXPECT_EQ(ReadBytes(start / "server" / "share.qor"), "also good\r\n");
    const std::vector<std::string> messages = platform.MessageTexts();
    ASSERT_GE(messages.size(), refused.size());
    EXPECT_EQ(messages[0], "Refused \\..\\escaped.qor - it does not name a file inside " +
                               start.string() + "; nothing restored for it");
    EXPECT_EQ(messages.back(), "2 files restored");
}

TEST(ResolveRestoreTarget, WithoutAStartFolderEveryNameIsRefused) {
    // With nothing to put in front, a name such as \tmp\x.qor would become an absolute path. An
    // empty start folder therefore refuses every name instead of meaning the root or the current
    // folder.
    EXPECT_FALSE(ResolveRestoreTarget("", "\\..\\x.qor").has_value());
    EXPECT_FALSE(ResolveRestoreTarget("", "\\tmp\\x.qor").has_value());
}

// ---- qor backup ------------------------------------------------------------------------

TEST_F(BackupRestoreTest, QorBackupWritesTodaysFileAndPrintsItsSize) {
    Put("a.qor", kTiny);
    std::ostringstream out;
    std::ostringstream err;
    // The slash at the end of the folder must not show up doubled in the printed path.
    ASSERT_EQ(cli::RunQor({"backup", start.string() + "/"}, out, err), cli::kExitOk) << err.str();
    EXPECT_EQ(err.str(), "");
    std::vector<fs::path> backups;
    for (const auto& entry : fs::directory_iterator(start)) {
        // The command is not given the test's platform, so the fixed date does not apply. The
        // backup is found by its ending and its name checked by length: eight digits and ".bck"
        // make 12.
        if (entry.path().extension() == ".bck") backups.push_back(entry.path());
    }
    ASSERT_EQ(backups.size(), 1u);
    const std::string name = backups[0].filename().string();
    EXPECT_EQ(name.size(), 12u);
    EXPECT_EQ(ReadBytes(backups[0]), "%%\\a.qor\r\n" + kTiny);
    // The size is 92: 10 for the header line with its end and 82 for the game.
    EXPECT_EQ(out.str(), "Size of " + (start / name).string() + " is 92, 1 files.  This file " +
                             "should be moved to a removeable storage medium or a different " +
                             "physical hard disc.\n");
    EXPECT_EQ(cli::RunQor({"backup", (start / "missing").string()}, out, err), cli::kExitRefused);
}

}  // namespace
}  // namespace qor
