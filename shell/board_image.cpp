#include "shell/board_image.h"

#include <QMouseEvent>
#include <QPainter>

namespace qor {

BoardImage::BoardImage(QWidget* parent) : QWidget(parent) {
    setObjectName("BoardImage");
    setCursor(Qt::CrossCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BoardImage::SetPicture(const QImage& picture) {
    picture_ = picture;
    update();
}

void BoardImage::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    if (!isEnabled() || picture_.isNull()) {
        painter.fillRect(rect(), palette().window());
        return;
    }
    painter.drawImage(0, 0, picture_);
}

void BoardImage::mousePressEvent(QMouseEvent* event) {
    emit Pressed(event->position().toPoint(), event->button(), event->modifiers());
}

void BoardImage::mouseReleaseEvent(QMouseEvent* event) {
    emit Released(event->position().toPoint(), event->button(), event->modifiers());
}

}  // namespace qor
