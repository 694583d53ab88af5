// The BoardBitmapSet: the 26 square pictures of the board, loaded from a folder, and the
// four MirroredKnights made from them; and the drawing of a whole board from the redraw's
// description.
#pragma once

#include <QImage>
#include <array>
#include <filesystem>
#include <optional>

#include "shell/logic/board_display.h"

namespace qor {

class BoardPictures {
  public:
    // Loads the 26 pictures in index order and rebuilds the mirrored knights. On failure the
    // set is left as it was and the path of the picture that could not be read is returned.
    std::optional<std::filesystem::path> Load(const std::filesystem::path& folder);
    bool Loaded() const { return loaded_; }
    const QImage& Picture(int index) const { return pictures_.at(static_cast<std::size_t>(index)); }
    const QImage& Mirrored(int slot) const { return mirrored_.at(static_cast<std::size_t>(slot)); }
    // What the exit and a fatal error free.
    void Release();

  private:
    std::array<QImage, 26> pictures_;
    std::array<QImage, 4> mirrored_;
    bool loaded_ = false;
};

class VectorPieces;

// The 384 x 384 board of one redraw: 64 pictures at their corners, mirrored knights where
// asked, and the auto-play frame on top.
QImage ComposeBoard(const BoardDisplay& display, const BoardPictures& pictures);

// The same board with squares of `squarePixels` device pixels. With `vector` the pieces are
// rendered from their vector images on squares of the set's light and dark colours;
// without it the set's pictures are scaled to the square.
QImage ComposeBoard(const BoardDisplay& display, const BoardPictures& pictures,
                    VectorPieces* vector, int squarePixels);

// The piece a picture index 0..23 shows; Empty for the two empty squares.
PieceCode PieceOfPicture(int index);

}  // namespace qor
