/*
 * Builds a column of two arrow buttons that holds no number of its own: a click on either arrow
 * goes out as this widget's signal, and the receiver decides what one step means.
 */
#include "shell/spin_button.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace qor {

SpinButton::SpinButton(QWidget* parent, const char* name)
    : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
    setObjectName(name);
    up_->setObjectName("Up");
    up_->setArrowType(Qt::UpArrow);
    down_->setObjectName("Down");
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* button : {up_, down_}) {
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // Without a focus policy the arrows leave the keyboard focus where it was when they are
        // clicked.
        button->setFocusPolicy(Qt::NoFocus);
        // Held down, the button goes on stepping.
        button->setAutoRepeat(true);
    }
    connect(up_, &QToolButton::clicked, this, &SpinButton::UpClicked);
    connect(down_, &QToolButton::clicked, this, &SpinButton::DownClicked);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(up_);
    layout->addWidget(down_);
}

}  // namespace qor
