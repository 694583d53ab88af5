/*
 * Turns mouse presses on the list into signals. A right press is reported with its position and
 * goes no further; a left press first selects through the base class and is then reported if it
 * hit a line, unless it is the second half of a double click. That test compares the press with
 * the one mousePressEvent recorded before it.
 */
#include "shell/valid_box.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>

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
    // The current item need not be selected, so both are tested.
    return item != nullptr && item->isSelected() ? item->text() : QString();
}

bool ValidBox::SecondClickOfADoubleClick(const QMouseEvent* event) const {
    const QStyleHints* hints = QGuiApplication::styleHints();
    const QPoint moved = event->position().toPoint() - lastPressPoint_;
    // With an interval of 400 ms, a press at the same spot 250 ms after a recorded left press
    // counts as a second click.
    return pressedBefore_ &&
           event->timestamp() - lastPressTime_ <=
               static_cast<quint64>(hints->mouseDoubleClickInterval()) &&
           moved.manhattanLength() <= hints->mouseDoubleClickDistance();
}

void ValidBox::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

void ValidBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        emit RightPressed(event->position().toPoint());
        return;
    }
    // Worked out before the fields below are overwritten with this press. A second press clears
    // the flag, so the next one counts as a first again.
    const bool second = event->button() == Qt::LeftButton && SecondClickOfADoubleClick(event);
    pressedBefore_ = event->button() == Qt::LeftButton && !second;
    lastPressTime_ = event->timestamp();
    lastPressPoint_ = event->position().toPoint();
    if (second) {
        event->accept();
        return;
    }
    // The line under the mouse is selected first, as the list box does before its
    // mouse-down handler runs.
    QListWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && itemAt(event->position().toPoint()) != nullptr)
        emit LinePressed(event->modifiers());
}

}  // namespace qor
