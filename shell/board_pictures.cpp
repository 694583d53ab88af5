#include "shell/board_pictures.h"

#include <QPainter>

#include "shell/logic/app_lifecycle.h"
#include "shell/qt_platform.h"

namespace qor {

std::optional<std::filesystem::path> BoardPictures::Load(const std::filesystem::path& folder) {
    std::array<QImage, 26> loaded;
    for (int index = 0; index < 26; ++index) {
        const std::filesystem::path file = BoardPicturePath(folder, index);
        QImage image(PathToQString(file));
        if (image.isNull()) return file;
        // The squares are 48 pixels; a picture of another size is fitted rather than left to
        // spill over its neighbours.
        if (image.size() != QSize(kSquareSize, kSquareSize))
            image = image.scaled(kSquareSize, kSquareSize, Qt::IgnoreAspectRatio,
                                 Qt::SmoothTransformation);
        loaded[static_cast<std::size_t>(index)] = image.convertToFormat(QImage::Format_RGB32);
    }
    pictures_ = std::move(loaded);
    for (std::size_t slot = 0; slot < kMirroredKnightSources.size(); ++slot)
        mirrored_[slot] =
            pictures_[static_cast<std::size_t>(kMirroredKnightSources[slot])].mirrored(true, false);
    loaded_ = true;
    return std::nullopt;
}

void BoardPictures::Release() {
    pictures_ = {};
    mirrored_ = {};
    loaded_ = false;
}

QImage ComposeBoard(const BoardDisplay& display, const BoardPictures& pictures) {
    QImage board(kBoardSize, kBoardSize, QImage::Format_RGB32);
    board.fill(Qt::gray);
    if (!pictures.Loaded()) return board;
    QPainter painter(&board);
    for (int file = 1; file <= 8; ++file) {
        for (int rank = 1; rank <= 8; ++rank) {
            const SquarePicture& square = display.squares[static_cast<std::size_t>(file - 1)]
                                                         [static_cast<std::size_t>(rank - 1)];
            const Pixel corner = SquareToPixel({file, rank}, display.whiteAtBottom);
            const int slot = square.mirrored ? MirroredKnightSlot(square.index) : -1;
            painter.drawImage(corner.x, corner.y,
                              slot >= 0 ? pictures.Mirrored(slot) : pictures.Picture(square.index));
        }
    }
    for (const FrameRect& frame : display.autoPlayFrame) {
        painter.setPen(frame.colour == FrameColour::Red ? QColor(Qt::red) : QColor(0, 255, 0));
        painter.setBrush(Qt::NoBrush);
        // A one-pixel pen strokes one pixel more than the rectangle's size: this covers
        // exactly the columns left..right and the rows top..bottom.
        painter.drawRect(
            QRect(frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top));
    }
    return board;
}

}  // namespace qor
