// The recovery file written when the program must end: where it goes, that it never
// replaces a file, that it holds the game in progress, and that a broken tree is not written.
#include <gtest/gtest.h>

#include "storage/recovery_file.h"
#include "storage_test_support.h"

namespace qor {
namespace {

using namespace storage_test;
namespace fs = std::filesystem;

class RecoveryFileTest : public ::testing::Test {
  protected:
    RecoveryFileTest() : session(platform) {
        NewGame(session, false);
        RebuildLegalMoves(session);
        session.app.gameActive = true;
        PlayLine(session, {"e4", "c5", "Nf3"});
        session.app.modified = true;
    }

    // The game a file holds, as its post-order records.
    std::vector<NodeRecord> GameIn(const fs::path& file) {
        HeadlessPlatform readerPlatform;
        Session reader(readerPlatform);
        NewGame(reader, false);
        reader.app.gameFileName = file.string();
        EXPECT_TRUE(LoadGame(reader, false)) << file;
        return Snapshot(reader);
    }

    HeadlessPlatform platform;
    Session session;
    ScratchFolder folder;
};

TEST_F(RecoveryFileTest, TheGameGoesBesideItsFileUnderANameNotTaken) {
    session.app.gameFileName = (folder / "Smith v Jones.qor").string();
    const std::vector<NodeRecord> game = Snapshot(session);
    for (const char* expected : {"Smith v Jones (recovered).qor", "Smith v Jones (recovered 2).qor",
                                 "Smith v Jones (recovered 3).qor"}) {
        const RecoverySave save = SaveRecoveryCopy(session);
        ASSERT_TRUE(save.file.has_value());
        EXPECT_EQ(*save.file, folder / expected);
        EXPECT_EQ(save.message,
                  "The game in progress has been saved to " + (folder / expected).string() + ".");
        EXPECT_EQ(GameIn(*save.file), game);
    }
    // The open game keeps its name and its changes; nothing else was written.
    EXPECT_EQ(session.app.gameFileName.View(), (folder / "Smith v Jones.qor").string());
    EXPECT_TRUE(session.app.modified);
    EXPECT_FALSE(session.settings.recentFiles[0].visible);
    EXPECT_EQ(folder.Names().size(), 3u);
}

TEST_F(RecoveryFileTest, AGameNeverSavedGoesToTheGamesFolderElseTheStartFolder) {
    fs::create_directory(folder / "games");
    fs::create_directory(folder / "start");
    session.app.startDirectory = (folder / "start").string();
    EXPECT_EQ(RecoveryFileName(session), folder / "start" / "Untitled (recovered).qor");
    session.app.gamesDirectory = (folder / "games").string() + "/";
    EXPECT_EQ(SaveRecoveryCopy(session).file, folder / "games" / "Untitled (recovered).qor");
}

TEST_F(RecoveryFileTest, NothingIsWrittenWithoutChangesToLose) {
    session.app.gameFileName = (folder / "game.qor").string();
    for (const auto& [active, modified] : {std::pair{true, false}, std::pair{false, true}}) {
        session.app.gameActive = active;
        session.app.modified = modified;
        const RecoverySave save = SaveRecoveryCopy(session);
        EXPECT_FALSE(save.needed);
        EXPECT_TRUE(save.message.empty());
    }
    EXPECT_TRUE(folder.Names().empty());
}

TEST_F(RecoveryFileTest, ATreeThatIsNotWholeIsNotWritten) {
    session.app.gameFileName = (folder / "game.qor").string();
    MoveNode* e4 = session.app.rootNode->FirstChild;
    MoveNode* c5 = e4->FirstChild;
    c5->NextSibling = e4;  // a ring that runs into its parent's ring: a walk would never end
    const RecoverySave save = SaveRecoveryCopy(session);
    c5->NextSibling = c5;
    EXPECT_TRUE(save.needed);
    EXPECT_FALSE(save.file.has_value());
    EXPECT_EQ(save.message, "The game in progress could not be saved.");
    EXPECT_TRUE(folder.Names().empty());
}

}  // namespace
}  // namespace qor
