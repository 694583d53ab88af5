/*
 * Lays out the auto play window and turns its clicks and keys into signals, without changing the
 * auto play state itself. The rate and the caption of Pause come in through ShowState, and both
 * follow the state it is given.
 */
#include "shell/autoplay_form.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "shell/spin_button.h"
#include "shell/text_codec.h"

namespace qor {

TAutoplay::TAutoplay(QWidget* parent) : QDialog(parent) {
    setObjectName("TAutoplay");
    setWindowTitle(FromCp1252(kAutoPlayCaption));
    setModal(true);
    // No buttons in the title bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The controls sit at fixed positions without a layout, so they would not follow a change of
    // size.
    setFixedSize(kAutoPlayWidth, kAutoPlayHeight);

    auto* faster = new QLabel(FromCp1252(kFasterLabel), this);
    faster->setObjectName("FasterLabel");
    faster->setGeometry(6, 2, 66, 16);
    rate_ = new QLabel(this);
    rate_->setObjectName("Rate");
    rate_->setGeometry(6, 30, 70, 18);
    QFont bold = rate_->font();
    bold.setBold(true);
    rate_->setFont(bold);
    QPalette red = rate_->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    rate_->setPalette(red);
    auto* slower = new QLabel(FromCp1252(kSlowerLabel), this);
    slower->setObjectName("SlowerLabel");
    slower->setGeometry(6, 61, 66, 16);

    spin_ = new SpinButton(this, "SpinButton1");
    spin_->setGeometry(78, 4, 18, 71);
    // Signals are joined straight to signals; no slot of this class runs in between.
    connect(spin_, &SpinButton::UpClicked, this, &TAutoplay::FasterClicked);
    connect(spin_, &SpinButton::DownClicked, this, &TAutoplay::SlowerClicked);

    pause_ = new QPushButton(FromCp1252(kPauseCaption), this);
    pause_->setObjectName("Pause");
    pause_->setGeometry(102, 8, 66, 26);
    pause_->setAutoDefault(false);
    connect(pause_, &QPushButton::clicked, this, &TAutoplay::PauseClicked);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("Cancel");
    cancel->setGeometry(102, 45, 66, 26);
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &TAutoplay::CancelClicked);
}

void TAutoplay::ShowState(const AutoPlayWindow& window) {
    rate_->setText(FromCp1252(RateText(window.timerInterval)));
    pause_->setText(FromCp1252(window.pauseCaption));
}

void TAutoplay::keyPressEvent(QKeyEvent* event) {
    // Esc is Pause's key: it pauses, and resumes again.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // A click sent by code takes the same path as the mouse. Returning then keeps Esc from
        // QDialog, which would call reject and so cancel.
        pause_->click();
        return;
    }
    if (event->key() == Qt::Key_F1) {
        emit HelpRequested();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TAutoplay::reject() {
    // QDialog::reject is not called, so the window stays open until its owner closes it.
    emit CancelClicked();
}

}  // namespace qor
