// The tree and quick-open commands reached from the main window: Merge from the File menu,
// Shift+F2 and Ctrl+F2, and Page Up. Their logic has its own tests; these check that the
// window runs them and shows what they leave behind.
#include <QAction>
#include <QMenu>
#include <QTest>
#include <initializer_list>

#include "core/refresh.h"
#include "game/game_tree.h"
#include "storage/game_file.h"
#include "support/window_fixture.h"

namespace qor::testing {
namespace {

namespace fs = std::filesystem;

// A game of the given moves ("e2-e4", "g1-f3"), all game moves, saved to the file.
void WriteGame(const fs::path& file, std::initializer_list<std::string_view> moves) {
    // The game is built in a session of its own with a headless platform, so the session of the
    // window under test is not touched.
    HeadlessPlatform platform;
    Session writer(platform);
    NewGame(writer, false);
    // The search below reads the list of legal moves, so the list has to match the position before
    // the first move and again after each one.
    RebuildLegalMoves(writer);
    for (const std::string_view move : moves) {
        const auto& list = writer.app.legalMoves.longList;
        const auto entry = std::find_if(list.begin(), list.end(), [&](const std::string& line) {
            // A line of the list holds more than the two squares, such as the piece letter in
            // "Ng1-f3", so the move is searched for inside the line and the first match is taken.
            return line.find(move) != std::string::npos;
        });
        // A move that is not legal ends this helper before anything is saved. The comparison also
        // has to come before the iterator is used.
        ASSERT_NE(entry, list.end()) << move;
        AddOrFollowMove(writer, *entry);
        RebuildLegalMoves(writer);
    }
    // This is the program's own writer, not the helper of the same name.
    ASSERT_TRUE(qor::WriteGame(writer, file.string()));
}

class TreeCommands : public WindowTest {
  protected:
    // The file name is queued first because the command asks for it while it runs. Checking the
    // session's file name shows that the load took place before a test builds on it.
    void Open(const fs::path& file) {
        platform.QueueOpenFile(file);
        window->RunCommand(Command::OpenGame);
        ASSERT_EQ(GetSession().app.gameFileName.Str(), file.string());
    }
    // The title is a fixed prefix and the full path, so tests on files of the same name in
    // different folders would still tell them apart.
    QString Caption(const fs::path& file) const {
        return QString::fromStdString("QOR Chess : " + file.string());
    }
};

TEST_F(TreeCommands, ShiftF2OpensTheNextNumberedFile) {
    // Going from 09 to 10 tests the carry into the next digit with the width of two digits kept.
    const fs::path games = folder.Path() / "corr";
    fs::create_directories(games);
    WriteGame(games / "game09.qor", {"e2-e4"});
    // Two half-moves, so that a board standing at the end of the game (d7-d5) can be told from one
    // standing after the first move.
    WriteGame(games / "game10.qor", {"d2-d4", "d7-d5"});
    Open(games / "game09.qor");

    Press(Qt::Key_F2, Qt::ShiftModifier);
    EXPECT_EQ(GetSession().app.gameFileName.Str(), (games / "game10.qor").string());
    EXPECT_EQ(window->windowTitle(), Caption(games / "game10.qor"));
    EXPECT_EQ(CurrentLongMove(), " d7-d5") << "the board stands at the end of the game";
    EXPECT_TRUE(Board()->isEnabled());

    // There is no game11: the load says so and the window keeps a game open.
    platform.messages.clear();
    // The messages were emptied just before, so the one found below must come from this key press.
    Press(Qt::Key_F2, Qt::ShiftModifier);
    ASSERT_FALSE(platform.messages.empty());
    EXPECT_EQ(platform.messages.back().text,
              "Cannot restore from this file - absent or corrupt?\nthe file cannot be read");
    // Saving is still possible, which shows that the failed load did not leave the window without
    // a game.
    EXPECT_TRUE(window->Action("Save")->isEnabled());
}

TEST_F(TreeCommands, CtrlF2OpensTheLatestFileWithTheViewReversed) {
    WriteGame(folder.Path() / "latest.qor", {"e2-e4", "e7-e5"});
    Open(folder.Path() / "latest.qor");
    // The new game takes the file off the board, so the moves seen later can only come from
    // Ctrl+F2 loading it again.
    NewGame();
    ASSERT_TRUE(GetSession().app.whiteAtBottom);

    Press(Qt::Key_F2, Qt::ControlModifier);
    EXPECT_EQ(window->windowTitle(), Caption(folder.Path() / "latest.qor"));
    EXPECT_EQ(CurrentLongMove(), " e7-e5");
    // viewSide is the chosen view and whiteAtBottom tells how the board is drawn. Both are
    // checked, and the menu item as well, since each could be left behind.
    EXPECT_EQ(GetSession().app.viewSide, ViewOrientation::Black);
    EXPECT_FALSE(GetSession().app.whiteAtBottom) << "the board was redrawn the other way up";
    EXPECT_TRUE(window->Action("Black1")->isChecked());
}

TEST_F(TreeCommands, MergeAddsTheOtherFilesLineAsAVariation) {
    // The two files lie in different folders so that the title can show where "Merged" goes: into
    // the folder of the second file, not of the game that was open.
    const fs::path a = folder.Path() / "a.qor";
    const fs::path other = folder.Path() / "other";
    fs::create_directories(other);
    const fs::path b = other / "b.qor";
    WriteGame(a, {"e2-e4", "e7-e5", "g1-f3"});
    WriteGame(b, {"e2-e4", "c7-c5"});
    Open(a);
    // Counted after the first file is open, so the difference below is due to the merge alone.
    const int nodesBefore = GetSession().tree.NodeCount;

    QAction* merge = window->Action("Merge");
    ASSERT_TRUE(merge->isEnabled());
    platform.QueueOpenFile(b);
    merge->trigger();
    ASSERT_FALSE(platform.dialogsShown.empty());
    EXPECT_EQ(platform.dialogsShown.back().title, "Source of new variations");
    ASSERT_FALSE(platform.messages.empty());
    EXPECT_EQ(platform.messages.back().text,
              b.string() + " has been merged into " + a.string() + " to give \"Merged\"");

    const Session& session = GetSession();
    // Both games begin with e2-e4, which is matched and not added again. Of the two moves in the
    // second file only c7-c5 is new.
    EXPECT_EQ(session.tree.NodeCount, nodesBefore + 1) << "only 1... c5 was new";
    const MoveNode* e4 = session.app.rootNode->FirstChild;
    ASSERT_NE(e4, nullptr);
    // A sibling link leading back to the same node would mean that e4 has a single reply.
    EXPECT_NE(e4->FirstChild->NextSibling, e4->FirstChild) << "e4 now has two replies";
    EXPECT_TRUE(session.app.modified);
    EXPECT_EQ(window->windowTitle(), Caption(other / "Merged.qor"));
    EXPECT_EQ(CurrentLongMove(), " c7-c5") << "the board stays where B ended";
}

TEST_F(TreeCommands, PageUpGoesBackOneMove) {
    NewGame();
    Drag("e2", "e4");
    Drag("e7", "e5");
    Drag("g1", "f3");
    Press(Qt::Key_PageUp);
    EXPECT_EQ(CurrentLongMove(), " e7-e5");
    // Three half-moves were played, so one step back leaves two.
    EXPECT_EQ(GetSession().position.PlyCount, 2);
    // The toolbar's button does the same.
    QTest::mouseClick(window->findChild<QWidget*>("Back1"), Qt::LeftButton);
    EXPECT_EQ(CurrentLongMove(), " e2-e4");
}

TEST_F(TreeCommands, TheQuickOpenItemsOfThePopUpNeedAGame) {
    // The pass without a game has to come first, because the game started in the second pass is
    // not taken away again.
    for (const bool game : {false, true}) {
        SCOPED_TRACE(game ? "with a game" : "without a game");
        if (game) NewGame();
        // The press alone brings up the menu, so no release is sent.
        QTest::mousePress(window->findChild<QWidget*>("ClientArea"), Qt::RightButton,
                          Qt::NoModifier, QPoint(200, 300));
        QMenu* popup = window->LastPopup();
        ASSERT_NE(popup, nullptr);
        for (const char* name :
             {"F2CtrlOpenlatestreverseview1", "F1ShiftOpenfilewithnumberincremented1"}) {
            QAction* item = popup->findChild<QAction*>(name);
            ASSERT_NE(item, nullptr) << name;
            // The loop value is also the expected state: disabled on the first pass, enabled on
            // the second.
            EXPECT_EQ(item->isEnabled(), game) << name;
        }
        // Closes the menu so that the press of the next pass reaches the client area and not an
        // open popup.
        popup->close();
    }
}

}  // namespace
}  // namespace qor::testing
