/*
 * Loads the square pictures from a folder and composes whole boards from them at a requested
 * square size. Load replaces the set in one step after each file has been read, and derives the
 * mirrored knights from it. ComposeBoard walks the 64 squares of a description and draws either
 * the set's pictures or vector pieces on flat colours, then puts the frame on top. The vector way
 * still needs a loaded set, because its square colours are sampled from there.
 */
#include "shell/board_pictures.h"

#include <QPainter>

#include "shell/logic/app_lifecycle.h"
#include "shell/qt_platform.h"
#include "shell/vector_pieces.h"

namespace qor {

std::optional<std::filesystem::path> BoardPictures::Load(const std::filesystem::path& folder) {
    // Pictures gather in a local array, so that an early return leaves the present set untouched.
    std::array<QImage, 26> loaded;
    for (int index = 0; index < 26; ++index) {
        const std::filesystem::path file = BoardPicturePath(folder, index);
        QImage image(PathToQString(file));
        // QImage is null both for a missing file and for one it cannot decode; the caller gets the
        // path for its message.
        if (image.isNull()) return file;
        // The squares are 48 pixels; a picture of another size is fitted rather than left to
        // spill over its neighbours.
        if (image.size() != QSize(kSquareSize, kSquareSize))
            image = image.scaled(kSquareSize, kSquareSize, Qt::IgnoreAspectRatio,
                                 Qt::SmoothTransformation);
        // The same format as the board image, without an alpha channel, so a picture covers its
        // square completely.
        loaded[static_cast<std::size_t>(index)] = image.convertToFormat(QImage::Format_RGB32);
    }
    pictures_ = std::move(loaded);
    // The knights are flipped left to right from pictures_, so this has to follow the move above.
    for (std::size_t slot = 0; slot < kMirroredKnightSources.size(); ++slot)
        mirrored_[slot] =
            pictures_[static_cast<std::size_t>(kMirroredKnightSources[slot])].mirrored(true, false);
    loaded_ = true;
    return std::nullopt;
}

// Clearing the flag makes ComposeBoard return its plain grey board instead of drawing from emptied
// pictures.
void BoardPictures::Release() {
    pictures_ = {};
    mirrored_ = {};
    loaded_ = false;
}

// Four pictures in a row belong to one piece type, and odd indexes add 6 to its code. Index 6
// gives 6 / 4 + 1 = 2; index 7 gives 2 + 6 = 8.
PieceCode PieceOfPicture(int index) {
    if (index < 0 || index >= 24) return piece::Empty;
    const int type = index / 4 + 1;
    return static_cast<PieceCode>(index % 2 == 1 ? type + 6 : type);
}

QImage ComposeBoard(const BoardDisplay& display, const BoardPictures& pictures) {
    return ComposeBoard(display, pictures, nullptr, kSquareSize);
}

namespace {

// The plain colour of an empty square of the set, for the vector pieces to stand on.
QColor SquareColour(const BoardPictures& pictures, bool dark) {
    // The centre pixel stands for the whole square, so a textured picture yields one flat colour.
    // The fixed colours serve when the picture is null.
    const QImage& square = pictures.Picture(dark ? 25 : 24);
    return square.isNull() ? QColor(dark ? QColor(181, 136, 99) : QColor(240, 217, 181))
                           : QColor(square.pixel(square.width() / 2, square.height() / 2));
}

}  // namespace

QImage ComposeBoard(const BoardDisplay& display, const BoardPictures& pictures,
                    VectorPieces* vector, int squarePixels) {
    const int side = 8 * squarePixels;
    QImage board(side, side, QImage::Format_RGB32);
    board.fill(Qt::gray);
    // Without a set the caller still gets an image of the requested size, plain grey.
    if (!pictures.Loaded()) return board;
    QPainter painter(&board);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QColor light = SquareColour(pictures, false);
    const QColor dark = SquareColour(pictures, true);
    const double scale = static_cast<double>(squarePixels) / kSquareSize;
    for (int file = 1; file <= 8; ++file) {
        for (int rank = 1; rank <= 8; ++rank) {
            const SquarePicture& square = display.squares[static_cast<std::size_t>(file - 1)]
                                                         [static_cast<std::size_t>(rank - 1)];
            // Corners come in design pixels and are scaled to the requested size: with squares of
            // 96 the scale is 2, so a corner at 144 lands on 288, the start of the fourth square.
            const Pixel corner = SquareToPixel({file, rank}, display.whiteAtBottom);
            const QRect target(static_cast<int>(corner.x * scale),
                               static_cast<int>(corner.y * scale), squarePixels, squarePixels);
            if (vector != nullptr) {
                painter.fillRect(target, IsDarkSquare(file, rank) ? dark : light);
                // The description names pictures, not pieces, so the vector way translates the
                // index back. An empty square is finished once its colour is filled.
                const PieceCode piece = PieceOfPicture(square.index);
                if (piece == piece::Empty) continue;
                painter.drawImage(target.topLeft(), square.mirrored
                                                        ? vector->Mirrored(piece, squarePixels)
                                                        : vector->Piece(piece, squarePixels));
                continue;
            }
            // A negative slot means the ordinary picture is used, also when mirroring is asked for
            // but the index has no mirrored knight.
            const int slot = square.mirrored ? MirroredKnightSlot(square.index) : -1;
            const QImage& picture =
                slot >= 0 ? pictures.Mirrored(slot) : pictures.Picture(square.index);
            // At the design size the picture is copied pixel for pixel; at other sizes it is
            // scaled with the smooth hint set above.
            if (squarePixels == kSquareSize)
                painter.drawImage(target.topLeft(), picture);
            else
                painter.drawImage(target, picture);
        }
    }
    // The frame is drawn in board pixels, so it keeps its proportions at every size.
    painter.scale(scale, scale);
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
