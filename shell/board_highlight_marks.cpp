/*
 * Draws the last move, the picked piece and its reachable squares onto a board picture of any
 * square size. The tint goes on first, so that frame, dots and rings lie over it.
 */
#include "shell/board_highlight_marks.h"

#include <QPainter>
#include <algorithm>

namespace qor {

void DrawBoardHighlights(QImage& picture, const BoardDisplay& display, int squarePixels) {
    const BoardHighlights& marks = display.highlights;
    if (marks.lastMove.empty() && !marks.picked && marks.reachable.empty()) return;
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // Corners come in design pixels: with squares twice kSquareSize the scale is 2, and a corner
    // at 3 * kSquareSize moves to 6 * kSquareSize.
    const double scale = static_cast<double>(squarePixels) / kSquareSize;
    const auto area = [&](Square square) {
        const Pixel corner = SquareToPixel(square, display.whiteAtBottom);
        return QRectF(corner.x * scale, corner.y * scale, squarePixels, squarePixels);
    };
    for (const Square square : marks.lastMove)
        painter.fillRect(area(square), QColor::fromRgba(kLastMoveTint));
    // Squares of 64 give a pen of 4; squares of 24 would give 1.5, which is raised to 2.
    const double pen = std::max(2.0, squarePixels / 16.0);
    if (marks.picked) {
        painter.setPen(QPen(QColor::fromRgb(kPickedFrame), pen));
        painter.setBrush(Qt::NoBrush);
        // A pen is centred on its line, so half its width inwards keeps the frame inside the
        // square.
        painter.drawRect(area(*marks.picked).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2));
    }
    for (const Square square : marks.reachable) {
        const QRectF target = area(square);
        const SquarePicture& shown = display.squares[static_cast<std::size_t>(square.file - 1)]
                                                    [static_cast<std::size_t>(square.rank - 1)];
        const bool occupied = shown.index < 24;  // 24 and 25 are the empty squares
        if (occupied) {
            painter.setPen(QPen(QColor::fromRgba(kReachableMark), pen));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(target.adjusted(pen, pen, -pen, -pen));
        } else {
            const double radius = squarePixels / 7.0;
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor::fromRgba(kReachableMark));
            painter.drawEllipse(target.center(), radius, radius);
        }
    }
}

}  // namespace qor
