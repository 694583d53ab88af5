// Writing a file whole or not at all: links, odd files, permissions and the reasons given.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "storage/text_file.h"
#include "storage_test_support.h"

namespace qor {
namespace {

namespace fs = std::filesystem;
using storage_test::ReadBytes;
using storage_test::ScratchFolder;
using storage_test::WriteBytes;

TEST(AtomicWrite, ALinkIsFollowedOnlyWhenAskedAndNeverReplacedByAFile) {
    ScratchFolder folder;
    fs::create_directory(folder / "outside");
    WriteBytes(folder / "outside" / "secret", "theirs");
    fs::create_symlink(folder / "outside" / "secret", folder / "game.qor");

    AtomicWrite refuse;
    refuse.links = LinkPolicy::Refuse;
    EXPECT_EQ(WriteFileAtomically(folder / "game.qor", "ours", refuse),
              std::errc::too_many_symbolic_link_levels);
    EXPECT_EQ(ReadBytes(folder / "outside" / "secret"), "theirs");
    EXPECT_TRUE(fs::is_symlink(folder / "game.qor"));

    // A file the user opened through a link is saved where it lives.
    EXPECT_FALSE(WriteFileAtomically(folder / "game.qor", "ours"));
    EXPECT_EQ(ReadBytes(folder / "outside" / "secret"), "ours");
    EXPECT_TRUE(fs::is_symlink(folder / "game.qor"));
}

TEST(AtomicWrite, OnlyARegularFileIsReplaced) {
    ScratchFolder folder;
    ASSERT_EQ(::mkfifo((folder / "pipe.qor").c_str(), 0600), 0);
    fs::create_directory(folder / "dir.qor");
    EXPECT_EQ(WriteFileAtomically(folder / "pipe.qor", "x"), std::errc::invalid_argument);
    EXPECT_EQ(WriteFileAtomically(folder / "dir.qor", "x"), std::errc::is_a_directory);
    EXPECT_TRUE(fs::is_fifo(folder / "pipe.qor"));
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"dir.qor", "pipe.qor"}));
}

TEST(AtomicWrite, KeepsThePermissionsOfTheFileAndGivesANewOneThoseAsked) {
    ScratchFolder folder;
    WriteBytes(folder / "private", "old");
    fs::permissions(folder / "private", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(WriteFileAtomically(folder / "private", "new"));
    EXPECT_EQ(fs::status(folder / "private").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadBytes(folder / "private"), "new");

    AtomicWrite how;
    how.perms = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    EXPECT_FALSE(WriteFileAtomically(folder / "fresh", "new", how));
    EXPECT_EQ(fs::status(folder / "fresh").permissions(), *how.perms);
}

TEST(AtomicWrite, AFailureNamesTheFileAndTheSystemsReason) {
    ScratchFolder folder;
    const fs::path missing = folder / "no such folder" / "game.qor";
    const std::error_code reason = WriteFileAtomically(missing, "x");
    EXPECT_EQ(reason, std::errc::no_such_file_or_directory);
    EXPECT_EQ(WriteFailureText(missing, reason),
              "Cannot write " + missing.string() + ": No such file or directory");
    EXPECT_EQ(WriteFailureText("full.qor", std::make_error_code(std::errc::no_space_on_device)),
              "Cannot write full.qor: No space left on device");
}

TEST(AtomicWrite, TheStampChangesWithEveryWriteOfTheFile) {
    ScratchFolder folder;
    EXPECT_FALSE(StampOf(folder / "game.qor").exists);
    WriteBytes(folder / "game.qor", "one");
    const FileStamp first = StampOf(folder / "game.qor");
    EXPECT_TRUE(first.exists);
    EXPECT_EQ(first, StampOf(folder / "game.qor"));
    // The same size within the same clock tick: the rename still gives another file.
    ASSERT_FALSE(WriteFileAtomically(folder / "game.qor", "two"));
    EXPECT_NE(first, StampOf(folder / "game.qor"));
}

}  // namespace
}  // namespace qor
