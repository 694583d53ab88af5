// The board at other sizes and screen scales: the window grows with the controls in their
// places beside the board, moves are still entered where the squares are, and the pieces are
// drawn for the device pixels rather than stretched from a smaller picture.
#include <QDir>
#include <QListWidget>
#include <QPainter>
#include <QSvgRenderer>
#include <QTest>
#include <cmath>
#include <string>

#include "shell/board_image.h"
#include "shell/board_pictures.h"
#include "shell/vector_pieces.h"
#include "support/window_fixture.h"

namespace qor::testing {
namespace {

class BoardScale : public WindowTest {
  protected:
    BoardImage* TheBoard() const { return window->findChild<BoardImage*>("BoardImage"); }
    QWidget* Client() const { return window->findChild<QWidget*>("ClientArea"); }
    // The board drawn into an image of the given device pixel ratio, as a screen of that
    // scale shows it.
    QImage Rendered(double ratio) const {
        QImage image((QSizeF(TheBoard()->size()) * ratio).toSize(), QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        TheBoard()->render(&image);
        return image;
    }
};

TEST_F(BoardScale, TheWindowStartsAtItsClassicSize) {
    EXPECT_EQ(Client()->size(), QSize(632, 434));
    EXPECT_EQ(Board()->geometry(), QRect(24, 32, 384, 384));
}

TEST_F(BoardScale, TheBoardGrowsWithTheWindowAndTheControlsKeepTheirPlaces) {
    NewGame();
    window->resize(window->size() + Client()->size());  // the client area twice as large
    QApplication::processEvents();
    ASSERT_EQ(Client()->size(), QSize(1264, 868));
    const QRect board = Board()->geometry();
    EXPECT_EQ(board.size(), QSize(768, 768));
    EXPECT_EQ(TheBoard()->Picture().size(), QSize(768, 768)) << "drawn at its size";
    const QRect list = window->findChild<QWidget*>("ValidBox")->geometry();
    EXPECT_EQ(list.topLeft() - board.topLeft(), 2 * (QPoint(424, 104) - QPoint(24, 32)));
    EXPECT_EQ(list.size(), QSize(354, 428));
    const QRect label = window->findChild<QWidget*>("la")->geometry();
    EXPECT_EQ(label.left() - board.left(), 2 * (42 - 24));
    EXPECT_GT(label.top(), board.bottom()) << "the file letters stay under the board";

    // A drag lands on the squares where they are drawn now.
    const auto centre = [](const char* square) {
        return QPoint((square[0] - 'a') * 96 + 48, (8 - (square[1] - '0')) * 96 + 48);
    };
    QTest::mousePress(Board(), Qt::LeftButton, Qt::NoModifier, centre("g1"));
    QTest::mouseRelease(Board(), Qt::LeftButton, Qt::NoModifier, centre("f3"));
    EXPECT_EQ(CurrentLongMove(), "Ng1-f3");
    const QString folderName = QOR_SCREENSHOT_FOLDER;
    QDir().mkpath(folderName);
    EXPECT_TRUE(window->grab().save(QDir(folderName).filePath("main_window_large.png")));

    window->resize(window->size() - Client()->size() / 2);
    QApplication::processEvents();
    EXPECT_EQ(Board()->geometry(), QRect(24, 32, 384, 384)) << "and back";
}

TEST_F(BoardScale, TheSizeLeftIsTheSizeOfTheNextStart) {
    window->resize(window->size() + QSize(316, 217));
    QApplication::processEvents();
    ASSERT_EQ(Client()->size(), QSize(948, 651));
    StartWindow();
    EXPECT_EQ(Client()->size(), QSize(948, 651));
    EXPECT_EQ(Board()->size(), QSize(576, 576));
    window->resize(window->size() - QSize(316, 217));
    StartWindow();
    EXPECT_EQ(Client()->size(), QSize(632, 434)) << "back to the classic size";
}

TEST_F(BoardScale, ABoardOfAnotherShapeIsCentredWithItsProportions) {
    NewGame();
    window->resize(window->size() + QSize(632, 0));  // twice as wide, as high as before
    QApplication::processEvents();
    EXPECT_EQ(Board()->size(), QSize(384, 384));
    EXPECT_EQ(Board()->x(), 24 + 316) << "the design centred in the wider area";
}

TEST_F(BoardScale, AControlAddedLaterIsScaledWithTheOthers) {
    window->resize(window->size() + Client()->size());
    QApplication::processEvents();
    auto* late = new QWidget(Client());
    late->setGeometry(100, 50, 40, 20);  // in the design's coordinates
    QApplication::processEvents();
    EXPECT_EQ(late->geometry(), QRect(200, 100, 80, 40));
}

TEST_F(BoardScale, APaneBesideTheBoardTakesItsRoomFromTheRight) {
    NewGame();
    auto* pane = new QWidget;
    pane->setObjectName("SomePane");
    pane->setFixedWidth(300);
    window->AddPaneBesideBoard(pane);
    window->resize(window->size() + QSize(300 + 632, 434));
    QApplication::processEvents();
    EXPECT_EQ(Client()->size(), QSize(1264, 868));
    EXPECT_EQ(Board()->size(), QSize(768, 768));
    EXPECT_GE(pane->x(), Client()->geometry().right()) << "the pane stands to the right";
    EXPECT_EQ(pane->height(), Client()->height());
}

// The square of the white king (e1, dark) in the board image, in device pixels.
QImage KingSquare(const QImage& board) {
    const int square = board.width() / 8;
    return board.copy(4 * square, 7 * square, square, square).convertToFormat(QImage::Format_RGB32);
}

// The largest difference of one colour component between two images of one size.
int LargestDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y);
            const QColor q = b.pixelColor(x, y);
            largest = std::max({largest, std::abs(p.red() - q.red()),
                                std::abs(p.green() - q.green()), std::abs(p.blue() - q.blue())});
        }
    return largest;
}

