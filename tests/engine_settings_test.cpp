// The engine settings after the recent files in the settings file.
#include <gtest/gtest.h>

#include "shell/logic/settings_file.h"

namespace qor {
namespace {

// Writes Settings as text lines and reads them back, looking at the engine part that follows ten
// fixed lines. A round trip must give equal settings, and unusable values must leave the defaults.
TEST(EngineSettingsLines, WrittenOnlyWhenChosenAndReadBack) {
    Settings settings;
    // Default engine settings add no lines of their own.
    EXPECT_EQ(SettingsLines(settings, "").size(), 10u);

    settings.engine = {"/opt/engines/stockfish 16", 4, 256, 2, true};
    const std::vector<std::string> lines = SettingsLines(settings, "");
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 10, lines.end()),
              (std::vector<std::string>{"EnginePath=/opt/engines/stockfish 16", "EngineThreads=4",
                                        "EngineHash=256", "EngineLines=2",
                                        "EngineFinishedServerGames=1"}));
    Settings back;
    PathText games;
    ApplySettingsLines(lines, back, games);
    EXPECT_EQ(back.engine, settings.engine);
}

TEST(EngineSettingsLines, ReadInAnyOrderAndOutOfRangeValuesKeepTheirDefault) {
    std::vector<std::string> lines = SettingsLines(Settings{}, "");
    // The refused values leave 3 lines and a hash of 16. "2x" is refused as a whole, not read as
    // 2, and the later 8 is taken.
    for (const char* line : {"EngineLines=7", "EngineHash=-3", "Unknown=1", "EngineThreads=2x",
                             "EngineThreads=8", "EnginePath=sf"})
        lines.emplace_back(line);
    Settings settings;
    PathText games;
    ApplySettingsLines(lines, settings, games);
    EXPECT_EQ(settings.engine, (Settings::Engine{"sf", 8, 16, 3}));

    // Before the eighth caption an engine line is a caption like any other.
    Settings early;
    // Two lines come before the captions, so the third fills caption 0 and threads stays 1.
    ApplySettingsLines({"SY", "FFFFFFFF", "EngineThreads=8"}, early, games);
    EXPECT_EQ(early.engine.threads, 1);
    EXPECT_EQ(early.recentFiles[0].caption, "EngineThreads=8");
}

}  // namespace
}  // namespace qor
