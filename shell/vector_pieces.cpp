/*
 * Colours the SVG of a piece by replacing placeholder values, then draws the pieces into two
 * tables, one as drawn and one flipped left to right. Piece and Mirrored call Render first, which
 * returns at once while the size is unchanged, and then look up the table by piece code. A new
 * size redraws both tables in place, so a reference returned earlier then shows the new picture.
 */
#include "shell/vector_pieces.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

namespace qor {

namespace {

// By PieceType: pawn, rook, knight, bishop, queen, king.
constexpr std::array<const char*, 7> kFiles = {"",
                                               ":/pieces/pawn.svg",
                                               ":/pieces/rook.svg",
                                               ":/pieces/knight.svg",
                                               ":/pieces/bishop.svg",
                                               ":/pieces/queen.svg",
                                               ":/pieces/king.svg"};

// White pieces light with dark lines, black ones dark with light inner lines, both outlined
// in near black so that each stands out on either square.
struct SideColours {
    const char* fill;
    const char* line;
    const char* detail;
};
constexpr SideColours kWhiteSide = {"#fbfaf5", "#1c1c1c", "#1c1c1c"};
constexpr SideColours kBlackSide = {"#262626", "#0a0a0a", "#e6e6e6"};

bool IsPiece(PieceCode piece) {
    return piece >= piece::WhitePawn && piece <= piece::BlackKing;
}

}  // namespace

QByteArray VectorPieces::Source(PieceCode piece) {
    // Other codes stop here, before they could be used as an index into kFiles.
    if (!IsPiece(piece)) return {};
    QFile file(kFiles[static_cast<std::size_t>(PieceType(piece))]);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

QByteArray VectorPieces::Coloured(PieceCode piece) {
    QByteArray svg = Source(piece);
    const SideColours& side = IsBlackPiece(piece) ? kBlackSide : kWhiteSide;
    // The quotes are part of the search, so only a whole value matches: "FILL" becomes "#262626"
    // for a black piece, while the same letters inside a longer value stay.
    svg.replace("\"FILL\"", QByteArray("\"") + side.fill + "\"");
    svg.replace("\"LINE\"", QByteArray("\"") + side.line + "\"");
    svg.replace("\"DETAIL\"", QByteArray("\"") + side.detail + "\"");
    return svg;
}

void VectorPieces::Render(int pixels) {
    if (pixels == pixels_) return;
    pixels_ = pixels;
    for (PieceCode piece = piece::WhitePawn; piece <= piece::BlackKing; ++piece) {
        QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QSvgRenderer renderer(Coloured(piece));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, pixels, pixels));
        painter.end();
        // The flipped copy has to be made before the next line moves the image away.
        mirrored_[piece] = image.mirrored(true, false);
        pieces_[piece] = std::move(image);
    }
}

const QImage& VectorPieces::Piece(PieceCode piece, int pixels) {
    Render(pixels);
    // Render starts at the white pawn and leaves entry 0 untouched, so a code that is no piece
    // gets the null image there.
    return pieces_.at(IsPiece(piece) ? piece : 0);
}

const QImage& VectorPieces::Mirrored(PieceCode piece, int pixels) {
    Render(pixels);
    return mirrored_.at(IsPiece(piece) ? piece : 0);
}

}  // namespace qor
