// What the board and the labels show: orientation and coordinates, the reversed knights
// compared pixel by pixel with the pictures, and a screenshot for a person to look at.
#include <QDir>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <string>

#include "shell/board_image.h"

#include "shell/logic/board_display.h"
#include "support/window_fixture.h"

namespace qor::testing {
namespace {

// Works the main window through drags, menu commands and button clicks, then compares the labels,
// actions, session flags and pixels of the board with what is expected. The fixture reads a row of
// coordinate labels as one string and cuts single squares out of the board's picture; the knight
// test builds on it and runs once for each face of the pieces. Tests about a position call NewGame
// first, because without a game the board is disabled and the game menus are hidden. Squares are
// addressed by name, so the same calls work whichever side is at the bottom.
class ShellBoard : public WindowTest {
  protected:
    // Joins the texts of the labels named by the prefix and one suffix each: "l" with "abcdefgh"
    // reads la to lh. The names stay with their places and only the texts change, so a turned
    // board reads "hgfedcba".
    QString Labels(const char* prefix, const char* suffixes) const {
        QString text;
        for (const char* s = suffixes; *s != 0; ++s)
            text += window->findChild<QLabel*>(QString(prefix) + QChar(*s))->text();
        return text;
    }
    // The 48 x 48 pixels of a square as the board widget shows them.
    QImage SquareImage(std::string_view square) const {
        const auto* board = window->findChild<BoardImage*>("BoardImage");
        const QPoint centre = SquareCentre(square);
        // A square of 48 pixels runs from 24 left of its centre to 23 right of it, so the copy
        // starts at centre minus 24 in both directions.
        return board->Picture().copy(centre.x() - 24, centre.y() - 24, 48, 48);
    }
};

TEST_F(ShellBoard, SideToMoveTurnsTheBoardAndTheLabelsFollow) {
    NewGame();
    EXPECT_EQ(Labels("l", "abcdefgh"), "abcdefgh");
    EXPECT_EQ(Labels("l", "12345678"), "12345678");
    window->RunCommand(Command::ViewSideToMove);
    EXPECT_TRUE(window->Action("SidetoMove1")->isChecked());
    EXPECT_FALSE(window->Action("White1")->isChecked());
    // White is to move in a new game, so choosing this view turns nothing until the first move is
    // made.
    EXPECT_TRUE(GetSession().app.whiteAtBottom);
    Drag("e2", "e4");
    EXPECT_FALSE(GetSession().app.whiteAtBottom);
    EXPECT_EQ(Labels("l", "abcdefgh"), "hgfedcba");
    EXPECT_EQ(Labels("l", "12345678"), "87654321");
    // Black's pawn is now at the bottom of the picture: e7 lies near the lower edge.
    EXPECT_GT(SquareCentre("e7").y(), 300);
    // e7 is looked up on the turned board, where its centre lies at height 312 and not at 72 as
    // with White at the bottom.
    Drag("e7", "e5");
    EXPECT_TRUE(GetSession().app.whiteAtBottom);
    EXPECT_EQ(Labels("l", "abcdefgh"), "abcdefgh");
}

TEST_F(ShellBoard, TheSwapButtonTurnsTheViewWithoutMarkingTheGame) {
    NewGame();
    // Cleared so that the checks below show only what the button and the command do to it.
    GetSession().app.modified = false;
    window->findChild<QToolButton*>("Swap")->click();
    EXPECT_TRUE(window->Action("Black1")->isChecked());
    EXPECT_FALSE(GetSession().app.whiteAtBottom);
    EXPECT_FALSE(GetSession().app.modified);
    // Brings White back to the bottom as the button could, but through the menu, which does mark
    // the game as changed.
    window->RunCommand(Command::ViewWhite);
    EXPECT_TRUE(GetSession().app.modified) << "the orientation is stored with the game";
}

// Both faces of the board: the vector pieces (the default) and the pictures of the board set.
class ShellBoardFaces : public ShellBoard, public ::testing::WithParamInterface<bool> {};

TEST_P(ShellBoardFaces, ReversedKnightsFaceTheOtherWayOnTheLeftHalf) {
    const bool vector = GetParam();
    NewGame();
    // The vector pieces are on at the start and the command toggles them, so it is run only for
    // the bitmap case.
    if (!vector) window->RunCommand(Command::VectorPieces);
    ASSERT_EQ(window->Action("VectorPieces")->isChecked(), vector);
    // b1 is a light square, g1 a dark one.
    const QImage b1Plain = SquareImage("b1");
    const QImage g1Plain = SquareImage("g1");
    // If a knight equalled its mirror image, the comparisons below would pass without anything
    // being turned.
    ASSERT_NE(b1Plain, b1Plain.mirrored(true, false)) << "the knight is not symmetric";
    if (!vector) {
        // The white knight pictures of the set are 8 (light) and 10 (dark).
        EXPECT_EQ(b1Plain, window->Pictures().Picture(8));
        EXPECT_EQ(g1Plain, window->Pictures().Picture(10));
    } else {
        EXPECT_NE(b1Plain, window->Pictures().Picture(8)) << "not the set's picture";
    }

    window->RunCommand(Command::ReversedKnights);
    ASSERT_TRUE(window->Action("ReversedKnights")->isChecked());
    EXPECT_EQ(SquareImage("b1"), b1Plain.mirrored(true, false))
        << "White at the bottom: b1 is on the left half";
    EXPECT_EQ(SquareImage("g1"), g1Plain);

    // Turning the board swaps the halves of b1 and g1, so the mirroring has to follow the place on
    // the screen and not the square's name.
    window->RunCommand(Command::ViewBlack);
    EXPECT_EQ(SquareImage("b1"), b1Plain) << "Black at the bottom: b1 is on the right half";
    EXPECT_EQ(SquareImage("g1"), g1Plain.mirrored(true, false));
    if (!vector) {
        // Picture 10 is the white knight on a dark square, and g1 is dark, so its mirrored partner
        // has to appear there.
        EXPECT_EQ(SquareImage("g1"), window->Pictures().Mirrored(MirroredKnightSlot(10)));
    }
}

INSTANTIATE_TEST_SUITE_P(VectorAndBitmaps, ShellBoardFaces, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "VectorPieces" : "BitmapPieces");
                         });

