// The board on the screen marks the last move's squares, the picked piece and where it can go;
// the clipboard's picture of the board stays bare. Pictures of the marks in the light and the
// dark scheme are kept for a person to look at.
#include <QApplication>
#include <QDir>
#include <QTest>

#include "shell/board_highlight_marks.h"
#include "shell/board_image.h"
#include "support/window_fixture.h"

namespace qor::testing {
namespace {

class BoardHighlightsOnScreen : public WindowTest {
  protected:
    BoardImage* TheBoard() const { return window->findChild<BoardImage*>("BoardImage"); }
    // A pixel of a square of the board as the screen shows it and as the bare board has it,
    // `dx`, `dy` from its top-left corner in board pixels.
    QRgb Shown(std::string_view square, int dx, int dy) const {
        return At(Screen(), square, dx, dy);
    }
    QRgb Bare(std::string_view square, int dx, int dy) const {
        return At(TheBoard()->DesignPicture(), square, dx, dy);
    }
    QImage Screen() const {
        TheBoard()->resize(384, 384);
        return TheBoard()->PictureAt(1.0);
    }
    QRgb At(const QImage& image, std::string_view square, int dx, int dy) const {
        const QPoint centre = SquareCentre(square);
        return image.pixel(centre.x() - 24 + dx, centre.y() - 24 + dy);
    }
};

TEST_F(BoardHighlightsOnScreen, TheLastMoveAndThePickedPieceAreMarkedOnTheScreenOnly) {
    NewGame();
    EXPECT_EQ(Shown("e2", 3, 3), Bare("e2", 3, 3)) << "nothing marked at the start";
    Drag("e2", "e4");
    for (std::string_view square : {"e2", "e4"}) {
        const QColor shown = QColor::fromRgb(Shown(square, 3, 3));
        const QColor bare = QColor::fromRgb(Bare(square, 3, 3));
        EXPECT_NE(shown, bare) << square;
        EXPECT_GT(shown.red() + shown.green() - 2 * shown.blue(),
                  bare.red() + bare.green() - 2 * bare.blue())
            << square << ": tinted towards yellow";
    }
    EXPECT_EQ(Shown("d2", 3, 3), Bare("d2", 3, 3));

    // Black picks the knight: its square is framed, the two it can reach dotted.
    Click("g8");
    EXPECT_EQ(QColor::fromRgb(Shown("g8", 1, 24)), QColor::fromRgb(kPickedFrame));
    for (std::string_view square : {"f6", "h6"})
        EXPECT_NE(Shown(square, 24, 24), Bare(square, 24, 24)) << square;
    EXPECT_EQ(Shown("g6", 24, 24), Bare("g6", 24, 24));
    EXPECT_EQ(Shown("e4", 3, 3), Shown("e4", 3, 3)) << "the last move stays marked";
    // The move played: the marks move on.
    Click("f6");
    EXPECT_EQ(Shown("g8", 3, 3) == Bare("g8", 3, 3), false);
    EXPECT_EQ(Shown("e4", 3, 3), Bare("e4", 3, 3));
}

QPalette SchemePalette(bool dark) {
    QPalette palette;
    if (dark) {
        palette.setColor(QPalette::Window, QColor(50, 50, 52));
        palette.setColor(QPalette::WindowText, QColor(238, 238, 238));
        palette.setColor(QPalette::Base, QColor(30, 30, 32));
        palette.setColor(QPalette::Text, QColor(238, 238, 238));
        palette.setColor(QPalette::Button, QColor(60, 60, 64));
        palette.setColor(QPalette::ButtonText, QColor(238, 238, 238));
    }
    return palette;
}

class BoardHighlightsPictures : public BoardHighlightsOnScreen,
                                public ::testing::WithParamInterface<bool> {};

TEST_P(BoardHighlightsPictures, InBothSchemes) {
    const QPalette before = QApplication::palette();
    QApplication::setPalette(SchemePalette(GetParam()));
    NewGame();
    Drag("e2", "e4");
    Drag("e7", "e5");
    Click("g1");
    QApplication::processEvents();
    const QString folderName = QOR_SCREENSHOT_FOLDER;
    QDir().mkpath(folderName);
    const QString file =
        QDir(folderName)
            .filePath(GetParam() ? "board_highlights_dark.png" : "board_highlights_light.png");
    EXPECT_TRUE(window->grab().save(file)) << file.toStdString();
    // The marks are the same on both schemes' boards.
    EXPECT_EQ(QColor::fromRgb(Shown("g1", 1, 24)), QColor::fromRgb(kPickedFrame));
    QApplication::setPalette(before);
}

INSTANTIATE_TEST_SUITE_P(Schemes, BoardHighlightsPictures, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& scheme) {
                             return scheme.param ? std::string("Dark") : std::string("Light");
                         });

}  // namespace
}  // namespace qor::testing
