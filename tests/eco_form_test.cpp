// TECOForm's logic over the open game of a session started in a folder with the shipped
// table: what it shows, its messages, Set Clipboard, and that the game stays as it was.
#include <gtest/gtest.h>

#include "eco_test_support.h"
#include "game/game_tree.h"
#include "shell/logic/eco_form.h"
#include "storage_test_support.h"

namespace qor {
namespace {

// The form's functions are called without a window, on a session whose start directory is a
// scratch folder holding its own copy of the two table files. A test can thus delete a table file
// and leave the shipped one alone. SetUp makes a new active game, the tests play moves into it,
// and EcoFormActivate then reads the table and classifies. What the user would see or hear is read
// back from the headless platform, which records messages, beeps and the clipboard.
class EcoForm : public ::testing::Test {
  protected:
    void SetUp() override {
        for (std::string_view name : {kEcoDatName, kEcoLibName})
            std::filesystem::copy_file(std::filesystem::path(QOR_SHIPPED_DATA) / name,
                                       folder / name);
        session.app.startDirectory = folder.path().string();
        NewGame(session, false);
        session.app.gameActive = true;
        RebuildLegalMoves(session);
    }
    storage_test::ScratchFolder folder;
    HeadlessPlatform platform;
    // Built from the platform, so it must be declared after it: members are constructed in order
    // of declaration and destroyed in reverse.
    Session session{platform};
};

TEST_F(EcoForm, ClassifiesTheOpenGameAndLeavesItAtItsNode) {
    storage_test::PlayLine(session, {"e4", "e5", "Nf3", "Nc6", "Bb5", "a6"});
    // The current node is put one move before the end. The result still takes in 3... a6, so the
    // whole line is classified, not just the part up to this node.
    MoveNode* atBb5 = session.app.currentNode->Parent;
    GoToNode(session, *atBb5, false);
    const Position before = session.position;
    const auto classification = EcoFormActivate(session);
    ASSERT_TRUE(classification);
    EXPECT_EQ(classification->code, "C70");
    EXPECT_EQ(EcoNamesText(*classification), "Ruy Lopez, Morphy Defence");
    EXPECT_EQ(classification->caption, "After 3...  a7-a6");
    EXPECT_TRUE(platform.MessageTexts().empty());
    EXPECT_EQ(session.app.currentNode, atBb5);
    EXPECT_EQ(session.position, before);
    EXPECT_EQ(EcoCodeOfOpenGame(session), "C70");

    EcoSetClipboard(session, *classification);
    EXPECT_EQ(platform.ClipboardText(), "C70 : Ruy Lopez, Morphy Defence");
    EXPECT_EQ(platform.beeps, std::vector<Beep>{Beep::Default});
}

TEST_F(EcoForm, MissingFilesGiveTheMessageAndNoClassification) {
    storage_test::PlayLine(session, {"e4"});
    // The files are not put back: the first pass lacks only the library file, the second lacks
    // both.
    for (std::string_view name : {kEcoLibName, kEcoDatName}) {
        std::filesystem::remove(folder / name);
        // Without this the second pass would also see the first one's message, and the comparison
        // with a single message would fail.
        platform.messages.clear();
        EXPECT_FALSE(EcoFormActivate(session));
        EXPECT_EQ(platform.MessageTexts(), std::vector<std::string>{std::string(kEcoFilesAbsent)});
        EXPECT_EQ(EcoCodeOfOpenGame(session), "");
    }
}

TEST_F(EcoForm, AGameWithNoClassifiedPositionShowsEmptyFields) {
    const auto classification = EcoFormActivate(session);
    // A table that was read but matches nothing still gives a value, with matched false; no value
    // at all means that the table could not be read.
    ASSERT_TRUE(classification);
    EXPECT_FALSE(classification->matched);
    EXPECT_EQ(classification->caption, kEcoCaption);
    EcoSetClipboard(session, *classification);
    EXPECT_EQ(platform.ClipboardText(), " : ");
}

}  // namespace
}  // namespace qor
