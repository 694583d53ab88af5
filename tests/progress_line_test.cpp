// The progress line of qor's long runs: its text, and that it stays off a stderr that is no
// terminal.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "cli/progress_line.h"
#include "storage_test_support.h"
#include "support/qor_run.h"

namespace qor::cli {
namespace {

TEST(ProgressLine, SaysWhatIsDoneHowFastAndWhatIsLeft) {
    struct Row {
        const char* name;
        long done;
        std::optional<long> total;
        double seconds;
        const char* text;
    };
    const Row rows[] = {
        {"Started", 0, 10000, 0.0, "0 of 10,000 games"},
        {"Halfway", 5000, 10000, 10.0, "5,000 of 10,000 games, 500 a second, 0:10 left"},
        {"Hours", 1000, 1000000, 10.0, "1,000 of 1,000,000 games, 100 a second, 2:46:30 left"},
        {"NoTotal", 1234567, std::nullopt, 2.0, "1,234,567 games, 617,284 a second"},
        {"NothingYet", 0, 50, 3.0, "0 of 50 games, 0 a second"},
        {"Done", 50, 50, 5.0, "50 of 50 games, 10 a second, 0:00 left"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ProgressText(row.done, row.total, row.seconds, "games"), row.text) << row.name;
}

// Into a file or a pipe nothing is written, however long the run; on a terminal the line is
// drawn once the run has lasted a second and wiped at its end.
TEST(ProgressLine, OnlyATerminalSeesIt) {
    for (const bool terminal : {false, true}) {
        std::ostringstream out;
        std::ostringstream err;
        CommandIo io{out, err, 80, terminal};
        {
            ProgressLine line(io, "games", 4);
            line.Done() = 2;
            std::this_thread::sleep_for(std::chrono::milliseconds(1700));
        }
        if (!terminal) {
            EXPECT_EQ(err.str(), "");
        } else {
            EXPECT_EQ(err.str().rfind("\r2 of 4 games, ", 0), 0u) << err.str();
            EXPECT_TRUE(err.str().ends_with("\r\033[K")) << err.str();
        }
    }
}

TEST(ProgressLine, AShortRunDrawsNothing) {
    std::ostringstream out;
    std::ostringstream err;
    CommandIo io{out, err, 80, true};
    ProgressLine line(io, "games", 4);
    line.Done() = 4;
    line.Finish();
    EXPECT_EQ(err.str(), "");
}

TEST(GameFilesBelow, CountsAsTheWalksDo) {
    storage_test::ScratchFolder folder;
    storage_test::WriteBytes(folder / "a.qor", "x");
    storage_test::WriteBytes(folder / "b.QOR", "x");
    storage_test::WriteBytes(folder / "c.pgn", "x");
    std::filesystem::create_directories(folder / "sub");
    storage_test::WriteBytes(folder / "sub" / "d.qor", "x");
    std::filesystem::create_directories(folder / ".hidden");
    storage_test::WriteBytes(folder / ".hidden" / "e.qor", "x");
    EXPECT_EQ(GameFilesBelow(folder.path()), 3);
}

}  // namespace
}  // namespace qor::cli
