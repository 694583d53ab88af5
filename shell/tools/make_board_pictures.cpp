// Draws the board pictures shipped with the program: for each board set the 26 square
// pictures of 48 x 48 pixels (every piece on a light and on a dark square, and the two empty
// squares), plus the program icon. The pieces are the chess glyphs of DejaVu Sans, filled and
// outlined so that white pieces stand out on light squares and black pieces on dark ones.
//
//   make_board_pictures <font file> <output folder>
//
// The default set goes into the output folder itself, the other sets into sub-folders whose
// names end in ".bmp", as the program's Load bitmaps command expects; the icon is written as
// qor-chess.png next to them.

#include <QColor>
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QString>
#include <QTextStream>
#include <array>
#include <cstdio>

namespace {

constexpr int kSquare = 48;

struct BoardStyle {
    const char* folder;  // empty for the default set
    QColor light;
    QColor dark;
    QColor whiteFill;
    QColor blackFill;
    QColor outline;  // ink of the white pieces' outlines
};

const std::array<BoardStyle, 3> kStyles{{
    {"", QColor(240, 217, 181), QColor(181, 136, 99), QColor(255, 255, 250), QColor(24, 24, 24),
     QColor(20, 20, 20)},
    {"Green.bmp", QColor(238, 238, 210), QColor(118, 150, 86), QColor(255, 255, 255),
     QColor(30, 30, 30), QColor(20, 20, 20)},
    {"Slate.bmp", QColor(222, 227, 230), QColor(120, 143, 163), QColor(255, 255, 255),
     QColor(20, 24, 32), QColor(16, 20, 28)},
}};

// Stems in the order of the picture set; letters p r n b q k select the glyph.
const std::array<const char*, 26> kStems{
    "wpl", "bpl", "wpd", "bpd", "wrl", "brl", "wrd", "brd", "wnl", "bnl", "wnd", "bnd",   "wbl",
    "bbl", "wbd", "bbd", "wql", "bql", "wqd", "bqd", "wkl", "bkl", "wkd", "bkd", "light", "dark"};

// Outline glyphs (white pieces) start at U+2654, solid ones (black pieces) at U+265A, in the
// order king, queen, rook, bishop, knight, pawn.
int GlyphOffset(char letter) {
    switch (letter) {
        case 'k':
            return 0;
        case 'q':
            return 1;
        case 'r':
            return 2;
        case 'b':
            return 3;
        case 'n':
            return 4;
        default:
            return 5;
    }
}

class PieceDrawer {
  public:
    explicit PieceDrawer(const QRawFont& font) : font_(font) {
        // One scale for every piece, so that the king is the tallest and a pawn is smaller.
        const QRectF king = GlyphPath(0x265A).boundingRect();
        scale_ = 40.0 / king.height();
    }

    void Draw(QPainter& painter, char letter, bool white, const BoardStyle& style) const {
        const int offset = GlyphOffset(letter);
        const QPainterPath solid = Placed(GlyphPath(static_cast<char32_t>(0x265A + offset)));
        const QPainterPath outlined = Placed(GlyphPath(static_cast<char32_t>(0x2654 + offset)));
        painter.setPen(Qt::NoPen);
        if (white) {
            // The outline glyph's inside is blank: fill each contour of it first, so the piece
            // is opaque, then lay the glyph itself on top as its ink.
            FillContours(painter, outlined, style.whiteFill);
            painter.setBrush(style.outline);
            painter.drawPath(outlined);
        } else {
            // A faint light rim keeps the silhouette readable on a dark square; the glyph's
            // own cut-outs (crown lines, the knight's eye) show in the same light tone.
            QPen rim(QColor(235, 235, 230), 1.6);
            rim.setJoinStyle(Qt::RoundJoin);
            painter.strokePath(solid, rim);
            FillContours(painter, solid, QColor(235, 235, 230));
            painter.setBrush(style.blackFill);
            painter.drawPath(solid);
        }
    }

