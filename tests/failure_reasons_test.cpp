// Every failure names the file and the system's or the reader's reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "storage_test_support.h"
#include "support/qor_run.h"

namespace qor {
namespace {

namespace fs = std::filesystem;
using storage_test::ScratchFolder;
using storage_test::WriteBytes;
using test_support::Qor;
using test_support::QorRun;

// The literal is broken wherever a hex digit would follow \x1c, because a hex escape takes in
// every hex digit after it: "\x1c2" would be one character of value 0x1c2, not a separator
// followed by a 2.
const std::string kGame =
    "\x1c\x1c\x1c\x1c\x1c\x1c\x1cU-\r\n2 LEW*\r\n"
    "2\x1c"
    "1\x1c"
    "0\x1c"
    "2\x1cT\x1c\x1c\x1c\x1c e2-e4\x1c e4\x1c-1\r\n"
    "1\x1c"
    "0\x1c"
    "2\x1c"
    "0\x1cT\x1c\x1c\x1c\x1cStart node\x1cStart\x1c-1\r\n";

TEST(FailureReasons, APgnFileWithoutGamesIsSaidToHoldNone) {
    struct Case {
        const char* name;
        // A std::string, since two of the cases hold zero bytes: they are built with an explicit
        // length, where a plain char pointer would end at the first zero.
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"random bytes", std::string("\x01\x9f\xee\x00\x7f garbage\r\n", 16)},
        {"UTF-16 without its mark", std::string("[\0E\0v\0e\0n\0t\0 \0\"\0x\0\"\0]\0", 22)},
    };
    ScratchFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(folder / "games.pgn", c.bytes);
        const std::string file = (folder / "games.pgn").string();
        const QorRun list = Qor({"list", file});
        EXPECT_EQ(list.status, 2);
        EXPECT_EQ(list.err, file + ": no PGN games in it (each game begins with an [Event tag)\n");
        const QorRun import = Qor({"import", file, (folder / "out").string()});
        EXPECT_EQ(import.status, 2);
        EXPECT_EQ(import.err, list.err);
        // The refusal has to come before the output folder is made.
        EXPECT_FALSE(fs::exists(folder / "out"));
    }
}

TEST(FailureReasons, WritesThatFailNameTheSystemsReason) {
    ScratchFolder folder;
    WriteBytes(folder / "game.qor", kGame);
    // The folder "none" is never made, so opening a file in it fails with ENOENT.
    const std::string gam = (folder / "none" / "game.gam").string();
    const QorRun genius = Qor({"genius", "export", (folder / "game.qor").string(), gam});
    EXPECT_EQ(genius.status, 2);
    EXPECT_EQ(genius.err,
              "Export was unsuccessful\nCannot write " + gam + ": No such file or directory\n");

    // A folder standing in the place of the library file makes the write fail for root too, which
    // a write-protected file would not.
    fs::create_directory(folder / "LibFile2.dat");
    const QorRun library = Qor({"library", "build", folder.path().string()});
    EXPECT_EQ(library.status, 2);
    EXPECT_NE(library.err.find("Cannot create " + (folder / "LibFile2.dat").string() +
                               ": Is a directory"),
              std::string::npos)
        << library.err;
}

}  // namespace
}  // namespace qor
