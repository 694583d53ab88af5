// The hit list's lines: result and colour always filled, the players and the move each game
// went on with read from its file.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/refresh.h"
#include "game/game_tree.h"
#include "platform/headless_platform.h"
#include "shell/logic/library_menu.h"
#include "storage/game_file.h"
#include "support/played_moves.h"

namespace qor {
namespace {

namespace fs = std::filesystem;

TEST(HitListLines, ShowThePlayersAndTheNextMoveOfEachGame) {
    const fs::path folder = fs::temp_directory_path() / "qor-hit-list-lines";
    fs::remove_all(folder);
    fs::create_directories(folder);
    {
        HeadlessPlatform platform;
        Session writer(platform);
        NewGame(writer, false);
        RebuildLegalMoves(writer);
        test_support::PlayMoves(writer, {"e4", "e5", "Nf3", "Nc6"});
        writer.header.White = "Smith";
        writer.header.Black = "Jones";
        ASSERT_TRUE(WriteGame(writer, (folder / "a.qor").string()));
    }
    HitList hits;
    // After 1. e4 e5 (the node of e5 is the third of the game): 2. Nf3 followed.
    hits.rows.push_back({"1-0", "White", folder.string() + "/", "a.qor", "   3"});
    // At the last move nothing followed; the result not known, the colour neither.
    hits.rows.push_back({"", "", folder.string() + "/", "a.qor", "   5"});
    // A file gone since the library was made.
    hits.rows.push_back({"0-1", "? Black", folder.string() + "/", "gone.qor", "   2"});
    const std::vector<HitListLine> lines = HitListLines(hits);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].result, "1-0");
    EXPECT_EQ(lines[0].with, "White");
    EXPECT_EQ(lines[0].players, "Smith - Jones");
    EXPECT_EQ(lines[0].nextMove, "2. Nf3");
    EXPECT_EQ(lines[1].result, "*");
    EXPECT_EQ(lines[1].with, "-");
    EXPECT_EQ(lines[1].nextMove, "");
    EXPECT_EQ(lines[2].with, "? Black");
    EXPECT_EQ(lines[2].players, "");
    EXPECT_EQ(lines[2].fileName, "gone.qor");
    fs::remove_all(folder);
}

}  // namespace
}  // namespace qor
