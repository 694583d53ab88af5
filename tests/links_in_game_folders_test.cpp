// Links among the game files of a folder that the program writes into: the link is named and
// left alone, and nothing is written where it leads.
#include <gtest/gtest.h>

#include <filesystem>

#include "storage/game_file.h"
#include "storage_test_support.h"
#include "support/played_moves.h"
#include "support/scratch_session.h"
#include "xfcc/fetch_games.h"

namespace qor {
namespace {

namespace fs = std::filesystem;
using storage_test::ReadBytes;
using storage_test::ScratchFolder;
using storage_test::WriteBytes;

TEST(LinksInGameFolders, AFetchLeavesAGameFileThatIsALinkAlone) {
    ScratchFolder folder;
    const xfcc::Account account{"ICCF", "http://127.0.0.1:1/", "me"};
    const fs::path server = xfcc::ServerFolder(folder.path(), account.name);
    fs::create_directories(server);
    fs::create_directories(folder / "outside");

    // The user's own game elsewhere, with the server game's reference, reached by a link.
    test_support::ScratchSession game;
    game.session.header.MyRef = "xfcc:ICCF:9";
    game.session.header.IPlayed = PlayedAs::White;
    RebuildLegalMoves(game.session);
    test_support::PlayMoves(game.session, {"e4"});
    ASSERT_TRUE(WriteGame(game.session, (folder / "outside" / "mine.qor").string()));
    const std::string before = ReadBytes(folder / "outside" / "mine.qor");
    fs::create_symlink(folder / "outside" / "mine.qor", server / "mine.qor");

    xfcc::ServerGame played;
    played.id = "9";
    played.white = "Me";
    played.black = "Otto";
    played.hasWhite = true;
    played.moves = "1.e4 e5 2.Nf3";
    xfcc::FetchOptions options;
    options.startFolder = folder.path();
    const xfcc::FetchOutcome outcome = xfcc::BringInGames(account, {played}, options);
    ASSERT_EQ(outcome.rows.size(), 1u);
    EXPECT_EQ(outcome.rows[0].state, "link");
    EXPECT_EQ(outcome.gamesFailed, 1);
    ASSERT_EQ(outcome.messages.size(), 1u);
    EXPECT_EQ(outcome.messages[0], "ICCF game 9: the game file mine.qor is a link; left alone");
    EXPECT_EQ(ReadBytes(folder / "outside" / "mine.qor"), before);
    EXPECT_TRUE(fs::is_symlink(server / "mine.qor"));
}

}  // namespace
}  // namespace qor
