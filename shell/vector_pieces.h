// The board's pieces drawn from vector images (data/pieces, compiled in): each picture is
// rendered at the size the board needs in device pixels, so the pieces are sharp at every
// window size and screen scale. Renderings are kept for the last size asked.
#pragma once

#include <QColor>
#include <QImage>
#include <array>

#include "core/position.h"

namespace qor {

class VectorPieces {
  public:
    // The piece (PieceCode 1..12) on a transparent square of `pixels` device pixels; a null
    // image for an empty square or another code.
    const QImage& Piece(PieceCode piece, int pixels);
    // The same facing the other way (the reversed knights).
    const QImage& Mirrored(PieceCode piece, int pixels);

    // The vector image of a piece as shipped (the colour names not yet replaced), for tests
    // that compare a board square with a rendering of its own.
    static QByteArray Source(PieceCode piece);
    // The image with the colours of the piece's side filled in.
    static QByteArray Coloured(PieceCode piece);

  private:
    void Render(int pixels);

    int pixels_ = 0;
    std::array<QImage, 13> pieces_;
    std::array<QImage, 13> mirrored_;
};

}  // namespace qor
