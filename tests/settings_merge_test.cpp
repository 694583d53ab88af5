// Two windows on one start folder: each writes the settings file when its settings change,
// merged with what the other wrote, so that neither loses the other's changes.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/headless_platform.h"
#include "shell/logic/settings_file.h"
#include "storage_test_support.h"

namespace qor {
namespace {

using storage_test::ScratchFolder;

// Checks the three-way merge of settings first on lists of lines in memory, then on a real file
// shared by two forked processes. The in-memory tests start from one common Settings, change a
// copy for each side and compare the merged lines with those of an expected Settings. Lists of
// lines are compared entry by entry, so order counts as well as content. The process test has each
// child write after every change; once both have ended, the parent reads the file into a fresh
// session and looks for all the changes.
std::vector<std::string> Lines(const Settings& settings, std::string_view games = "") {
    return SettingsLines(settings, games);
}

// Each function edits its own copy of the same starting Settings, so expected is written as
// changes against that start, not against mine or theirs. Being plain function pointers, they take
// only lambdas without captures.
struct MergeCase {
    const char* name;
    void (*mine)(Settings&);
    void (*theirs)(Settings&);
    void (*expected)(Settings&);
};

// Keeps mine equal to before, so a difference found in theirs can only be the other window's
// change.
void NoChange(Settings&) {}

const MergeCase kMergeCases[] = {
    {"different letters both kept", [](Settings& s) { s.hintsOff = true; },
     [](Settings& s) { s.gameScore = true; },
     [](Settings& s) {
         s.hintsOff = true;
         s.gameScore = true;
     }},
    {"one setting changed in both: this window's last", [](Settings& s) { s.engine.threads = 4; },
     [](Settings& s) { s.engine.threads = 8; }, [](Settings& s) { s.engine.threads = 4; }},
    {"unchanged here: theirs stands", NoChange,
     [](Settings& s) {
         s.screenPosition = ScreenPosition::Left;
         s.windowWidth = 800;
         s.windowHeight = 600;
     },
     [](Settings& s) {
         s.screenPosition = ScreenPosition::Left;
         s.windowWidth = 800;
         s.windowHeight = 600;
     }},
    {"accounts added in each",
     [](Settings& s) {
         s.serverAccounts.push_back({"A", "a", "me"});
     },
     [](Settings& s) {
         s.serverAccounts.push_back({"B", "b", "me"});
     },
     [](Settings& s) {
         s.serverAccounts.push_back({"A", "a", "me"});
         s.serverAccounts.push_back({"B", "b", "me"});
     }},
    {"engine lines each on their own",
     [](Settings& s) {
         s.engine.finishedServerGames = true;
         // hashMb is changed on both sides, 64 here and 32 there, so 64 stands; path is changed
         // only there and comes through beside it.
         s.engine.hashMb = 64;
     },
     [](Settings& s) {
         s.engine.path = "/usr/games/stockfish";
         s.engine.hashMb = 32;
     },
     [](Settings& s) {
         s.engine.finishedServerGames = true;
         s.engine.hashMb = 64;
         s.engine.path = "/usr/games/stockfish";
     }},
    {"recent files of this window",
     [](Settings& s) {
         s.recentFiles[0] = {"&1 mine.qor", true};
     },
     [](Settings& s) {
         s.clipboardOptions = {'b', 'c'};
     },
     [](Settings& s) {
         s.recentFiles[0] = {"&1 mine.qor", true};
         s.clipboardOptions = {'b', 'c'};
     }},
};

class SettingsMerge : public ::testing::TestWithParam<MergeCase> {};

TEST_P(SettingsMerge, KeepsEachChangeWithTheLastOfEachSetting) {
    const MergeCase& c = GetParam();
    Settings before;
    // An account both sides share, so every case also shows that an entry nobody touched survives
    // the merge.
    before.serverAccounts.push_back({"Old", "o", "me"});
    Settings mine = before;
    Settings theirs = before;
    Settings expected = before;
    c.mine(mine);
    c.theirs(theirs);
    c.expected(expected);
    // The lines are compared in order, so the accounts go by name: in the case with one added on
    // each side, Old, A, B becomes A, B, Old.
    std::sort(expected.serverAccounts.begin(), expected.serverAccounts.end(),
              [](const ServerAccount& a, const ServerAccount& b) { return a.name < b.name; });
    // The order is common start, own, other. With the last two swapped the other window would win
    // where both changed a setting, giving threads 8 instead of 4.
    EXPECT_EQ(MergeSettingsLines(Lines(before), Lines(mine), Lines(theirs)), Lines(expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsMerge, ::testing::ValuesIn(kMergeCases),
                         [](const ::testing::TestParamInfo<MergeCase>& param) {
                             std::string name = param.param.name;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "accounts added in each" becomes
                             // "accounts_added_in_each". The cast keeps isalnum defined where char
                             // is signed.
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// Only the comparison with before tells a removal from an addition: ICCF stands in before and
// theirs but not in mine, so it goes; Remote stands in theirs alone, so it stays.
TEST(SettingsMergeAccounts, AnAccountRemovedHereGoesAndOneAddedThereStays) {
    Settings before;
    before.serverAccounts = {{"ICCF", "i", "me"}, {"LSS", "l", "me"}};
    Settings mine = before;
    mine.serverAccounts = {{"LSS", "l", "me"}};
    Settings theirs = before;
    theirs.serverAccounts.push_back({"Remote", "r", "me"});
    Settings expected;
    expected.serverAccounts = {{"LSS", "l", "me"}, {"Remote", "r", "me"}};
    EXPECT_EQ(MergeSettingsLines(Lines(before), Lines(mine), Lines(theirs)), Lines(expected));
}

// Each of two processes changes its own settings many times, writing each time as the
// window does after a command; afterwards the file holds every change of both.
TEST(SettingsTwoWindows, ChangesAtOnceInTwoProcessesAreAllKept) {
    ScratchFolder folder;
    constexpr int kAccountsEach = 15;
    // Runs in a forked child and returns its exit code: 0 when every write succeeded, 1 at the
    // first that failed. It uses no GoogleTest assertions, because a failure recorded in the
    // child's memory would not reach the parent.
    auto window = [&folder](char who) {
        HeadlessPlatform platform;
        Session session(platform);
        session.app.startDirectory = folder.path().string();
        ReadSettingsFile(session);
        for (int i = 0; i < kAccountsEach; ++i) {
            // The names are A0 to A14 and B0 to B14, so no two entries share one and a lost entry
            // can be named.
            session.settings.serverAccounts.push_back(
                {std::string(1, who) + std::to_string(i), "https://" + std::string(1, who), "me"});
            // Each process changes settings the other leaves alone, so the final values are known
            // however the writes interleave: threads 15 from A, windowWidth 714 from B.
            if (who == 'A') session.settings.engine.threads = i + 1;
            if (who == 'B') session.settings.windowWidth = 700 + i;
            if (who == 'B') session.settings.windowHeight = 500;
            if (!WriteSettingsIfChanged(session)) return 1;
        }
        if (who == 'A') session.settings.hintsOff = true;
        if (who == 'B') session.settings.gameScore = true;
        return WriteSettingsIfChanged(session) ? 0 : 1;
    };
    std::vector<pid_t> children;
    for (char who : {'A', 'B'}) {
        const pid_t child = fork();
        // _exit ends the child here, without destroying its copy of folder or going on with the
        // rest of the test run.
        if (child == 0) _exit(window(who));
        children.push_back(child);
    }
    // Both children are started before either is waited for, so that their writes can overlap, and
    // both have ended before the file is read.
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    HeadlessPlatform platform;
    Session session(platform);
    session.app.startDirectory = folder.path().string();
    ReadSettingsFile(session);
    const Settings& read = session.settings;
    // A count of 30 together with the search for 30 different names rules out duplicates as well
    // as losses.
    EXPECT_EQ(read.serverAccounts.size(), 2u * kAccountsEach);
    for (char who : {'A', 'B'}) {
        for (int i = 0; i < kAccountsEach; ++i) {
            const std::string name = std::string(1, who) + std::to_string(i);
            EXPECT_TRUE(std::any_of(read.serverAccounts.begin(), read.serverAccounts.end(),
                                    [&name](const ServerAccount& a) { return a.name == name; }))
                << name;
        }
    }
    EXPECT_EQ(read.engine.threads, kAccountsEach);
    EXPECT_EQ(read.windowWidth, 700 + kAccountsEach - 1);
    EXPECT_TRUE(read.hintsOff);
    EXPECT_TRUE(read.gameScore);
}

}  // namespace
}  // namespace qor
