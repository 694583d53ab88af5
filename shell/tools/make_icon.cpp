// Draws the program icon from its SVG into PNG files of the sizes the icon theme needs:
//   make_icon ICON.svg OUT-FOLDER SIZE...   writes OUT-FOLDER/SIZExSIZE/qor-chess.png
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

// Returns 2 for bad arguments and 1 when reading or writing fails. The sizes are handled in turn,
// so icons written before a bad size stay on disk.
int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: make_icon ICON.svg OUT-FOLDER SIZE...\n");
        return 2;
    }
    // Must come before the application object, which picks its platform plugin when it is made;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid()) {
        std::fprintf(stderr, "make_icon: cannot read %s\n", argv[1]);
        return 1;
    }
    const QDir out(QString::fromLocal8Bit(argv[2]));
    for (int i = 3; i < argc; ++i) {
        // toInt gives 0 for text that is no number, so the one test below catches words as well as
        // zero and negative sizes.
        const int size = QString::fromLocal8Bit(argv[i]).toInt();
        if (size <= 0) {
            std::fprintf(stderr, "make_icon: %s is no size\n", argv[i]);
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter);
        painter.end();
        // Both places take the one argument: 48 gives "48x48".
        const QString folder = QString("%1x%1").arg(size);
        if (!out.mkpath(folder) || !image.save(out.filePath(folder + "/qor-chess.png"), "PNG")) {
            std::fprintf(stderr, "make_icon: cannot write the %d pixel icon\n", size);
            return 1;
        }
    }
    return 0;
}
