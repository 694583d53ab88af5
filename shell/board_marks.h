// The arrows and coloured squares of the move shown, painted over a composed board.
#pragma once

#include <QImage>

#include "shell/logic/board_display.h"

namespace qor {

// Paints the display's marks on the picture of the board, `square` image pixels to a square:
// each coloured square as a translucent wash of its colour, each arrow as a translucent
// shaft with a head from the middle of one square to the middle of the other.
void PaintBoardMarks(QImage& picture, const BoardDisplay& display, int square);

}  // namespace qor