  private:
    QPainterPath GlyphPath(char32_t code) const {
        const QList<quint32> indexes = font_.glyphIndexesForString(QString::fromUcs4(&code, 1));
        if (indexes.isEmpty()) return {};
        // Even-odd, because some outline glyphs wind their inner contours the same way as
        // the outer one and would otherwise be filled solid.
        QPainterPath path = font_.pathForGlyph(indexes.front());
        path.setFillRule(Qt::OddEvenFill);
        return path;
    }

    // Scaled to the common size, centred across the square and standing on a common base.
    QPainterPath Placed(const QPainterPath& glyph) const {
        QTransform scale;
        scale.scale(scale_, scale_);
        QPainterPath path = scale.map(glyph);
        const QRectF box = path.boundingRect();
        path.translate(kSquare / 2.0 - box.center().x(), 44.5 - box.bottom());
        return path;
    }

    static void FillContours(QPainter& painter, const QPainterPath& path, const QColor& colour) {
        painter.setBrush(colour);
        for (const QPolygonF& contour : path.toSubpathPolygons())
            painter.drawPolygon(contour);
    }

    QRawFont font_;
    double scale_ = 1.0;
};

QImage Picture(const PieceDrawer& drawer, const BoardStyle& style, const char* stem) {
    const QString name = QString::fromLatin1(stem);
    const bool emptySquare = name == "light" || name == "dark";
    const bool lightSquare = emptySquare ? name == "light" : name[2] == 'l';
    QImage image(kSquare, kSquare, QImage::Format_RGB32);
    image.fill(lightSquare ? style.light : style.dark);
    if (!emptySquare) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        drawer.Draw(painter, stem[1], stem[0] == 'w', style);
    }
    return image.convertToFormat(QImage::Format_RGB888);
}

// A white knight on a corner of the default board, for the desktop entry.
QImage Icon(const PieceDrawer& drawer) {
    const BoardStyle& style = kStyles[0];
    QImage square = Picture(drawer, style, "wnl");
    QImage icon(256, 256, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath frame;
    frame.addRoundedRect(QRectF(8, 8, 240, 240), 28, 28);
    painter.setClipPath(frame);
    for (int f = 0; f < 2; ++f)
        for (int r = 0; r < 2; ++r)
            painter.fillRect(8 + f * 120, 8 + r * 120, 120, 120,
                             (f + r) % 2 == 0 ? style.light : style.dark);
    painter.setClipping(false);
    painter.save();
    painter.translate(8, 8);
    painter.scale(240.0 / kSquare, 240.0 / kSquare);
    drawer.Draw(painter, 'n', true, style);
    painter.restore();
    painter.setPen(QPen(QColor(90, 60, 40), 6));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(frame);
    return icon;
}

}  // namespace

int main(int argc, char** argv) {
    // Offscreen: the tool draws into images only and runs where there is no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_board_pictures <font file> <output folder>\n");
        return 2;
    }
    const QRawFont font(QString::fromLocal8Bit(argv[1]), 64);
    if (!font.isValid() || !font.supportsCharacter(QChar(0x265A))) {
        std::fprintf(stderr, "make_board_pictures: no chess glyphs in %s\n", argv[1]);
        return 1;
    }
    const PieceDrawer drawer(font);
    const QDir out(QString::fromLocal8Bit(argv[2]));
    for (const BoardStyle& style : kStyles) {
        const QString folder = out.filePath(QString::fromLatin1(style.folder));
        if (!QDir().mkpath(folder)) {
            std::fprintf(stderr, "make_board_pictures: cannot create %s\n", qPrintable(folder));
            return 1;
        }
        for (const char* stem : kStems) {
            const QString file = QDir(folder).filePath(QString::fromLatin1(stem) + ".bmp");
            if (!Picture(drawer, style, stem).save(file, "BMP")) {
                std::fprintf(stderr, "make_board_pictures: cannot write %s\n", qPrintable(file));
                return 1;
            }
        }
    }
    if (!Icon(drawer).save(out.filePath("qor-chess.png"), "PNG")) {
        std::fprintf(stderr, "make_board_pictures: cannot write the icon\n");
        return 1;
    }
    return 0;
}
