/*
 * Draws a position's marks over a finished board image: washes over the marked squares first, then
 * the arrows, so an arrow crossing a marked square lies on top. Both go through one corner
 * calculation that takes the board's orientation, so the marks turn with the board.
 */
#include "shell/board_marks.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "game/comment_marks.h"

namespace qor {

namespace {

// A letter other than R, B or Y comes out green, so an unknown colour is still drawn.
QColor MarkColour(char colour, int alpha) {
    switch (colour) {
        case 'R':
            return QColor(210, 30, 30, alpha);
        case 'B':
            return QColor(30, 90, 220, alpha);
        case 'Y':
            return QColor(230, 190, 0, alpha);
        default:
            return QColor(20, 160, 60, alpha);
    }
}

// The top left corner of a square in image pixels.
QPointF Corner(int file, int rank, bool whiteAtBottom, double scale) {
    const Pixel at = SquareToPixel(Square{file, rank}, whiteAtBottom);
    return QPointF(at.x * scale, at.y * scale);
}

}  // namespace

void PaintBoardMarks(QImage& picture, const BoardDisplay& display, int square) {
    if (display.arrows.empty() && display.markedSquares.empty()) return;
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The cast keeps the fraction: with whole-number division, squares of one and a half times
    // kSquareSize would get scale 1 and the marks would drift from their squares.
    const double scale = static_cast<double>(square) / kSquareSize;
    const double side = square;
    ForEachMark(display.markedSquares, [&](const BoardMark& mark) {
        const QPointF corner = Corner(mark.fromFile, mark.fromRank, display.whiteAtBottom, scale);
        painter.fillRect(QRectF(corner, QSizeF(side, side)), MarkColour(mark.colour, 110));
    });
    ForEachMark(display.arrows, [&](const BoardMark& mark) {
        const QPointF half(side / 2, side / 2);
        const QPointF from =
            Corner(mark.fromFile, mark.fromRank, display.whiteAtBottom, scale) + half;
        const QPointF to = Corner(mark.toFile, mark.toRank, display.whiteAtBottom, scale) + half;
        const double dx = to.x() - from.x();
        const double dy = to.y() - from.y();
        const double length = std::hypot(dx, dy);
        // An arrow that ends where it starts has no direction, and dividing by its length would
        // fail. The return leaves the lambda, so later arrows are still drawn.
        if (length < 1) return;
        const QPointF along(dx / length, dy / length);
        const QPointF across(-along.y(), along.x());
        const double head = side * 0.42;
        const double shaft = side * 0.16;
        // The shaft stops where the head begins: with squares of 100 pixels the head is 42 long
        // and 42 wide, the shaft 16 wide, and the tip lies on the target's middle.
        const QPointF base = to - along * head;
        QPainterPath arrow;
        arrow.moveTo(from + across * (shaft / 2));
        arrow.lineTo(base + across * (shaft / 2));
        arrow.lineTo(base + across * (head / 2));
        arrow.lineTo(to);
        arrow.lineTo(base - across * (head / 2));
        arrow.lineTo(base - across * (shaft / 2));
        arrow.lineTo(from - across * (shaft / 2));
        arrow.closeSubpath();
        painter.fillPath(arrow, MarkColour(mark.colour, 170));
    });
}

}  // namespace qor
