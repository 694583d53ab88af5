// Entries named like game files that are none (a folder, a link that leads nowhere, a named
// pipe) among the games of an export or a library build: each is named and the command ends
// with status 1, the games beside them done all the same.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/headless_platform.h"
#include "shell/logic/dir_pgn_dialog.h"
#include "storage/scan_game_files.h"
#include "storage_test_support.h"
#include "support/qor_run.h"

namespace qor {
namespace {

namespace fs = std::filesystem;
using storage_test::ScratchFolder;
using storage_test::WriteBytes;
using test_support::Qor;
using test_support::QorRun;

// The literal is broken after a \x1c wherever the next character is a hex digit, because a hex
// escape takes in every hex digit that follows: "\x1cBert" would read as the single escape \x1cB,
// too large for a char. Keep these breaks when editing the fields.
const std::string kGame =
    "Anne\x1c"
    "Bert\x1c\x1c\x1c\x1c\x1c\x1cWw\r\n2 LEW*\r\n"
    "2\x1c"
    "1\x1c"
    "0\x1c"
    "2\x1cT\x1c\x1c\x1c\x1c e2-e4\x1c e4\x1c-1\r\n"
    "1\x1c"
    "0\x1c"
    "2\x1c"
    "0\x1cT\x1c\x1c\x1c\x1cStart node\x1cStart\x1c-1\r\n";

class OddEntries : public ::testing::Test {
  protected:
    // One readable game stands beside three entries that share its extension. The link's target,
    // missing.qor, is never created, and nothing opens the pipe for writing, so a plain blocking
    // open for reading would hang there.
    void SetUp() override {
        WriteBytes(folder / "game.qor", kGame);
        fs::create_directory(folder / "dir.qor");
        fs::create_symlink(folder / "missing.qor", folder / "gone.qor");
        ASSERT_EQ(::mkfifo((folder / "pipe.qor").c_str(), 0600), 0);
    }
    ScratchFolder folder;
};

TEST_F(OddEntries, AreFoundWithWhatTheyAre) {
    std::vector<std::string> found;
    // The vectors are compared in order, so the entries must come sorted by name, and game.qor
    // must not appear among them.
    for (const auto& [entry, what] : OddGameEntries(folder.path()))
        found.push_back(entry.filename().string() + ": " + what);
    EXPECT_EQ(found, (std::vector<std::string>{"dir.qor: a folder, not a game file",
                                               "gone.qor: a link that leads nowhere",
                                               "pipe.qor: a named pipe, not a regular file"}));
}

TEST_F(OddEntries, TheExportNamesThemAndEndsWithStatusOne) {
    // The output goes into the very folder being exported, under an extension other than .qor.
    const std::string out = (folder / "out.pgn").string();
    const QorRun run = Qor({"export", folder.path().string(), out});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out, "exported 1 game\n");
    EXPECT_EQ(run.err,
              "dir.qor: a folder, not a game file\ngone.qor: a link that leads nowhere\n"
              "pipe.qor: a named pipe, not a regular file\n");
    // The message form has a heading, " - " in place of ": ", and no newline at the end.
    EXPECT_EQ(OddEntriesMessage(folder.path()),
              "Not game files, left out:\ndir.qor - a folder, not a game file\n"
              "gone.qor - a link that leads nowhere\n"
              "pipe.qor - a named pipe, not a regular file");
}

TEST_F(OddEntries, TheLibraryBuildNamesThemAndEndsWithStatusOne) {
    const QorRun run = Qor({"library", "build", folder.path().string()});
    EXPECT_EQ(run.status, 1) << run.err;
    const std::string s = folder.path().string();
    // Unlike the export, the build prints the full path, with the reason in parentheses.
    EXPECT_EQ(run.err, "Excluding " + s + "/dir.qor (a folder, not a game file)\nExcluding " + s +
                           "/gone.qor (a link that leads nowhere)\nExcluding " + s +
                           "/pipe.qor (a named pipe, not a regular file)\n");
    // The count of 1 is game.qor alone; the rest of the output is left open.
    EXPECT_NE(run.out.find("Library information from 1 files"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace qor