TEST_F(ShellBoard, WithoutAGameTheBoardIsBlankAndTheGameMenusHidden) {
    EXPECT_EQ(window->windowTitle(), "QOR Chess");
    EXPECT_FALSE(Board()->isEnabled());
    EXPECT_FALSE(window->findChild<QWidget*>("ToolBar")->isVisible());
    EXPECT_FALSE(window->findChild<QWidget*>("ValidBox")->isVisible());
    EXPECT_FALSE(window->findChild<QMenu*>("View1")->menuAction()->isVisible());
    EXPECT_FALSE(window->findChild<QMenu*>("Edit1")->menuAction()->isVisible());
    // Info and New1 stay within reach without a game, while Save waits for one.
    EXPECT_TRUE(window->findChild<QMenu*>("Info1")->menuAction()->isVisible());
    EXPECT_FALSE(window->Action("Save")->isEnabled());
    EXPECT_TRUE(window->Action("New1")->isEnabled());
    NewGame();
    EXPECT_TRUE(Board()->isEnabled());
    EXPECT_TRUE(window->findChild<QWidget*>("ToolBar")->isVisible());
    EXPECT_TRUE(window->Action("Save")->isEnabled());
    EXPECT_EQ(window->windowTitle(), "QOR Chess : ");
}

TEST_F(ShellBoard, AScreenshotOfAGameInProgress) {
    // Set before NewGame, because the details are filled in while the game is being started.
    details.fill = [](GameDetailsForm& form) {
        // The accented letters are single bytes here; the label is compared with the Unicode form
        // further down.
        form.white = "M\xFCller, J\xFCrgen";
        form.black = "Fran\xE7ois Lef\xE8vre";
        form.tournament = "Correspondence Open";
    };
    NewGame();
    // Only the first pair names its type; the list takes its element type from it, as bare braces
    // give none. White and Black alternate, and each drag relies on the position left by the one
    // before.
    for (auto [from, to] : {std::pair{"e2", "e4"},
                            {"c7", "c5"},
                            {"g1", "f3"},
                            {"d7", "d6"},
                            {"d2", "d4"},
                            {"c5", "d4"},
                            {"f3", "d4"},
                            {"g8", "f6"}})
        Drag(from, to);
    QTest::keyClicks(window->findChild<QWidget*>("CommentMemo"), "Sicilian, open.");
    // No message means that the drags and the typed comment went through without the program
    // objecting.
    ASSERT_TRUE(platform.messages.empty());
    // After eight half-moves White is to move again, so the label shows White's name.
    EXPECT_EQ(LabelText("IDMover"), QString::fromUtf8("Müller, Jürgen"));
    // Lets pending layout and paint events finish, so that the picture shows the final state.
    QApplication::processEvents();
    const QString folderName = QOR_SCREENSHOT_FOLDER;
    QDir().mkpath(folderName);
    const QString file = QDir(folderName).filePath("main_window.png");
    ASSERT_TRUE(window->grab().save(file)) << file.toStdString();
    std::printf("screenshot: %s\n", qPrintable(file));
}

}  // namespace
}  // namespace qor::testing
