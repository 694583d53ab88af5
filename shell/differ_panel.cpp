/*
 * Draws a table of piece pictures into one image and shows it in a panel with Help and Cancel. The
 * panel does not hide itself: a click on its surface, on the table or on Cancel emits
 * HideRequested, and the receiver acts on it.
 */
#include "shell/differ_panel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "shell/board_pictures.h"
#include "shell/panel_face.h"
#include "shell/text_codec.h"

namespace qor {

ClickableImage::ClickableImage(QWidget* parent, const char* name) : QLabel(parent) {
    setObjectName(name);
}

// Any mouse button counts. The event is not passed on to the panel behind, so a click on the table
// asks for hiding once and not twice.
void ClickableImage::mousePressEvent(QMouseEvent* /*event*/) {
    emit Clicked();
}

TDifferPanel::TDifferPanel(QWidget* parent, Platform& platform)
    : QGroupBox(parent), table_(new ClickableImage(this, "DifferTable")) {
    setObjectName("DifferPanel");
    setTitle(FromCp1252(kDifferCaption));
    setGeometry(56, 208, 537, 129);
    GivePanelFace(this);
    table_->setGeometry(16, 24, kDifferTableWidth, kDifferTableHeight);
    connect(table_, &ClickableImage::Clicked, this, &TDifferPanel::HideRequested);

    auto* help = new QPushButton("Help", this);
    help->setObjectName("DifferHelp");
    help->setGeometry(424, 30, 96, 28);
    help->setAutoDefault(false);
    // The platform is captured by reference and has to outlive the panel.
    connect(help, &QPushButton::clicked, this,
            [&platform] { platform.ShowHelp(kDifferHelpTopic); });
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("DifferCancel");
    cancel->setGeometry(424, 84, 96, 28);
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &TDifferPanel::HideRequested);
}

// Builds a new image on each call, so nothing of the last table remains. The light squares go in
// first because the pieces are painted over them. If the pictures are not loaded, the table is
// plain gray.
void TDifferPanel::ShowTable(const std::vector<MaterialPicture>& table,
                             const BoardPictures& pictures) {
    QImage image(kDifferTableWidth, kDifferTableHeight, QImage::Format_RGB32);
    image.fill(Qt::gray);
    if (pictures.Loaded()) {
        QPainter painter(&image);
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 8; ++column)
                painter.drawImage(column * kSquareSize, row * kSquareSize,
                                  pictures.Picture(kDifferLightPicture));
        for (const MaterialPicture& picture : table)
            painter.drawImage(picture.x, picture.y, pictures.Picture(picture.picture));
    }
    table_->setPixmap(QPixmap::fromImage(image));
}

// Before the first ShowTable the label has no pixmap and this gives a null image.
QImage TDifferPanel::Table() const {
    return table_->pixmap().toImage();
}

void TDifferPanel::mousePressEvent(QMouseEvent* /*event*/) {
    emit HideRequested();
}

}  // namespace qor
