#include "shell/valid_box.h"

#include <QFontDatabase>
#include <QMouseEvent>

namespace qor {

ValidBox::ValidBox(QWidget* parent) : QListWidget(parent) {
    setObjectName("ValidBox");
    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(10);
    setFont(font);
}

QString ValidBox::SelectedLine() const {
    const QListWidgetItem* item = currentItem();
    return item != nullptr && item->isSelected() ? item->text() : QString();
}

void ValidBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        emit RightPressed(event->position().toPoint());
        return;
    }
    // The line under the mouse is selected first, as the list box does before its
    // mouse-down handler runs.
    QListWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && itemAt(event->position().toPoint()) != nullptr)
        emit LinePressed(event->modifiers());
}

}  // namespace qor
