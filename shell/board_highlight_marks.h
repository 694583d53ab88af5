// The board's marks drawn over a composed board picture: the last move's squares tinted, the
// picked piece's square framed, the squares it can reach dotted (ringed where a piece
// stands). The squares look the same in the light and the dark scheme, so the marks use
// fixed colours that stand out on both shades of square.
#pragma once

#include <QImage>

#include "shell/logic/board_display.h"

namespace qor {

inline constexpr QRgb kLastMoveTint = qRgba(255, 214, 0, 110);
inline constexpr QRgb kPickedFrame = qRgb(24, 96, 216);
inline constexpr QRgb kReachableMark = qRgba(16, 112, 48, 170);

// Draws the display's highlights onto a picture of 8 x squarePixels square.
void DrawBoardHighlights(QImage& picture, const BoardDisplay& display, int squarePixels);

}  // namespace qor
