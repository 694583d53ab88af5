// Set-up begun before any game is open: the board and toolbar come up with the panel, so a
// FEN import that fails leaves a board to build the position on rather than only Abort.
#include <QPushButton>
#include <QTest>

#include "support/window_fixture.h"

namespace qor::testing {
namespace {

using SetUpWithoutGame = WindowTest;

TEST_F(SetUpWithoutGame, AFailedFenImportLeavesTheBoardToEdit) {
    ASSERT_FALSE(Board()->isEnabled()) << "no game yet";
    platform.clipboard = "8/8/8/x/8/8/8/8 w - - 0 1";
    window->Action("FEN1")->trigger();
    EXPECT_EQ(platform.MessageTexts().back(), "Invalid FEN : 8/8/8/x/8/8/8/8 w - - 0 1");
    ASSERT_FALSE(GetSession().app.gameActive);
    auto* panel = window->findChild<QWidget*>("SetUp");
    ASSERT_TRUE(panel->isVisible());
    EXPECT_TRUE(Board()->isEnabled());
    EXPECT_TRUE(window->findChild<QWidget*>("ToolBar")->isVisible());

    // The board takes set-up clicks: the chosen white king goes to e1.
    QTest::mouseClick(panel->findChild<QWidget*>("Choice"), Qt::LeftButton, Qt::NoModifier,
                      QPoint(24, 5 * 48 + 24));
    Click("e1");
    EXPECT_EQ(GetSession().setUp.board.At(5, 1), piece::WhiteKing);

    // Abort goes back to the window without a game.
    QTest::mouseClick(panel->findChild<QPushButton*>("SetUpAbort"), Qt::LeftButton);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(Board()->isEnabled());
}

}  // namespace
}  // namespace qor::testing
