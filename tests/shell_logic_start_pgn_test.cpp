// A start with a PGN file: the desktop opens PGN files with the program, which offers them
// for import instead of reading them as a game file.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/headless_platform.h"
#include "shell/logic/app_lifecycle.h"
#include "storage_test_support.h"

namespace qor {
namespace {

namespace fs = std::filesystem;

// Only the first argument counts, so a PGN file behind a game file is not offered. The extension
// is compared without regard to case and must be exactly that: a file merely named "pgn" or ending
// in ".pgnx" is passed over. A relative name comes back joined to the current folder.
TEST(PgnFileToImport, TakesTheFirstArgumentWhenItIsAPgnFile) {
    struct Case {
        std::vector<std::string> arguments;
        std::optional<fs::path> file;
    };
    const Case cases[] = {
        {{"/home/me/games.pgn"}, fs::path("/home/me/games.pgn")},
        {{"/home/me/GAMES.PGN", "/x.qor"}, fs::path("/home/me/GAMES.PGN")},
        {{"games.Pgn"}, fs::current_path() / "games.Pgn"},
        {{"/home/me/a.qor"}, std::nullopt},
        {{"/home/me/a.qor", "/b.pgn"}, std::nullopt},
        {{"/home/me/pgn"}, std::nullopt},
        {{"/home/me/a.pgnx"}, std::nullopt},
        {{""}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const Case& c : cases) {
        // The empty argument list has no first element to name in the message.
        EXPECT_EQ(PgnFileToImport(c.arguments), c.file)
            << (c.arguments.empty() ? "(none)" : c.arguments[0]);
    }
}

TEST(PgnFileToImport, TheFirstActivationDoesNotOpenItAsAGame) {
    storage_test::ScratchFolder folder;
    const fs::path pgn = folder / "games.pgn";
    // The file exists and holds a proper game, so the lack of a message below cannot be put down
    // to a missing file.
    storage_test::WriteBytes(pgn, "[Event \"Club\"]\r\n\r\n1. e4 e5 *\r\n");
    HeadlessPlatform platform;
    Session session(platform);
    StartUp(session, folder.path());
    FirstActivation(session, {pgn.string()});
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_FALSE(session.app.gameActive);
    EXPECT_TRUE(session.app.gameFileName.View().empty());
    // The first slot still has its placeholder caption: the PGN file was not entered among the
    // recent files either.
    EXPECT_EQ(std::string_view(session.settings.recentFiles[0].caption), "&1 File 1");
}

}  // namespace
}  // namespace qor
