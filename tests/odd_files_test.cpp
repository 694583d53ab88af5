// Named pipes, devices and folders where a game, PGN or translation file is expected: each is
// named with what it is and refused at once, never waited on.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless_platform.h"
#include "storage/file_commands.h"
#include "storage/text_file.h"
#include "storage_test_support.h"
#include "support/qor_run.h"

namespace qor {
namespace {

namespace fs = std::filesystem;
using storage_test::ScratchFolder;
using test_support::Qor;
using test_support::QorRun;

// A reader that waits on a pipe would hold the test up for good: the alarm ends it instead.
class OddFiles : public ::testing::Test {
  protected:
    // Opening a pipe for reading normally blocks until a writer comes, and none does here. The
    // alarm is set last and gives a test 30 seconds before SIGALRM, whose default action ends the
    // process.
    void SetUp() override {
        ASSERT_EQ(::mkfifo((folder / "pipe.qor").c_str(), 0600), 0);
        fs::create_directory(folder / "folder.qor");
        ::alarm(30);
    }
    // Cancels the pending alarm, which would otherwise run on into later tests of the same
    // process.
    void TearDown() override { ::alarm(0); }

    struct Odd {
        std::string name;
        std::string path;
        // Empty where the wording is not fixed, as for the folder; the tests then check that case
        // in their own way.
        std::string reason;
    };
    // /dev/null would read as an empty file without delay, so it tests that the kind is checked
    // even when nothing blocks.
    std::vector<Odd> Odds() const {
        return {{"pipe", (folder / "pipe.qor").string(), "a named pipe, not a regular file"},
                {"device", "/dev/null", "a device, not a regular file"},
                {"folder", (folder / "folder.qor").string(), ""}};
    }

    ScratchFolder folder;
};

TEST_F(OddFiles, TheCommandsThatReadAGameNameWhatTheyFoundAndFail) {
    // A readable game, so that in the --tra command the translation path is the one thing that can
    // fail.
    storage_test::WriteBytes(folder / "game.qor",
                             "\x1c\x1c\x1c\x1c\x1c\x1c\x1cU-\r\n1 LEW*\r\n"
                             "1\x1c"
                             "0\x1c"
                             "0\x1c"
                             "0\x1cT\x1c\x1c\x1c\x1cStart node\x1cStart\x1c-1\r\n");
    const std::string game = (folder / "game.qor").string();
    for (const Odd& odd : Odds()) {
        SCOPED_TRACE(odd.name);
        struct Command {
            std::vector<std::string> args;
            // The expected exit status differs by command: show ends with 1, the others with 2.
            int status;
        };
        const std::vector<Command> commands = {
            {{"show", odd.path}, 1},
            {{"resave", odd.path, (folder / "out.qor").string()}, 2},
            {{"list", odd.path}, 2},
            {{"diagram", odd.path, "--text"}, 2},
            {{"diagram", game, "--tra", odd.path}, 2},
        };
        for (const Command& command : commands) {
            // The last argument tells the two diagram commands apart: one ends in --text, the
            // other in the odd path.
            SCOPED_TRACE(command.args[0] + " " + command.args.back());
            const QorRun run = Qor(command.args);
            EXPECT_EQ(run.status, command.status) << run.err;
            EXPECT_NE(run.err.find(odd.path), std::string::npos) << run.err;
            // Either wording will do for a folder: the program's own or the system's text for
            // EISDIR.
            if (odd.reason.empty()) {
                EXPECT_TRUE(run.err.find("is a folder") != std::string::npos ||
                            run.err.find("Is a directory") != std::string::npos)
                    << run.err;
            } else {
                EXPECT_NE(run.err.find(odd.reason), std::string::npos) << run.err;
            }
        }
    }
    // Checked after resave has run on the pipe, the device and the folder: none of them may leave
    // an output file behind.
    EXPECT_FALSE(fs::exists(folder / "out.qor"));
}

TEST_F(OddFiles, TheWindowsOpenRefusesThemAndKeepsTheGame) {
    for (const Odd& odd : Odds()) {
        if (odd.name == "folder") continue;  // the open dialog gives no folders
        SCOPED_TRACE(odd.name);
        // A new platform and session for each round, so the message list compared below holds this
        // refusal and nothing from the round before.
        HeadlessPlatform platform;
        Session session(platform);
        session.app.gameFileName = "kept.qor";
        EXPECT_FALSE(OpenGameFile(session, odd.path));
        EXPECT_EQ(platform.MessageTexts(),
                  std::vector<std::string>{"Cannot read " + odd.path + ": " + odd.reason});
        // The name set before the call must survive it, so a refused file does not take the place
        // of the current game.
        EXPECT_EQ(session.app.gameFileName.View(), "kept.qor");
    }
}

TEST_F(OddFiles, TheReaderGivesTheKindOfFileAsItsReason) {
    // Starts with text so that the first read, of the pipe, must clear the buffer even though it
    // fails; later rounds begin with it already empty.
    std::string bytes = "left over";
    for (const Odd& odd : Odds()) {
        SCOPED_TRACE(odd.name);
        const std::error_code reason = ReadFileInto(odd.path, bytes);
        EXPECT_TRUE(reason);
        EXPECT_TRUE(bytes.empty());
        if (odd.reason.empty()) {
            // The folder is matched by error condition, which does not depend on the message text.
            EXPECT_EQ(reason, std::errc::is_a_directory);
        } else {
            EXPECT_EQ(reason.message(), odd.reason);
        }
    }
    // A path that does not exist keeps the ordinary system error instead of a kind of file.
    EXPECT_EQ(ReadFileInto(folder / "missing", bytes), std::errc::no_such_file_or_directory);
}

}  // namespace
}  // namespace qor
