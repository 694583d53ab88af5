// The marks of the move shown, on the board of the window: coloured squares and arrows are
// drawn while their move is the current one and go with it; Ctrl+1 to Ctrl+6 and Ctrl+0 set
// the move's glyph wherever the keyboard focus is.
#include <QImage>
#include <QTest>
#include <string>

#include "game/comment_marks.h"
#include "shell/board_image.h"
#include "shell/logic/board_display.h"
#include "support/window_fixture.h"

namespace qor::testing {
namespace {

class BoardMarksWindow : public WindowTest {
  protected:
    // The average red and green of the middle of a square as the board shows it.
    std::pair<int, int> RedGreen(std::string_view square) const {
        const auto* board = window->findChild<BoardImage*>("BoardImage");
        const QPoint centre = SquareCentre(square);
        const QImage part = board->Picture().copy(centre.x() - 8, centre.y() - 8, 16, 16);
        long red = 0, green = 0;
        for (int y = 0; y < part.height(); ++y) {
            for (int x = 0; x < part.width(); ++x) {
                red += qRed(part.pixel(x, y));
                green += qGreen(part.pixel(x, y));
            }
        }
        const long count = long(part.width()) * part.height();
        return {int(red / count), int(green / count)};
    }
};

TEST_F(BoardMarksWindow, SquaresAndArrowsShowWithTheirMove) {
    NewGame();
    Drag("e2", "e4");
    const auto plainA6 = RedGreen("a6");
    const auto plainD4 = RedGreen("d4");
    MoveNode& e4 = *GetSession().app.currentNode;
    e4.Marks.squares = "Ra6";
    e4.Marks.arrows = "Gd2d6";
    window->Redraw();
    const auto markedA6 = RedGreen("a6");
    EXPECT_GT(markedA6.first - markedA6.second, plainA6.first - plainA6.second + 30);
    const auto arrowD4 = RedGreen("d4");
    EXPECT_GT(arrowD4.second - arrowD4.first, plainD4.second - plainD4.first + 30);
    // The next move has none: the board is as before.
    Drag("e7", "e5");
    EXPECT_EQ(RedGreen("a6"), plainA6);
    EXPECT_EQ(RedGreen("d4"), plainD4);
}

TEST_F(BoardMarksWindow, CtrlDigitsSetTheGlyphOfTheCurrentMove) {
    NewGame();
    Drag("e2", "e4");
    Press(Qt::Key_5, Qt::ControlModifier);
    EXPECT_EQ(NagTokens(GetSession().app.currentNode->Marks), " $5");
    Press(Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(NagTokens(GetSession().app.currentNode->Marks), " $2");
    Press(Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(NagTokens(GetSession().app.currentNode->Marks), "");
}

}  // namespace
}  // namespace qor::testing
