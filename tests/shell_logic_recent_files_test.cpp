// The File menu's recent files as the main window keeps them between runs: the separator,
// the settings file, and opening an entry. (Moving and dropping are tested with storage.)
#include <gtest/gtest.h>

#include "platform/headless_platform.h"
#include "shell/logic/settings_file.h"
#include "storage/recent_files.h"

namespace qor {
namespace {

// The tests fill the session's recent file list through Open and read the visible entries back
// with Paths, the latest first. No game file is written, so the paths are just names, and opening
// one has to fail.
class RecentFilesInTheWindow : public ::testing::Test {
  protected:
    RecentFilesInTheWindow() : session(platform) {}

    // AddToRecentFiles is given no path; it works from the session, so the file name must be set
    // first.
    void Open(const std::string& path) {
        session.app.gameFileName = path;
        AddToRecentFiles(session);
    }
    std::vector<std::string> Paths() const {
        std::vector<std::string> paths;
        for (const Settings::RecentFile& entry : session.settings.recentFiles) {
            if (entry.visible) paths.emplace_back(RecentFilePath(entry));
        }
        return paths;
    }
    // Opened from 8 down to 1, so that 1 is the latest.
    void OpenEight() {
        for (int i = 8; i >= 1; --i)
            Open("/g/" + std::to_string(i) + ".qor");
    }

    // The platform is declared before the session because members are built in this order and the
    // session is built on the platform.
    HeadlessPlatform platform;
    Session session;
};

TEST_F(RecentFilesInTheWindow, FirstGameShowsOneEntryAndTheSeparator) {
    EXPECT_FALSE(RecentSeparatorVisible(session.settings));
    Open("/g/a.qor");
    EXPECT_EQ(Paths(), (std::vector<std::string>{"/g/a.qor"}));
    EXPECT_TRUE(RecentSeparatorVisible(session.settings));
    EXPECT_FALSE(session.settings.recentFiles[1].visible);
}

TEST_F(RecentFilesInTheWindow, SurviveTheSettingsFile) {
    OpenEight();
    // A path already in the list: the entries stay eight and this one moves to the front.
    Open("/g/5.qor");
    const std::vector<std::string> lines = SettingsLines(session.settings, "");
    // One letter for each of the eight entries, all visible here. The line after it holds the
    // first entry with its menu prefix "&1 ", which RecentFilePath leaves off.
    EXPECT_EQ(lines[1], "TTTTTTTT");
    EXPECT_EQ(lines[2], "&1 /g/5.qor");
    // Reading into new settings means that equal paths can only have come from the lines.
    Settings back;
    PathText games;
    ApplySettingsLines(lines, back, games);
    for (std::size_t k = 0; k < 8; ++k) {
        EXPECT_EQ(RecentFilePath(back.recentFiles[k]),
                  RecentFilePath(session.settings.recentFiles[k]));
    }
}

TEST_F(RecentFilesInTheWindow, OpeningAnEntryOffersToSaveFirst) {
    Open("/nowhere/a.qor");
    session.app.modified = true;
    // No declines the saving but not the opening, so the load is still tried and its failure
    // message comes last.
    platform.QueueAnswer(Answer::No);
    // Entries are counted from 1 here, while recentFiles is indexed from 0.
    EXPECT_FALSE(OpenRecentFile(session, 1));  // the file does not exist
    EXPECT_EQ(platform.questions.front().text, "Game in progress - Save current game?");
    EXPECT_EQ(platform.MessageTexts().back(),
              "Cannot restore from this file - absent or corrupt?\nthe file cannot be read");
    EXPECT_FALSE(OpenRecentFile(session, 2));  // hidden entry
}

}  // namespace
}  // namespace qor
