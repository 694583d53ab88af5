// Writing a file whole or not at all: links, odd files, permissions and the reasons given,
// for a file written at once and for one written in pieces.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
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
    // The refusal matches POSIX's ELOOP, the error open gives for a link under O_NOFOLLOW. The
    // target's bytes and the link are checked apart, since a file renamed over the link would also
    // leave the target untouched.
    EXPECT_EQ(WriteFileAtomically(folder / "game.qor", "ours", refuse),
              std::errc::too_many_symbolic_link_levels);
    EXPECT_EQ(ReadBytes(folder / "outside" / "secret"), "theirs");
    EXPECT_TRUE(fs::is_symlink(folder / "game.qor"));

    // A file the user opened through a link is saved where it lives.
    EXPECT_FALSE(WriteFileAtomically(folder / "game.qor", "ours"));
    // The target is read by its own name: had the link been replaced by a file, reading game.qor
    // would still give "ours".
    EXPECT_EQ(ReadBytes(folder / "outside" / "secret"), "ours");
    EXPECT_TRUE(fs::is_symlink(folder / "game.qor"));
}

TEST(AtomicWrite, OnlyARegularFileIsReplaced) {
    ScratchFolder folder;
    // A blocking open of a pipe for writing waits for a reader, so a writer that opened first and
    // looked at the kind later could hang here instead of failing.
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

    // No file exists yet to take a mode from, so the 0640 asked for must appear exactly. In the
    // call above perms stayed unset and the old file's 0600 was kept.
    AtomicWrite how;
    how.perms = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    EXPECT_FALSE(WriteFileAtomically(folder / "fresh", "new", how));
    EXPECT_EQ(fs::status(folder / "fresh").permissions(), *how.perms);
}

TEST(AtomicWrite, AFailureNamesTheFileAndTheSystemsReason) {
    ScratchFolder folder;
    const fs::path missing = folder / "no such folder" / "game.qor";
    const std::error_code reason = WriteFileAtomically(missing, "x");
    // Comparing an error_code with an errc goes by equivalence, so a system code and a generic one
    // for the same errno both match.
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
    // Two stamps of an untouched file must be equal, or the inequality at the end would prove
    // nothing.
    EXPECT_EQ(first, StampOf(folder / "game.qor"));
    // The same size within the same clock tick: the rename still gives another file.
    ASSERT_FALSE(WriteFileAtomically(folder / "game.qor", "two"));
    EXPECT_NE(first, StampOf(folder / "game.qor"));
}

TEST(AtomicWrite, AStreamReplacesTheFileOnlyWhenCommitted) {
    ScratchFolder folder;
    WriteBytes(folder / "out.pgn", "old");
    fs::permissions(folder / "out.pgn", fs::perms::owner_read | fs::perms::owner_write);
    {
        AtomicFileStream stream(folder / "out.pgn");
        stream.Append("new ");
        stream.Append("");
        stream.Append("text");
        EXPECT_EQ(ReadBytes(folder / "out.pgn"), "old");
        EXPECT_EQ(folder.Names().size(), 2u);  // the file and the temporary one beside it
        EXPECT_FALSE(stream.Commit());
    }
    EXPECT_EQ(ReadBytes(folder / "out.pgn"), "new text");
    EXPECT_EQ(fs::status(folder / "out.pgn").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    {
        // This stream goes out of scope without Commit, so its destructor has to drop the
        // temporary file; the names checked after the block would show one left behind.
        AtomicFileStream abandoned(folder / "out.pgn");
        abandoned.Append("never");
    }
    EXPECT_EQ(ReadBytes(folder / "out.pgn"), "new text");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"out.pgn"});
}

TEST(AtomicWrite, AStreamRefusesWhatAWholeWriteRefuses) {
    ScratchFolder folder;
    fs::create_directory(folder / "dir.pgn");
    WriteBytes(folder / "locked.pgn", "old");
    fs::permissions(folder / "locked.pgn", fs::perms::owner_read);
    struct Case {
        const char* name;
        std::errc reason;
    };
    for (const Case& c : {Case{"dir.pgn", std::errc::is_a_directory},
                          Case{"locked.pgn", std::errc::permission_denied},
                          Case{"missing/out.pgn", std::errc::no_such_file_or_directory}}) {
        AtomicFileStream stream(folder / c.name);
        // The reason is known as soon as the stream is constructed, and Commit gives the same one
        // after a further Append, so a caller may append freely and look at the result once.
        EXPECT_EQ(stream.Error(), c.reason) << c.name;
        stream.Append("x");
        EXPECT_EQ(stream.Commit(), c.reason) << c.name;
    }
    // A rename needs write permission on the folder and not on the file it replaces, so a
    // read-only file stays whole here because the stream refused it beforehand.
    EXPECT_EQ(ReadBytes(folder / "locked.pgn"), "old");
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"dir.pgn", "locked.pgn"}));
}

TEST(AtomicWrite, AStreamWritesThroughALinkToTheFileItNames) {
    ScratchFolder folder;
    fs::create_directory(folder / "elsewhere");
    WriteBytes(folder / "elsewhere" / "real.pgn", "old");
    fs::create_symlink(folder / "elsewhere" / "real.pgn", folder / "link.pgn");
    AtomicFileStream stream(folder / "link.pgn");
    stream.Append("new");
    EXPECT_FALSE(stream.Commit());
    EXPECT_EQ(ReadBytes(folder / "elsewhere" / "real.pgn"), "new");
    EXPECT_TRUE(fs::is_symlink(folder / "link.pgn"));
}

// A write that stops half way (the disk full, here the file size limit of the process)
// leaves the old file and nothing beside it, and every later piece is passed over.
TEST(AtomicWrite, AStreamThatCannotWriteAllLeavesTheOldFileAndNoTemporary) {
    ScratchFolder folder;
    WriteBytes(folder / "out.pgn", "old");
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // A write past RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process. With the
    // signal ignored the write fails with EFBIG instead, which is the file_too_large expected
    // below.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Lowering the soft limit alone keeps the hard one, so the process may raise it again
    // afterwards without privileges.
    small.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::error_code reason;
    {
        AtomicFileStream stream(folder / "out.pgn");
        stream.Append(std::string(600, 'a'));
        // The first 600 bytes fit under 1000; the second 600 would reach 1200 and fail. Error()
        // must tell at once, before Commit.
        stream.Append(std::string(600, 'b'));
        EXPECT_TRUE(stream.Error());
        stream.Append("c");
        // The reason is kept and judged after the limit is restored, as the limit holds for each
        // file the process writes, a redirected test log included.
        reason = stream.Commit();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(reason, std::errc::file_too_large);
    EXPECT_EQ(ReadBytes(folder / "out.pgn"), "old");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"out.pgn"});
}

}  // namespace
}  // namespace qor
