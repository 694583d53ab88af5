/*
 * Shows a short list of move lines in a red-lettered box and turns mouse input on it into signals.
 * The box fills the list, while the list itself reports presses and double clicks to whoever
 * connects to them.
 */
#include "shell/last_few_box.h"

#include <QFontDatabase>
#include <QMouseEvent>

#include "shell/logic/panel_last_few.h"
#include "shell/panel_face.h"
#include "shell/text_codec.h"

namespace qor {

LastFewList::LastFewList(QWidget* parent) : QListWidget(parent) {
    setObjectName("LastFew");
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void LastFewList::mousePressEvent(QMouseEvent* event) {
    // The base class runs first, so the list has handled the press before any receiver of the
    // signal looks at it.
    QListWidget::mousePressEvent(event);
    emit Pressed(event->position().toPoint(), event->button());
}

void LastFewList::mouseDoubleClickEvent(QMouseEvent* event) {
    QListWidget::mouseDoubleClickEvent(event);
    if (event->button() != Qt::RightButton) emit DoubleClicked();
}

TLastFewBox::TLastFewBox(QWidget* parent) : QGroupBox(parent), list_(new LastFewList(this)) {
    setObjectName("LastFewBox");
    setTitle(FromCp1252(kLastFewCaption));
    setToolTip(FromCp1252(kLastFewHint));
    setGeometry(516, 162, 114, 180);
    GivePanelFace(this);
    QPalette red = palette();
    red.setColor(QPalette::WindowText, Qt::red);
    red.setColor(QPalette::Text, Qt::red);
    setPalette(red);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSize(9);
    list_->setFont(fixed);
    list_->setGeometry(8, 12, 97, 164);
}

void TLastFewBox::ShowLines(const std::vector<std::string>& lines) {
    list_->clear();
    for (const std::string& line : lines) {
        // Passing list_ as parent appends the item and gives the list ownership, so the clear()
        // above deletes the items of the previous call.
        auto* item = new QListWidgetItem(FromCp1252(line), list_);
        item->setSizeHint(QSize(list_->width(), kLastFewItemHeight));
    }
}

}  // namespace qor