int PixelsDifferingBy(const QImage& a, const QImage& b, int by) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > by) ++count;
    return count;
}

class BoardRatio : public BoardScale, public ::testing::WithParamInterface<double> {};

TEST_P(BoardRatio, ThePiecesAreDrawnForTheDevicePixels) {
    const double ratio = GetParam();
    NewGame();
    const QImage atOne = KingSquare(Rendered(1.0));
    const QImage rendered = Rendered(ratio);
    const int side = static_cast<int>(std::lround(384 * ratio));
    EXPECT_EQ(rendered.size(), QSize(side, side));
    EXPECT_EQ(TheBoard()->Picture().size(), QSize(side, side));
    EXPECT_DOUBLE_EQ(TheBoard()->Picture().devicePixelRatio(), ratio);

    // The same vector image rendered straight at the square's size over the dark square.
    const QImage square = KingSquare(rendered);
    QImage expected(square.size(), QImage::Format_RGB32);
    expected.fill(QColor(window->Pictures().Picture(25).pixel(24, 24)));
    {
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::Antialiasing);
        QSvgRenderer(VectorPieces::Coloured(piece::WhiteKing))
            .render(&painter, QRectF(QPointF(0, 0), QSizeF(expected.size())));
    }
    EXPECT_LE(LargestDifference(square, expected), 8);

    if (ratio > 1.0) {
        // What stretching the picture of the ordinary screen would give: the edges differ.
        const QImage stretched =
            atOne.scaled(square.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_GT(PixelsDifferingBy(square, stretched, 48), square.width() / 2)
            << "the piece is no upscaled bitmap";
        EXPECT_LT(PixelsDifferingBy(square, expected, 48), 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, BoardRatio, ::testing::Values(1.0, 1.5, 2.0),
                         [](const ::testing::TestParamInfo<double>& info) {
                             return info.param == 1.0   ? std::string("Ratio1")
                                    : info.param == 1.5 ? std::string("Ratio1_5")
                                                        : std::string("Ratio2");
                         });

}  // namespace
}  // namespace qor::testing
