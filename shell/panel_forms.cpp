/*
 * Builds three modal dialogs: the constructors create the controls and wire their signals, and
 * each Execute stores the session, copies its state into the controls and runs the modal loop.
 * While a dialog is open, clicks and typing go to the logic functions at once, so accepting it has
 * nothing left to commit. The handlers do nothing until a session is stored. The depth dialog
 * differs in telling its caller OK from Cancel and in passing a cancel on to the logic.
 */
#include "shell/panel_forms.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <array>

#include "shell/text_codec.h"

namespace qor {

namespace {

// A radio group: a titled box with one button per caption, ids 0, 1, ...
template <std::size_t N>
QButtonGroup* RadioGroup(QWidget* parent, QLayout* into, const char* name, const QString& title,
                         const std::array<std::string_view, N>& captions) {
    // The group belongs to the box and the box to the dialog's widget tree, so callers keep a
    // plain pointer and delete nothing. With the name "Group" the buttons are called Group0,
    // Group1 and so on.
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(name);
    auto* group = new QButtonGroup(box);
    auto* layout = new QVBoxLayout(box);
    for (std::size_t i = 0; i < N; ++i) {
        auto* radio = new QRadioButton(FromCp1252(captions[i]), box);
        radio->setObjectName(QString(name) + QString::number(i));
        // The explicit id ties each button to its caption's index; without it QButtonGroup would
        // hand out negative ids of its own.
        group->addButton(radio, static_cast<int>(i));
        layout->addWidget(radio);
    }
    into->addWidget(box);
    return group;
}

void Check(QButtonGroup* group, int id) {
    // Sets the state without a signal from the group. An id that has no button leaves the
    // selection as it was.
    const QSignalBlocker blocker(group);
    if (QAbstractButton* button = group->button(id)) button->setChecked(true);
}

}  // namespace

// ---- TLingoSelect ---------------------------------------------------------------------------

TLingoSelect::TLingoSelect(QWidget* parent) : QDialog(parent) {
    setObjectName("TLingoSelect");
    setWindowTitle(FromCp1252(kLingoCaption));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    group_ = RadioGroup(this, layout, "Group", FromCp1252(kLingoGroupCaption), kLanguageItems);
    // idClicked follows a click but not setChecked, so preselecting the language in Execute cannot
    // close the dialog.
    connect(group_, &QButtonGroup::idClicked, this, [this](int id) {
        if (session_ != nullptr && LanguageGroupClick(*session_, dialog_, id)) accept();
    });
    yahoo_ = new QCheckBox(FromCp1252(kYahooCaption), this);
    yahoo_->setObjectName("YahooBox");
    connect(yahoo_, &QCheckBox::clicked, this, [this](bool checked) {
        if (session_ != nullptr) YahooBoxClick(*session_, dialog_, checked);
    });
    layout->addWidget(yahoo_);
    variations_ = new QCheckBox(FromCp1252(kImportVariationsCaption), this);
    variations_->setObjectName("VariationsBox");
    connect(variations_, &QCheckBox::clicked, this, [this](bool checked) {
        // Written straight into the session, so leaving the dialog with Esc does not take it back.
        if (session_ != nullptr) session_->app.importVariations = checked;
    });
    layout->addWidget(variations_);
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("OKBtn");
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignRight);
    // Wide enough for the caption in the title bar.
    setMinimumWidth(280);
}

void TLingoSelect::Execute(Session& session, bool forImport) {
    session_ = &session;
    dialog_ = OpenLanguageDialog(session);
    Check(group_, dialog_.selected);
    yahoo_->setChecked(dialog_.yahoo);
    // Set on every run, because an earlier run for an import may have left the box visible.
    variations_->setVisible(forImport);
    variations_->setChecked(session.app.importVariations);
    exec();
}

// ---- TScrnPosnForm --------------------------------------------------------------------------

TScrnPosnForm::TScrnPosnForm(QWidget* parent) : QDialog(parent) {
    setObjectName("TScrnPosnForm");
    setWindowTitle(FromCp1252(kScreenPositionCaption));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    radio_ = RadioGroup(this, layout, "Radio", QString(), kScreenPositionItems);
    connect(radio_, &QButtonGroup::idClicked, this, [this](int id) {
        if (session_ == nullptr) return;
        ScreenPositionClick(*session_, id);
        // Runs after ScreenPositionClick because the callback gets no argument: the new choice
        // must already be recorded when the window is moved.
        if (moveWindow_) moveWindow_();
    });
    auto* close = new QPushButton("Close", this);
    close->setObjectName("CloseBtn");
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(close, 0, Qt::AlignRight);
    setMinimumWidth(220);
}

void TScrnPosnForm::Execute(Session& session, std::function<void()> moveWindow) {
    session_ = &session;
    moveWindow_ = std::move(moveWindow);
    Check(radio_, ScreenPositionIndex(session));
    exec();
}

// ---- TDepthForm -----------------------------------------------------------------------------

TDepthForm::TDepthForm(QWidget* parent) : QDialog(parent) {
    setObjectName("TDepthForm");
    setWindowTitle(FromCp1252(kDepthCaption));
    setModal(true);
    choose_ = new QLineEdit(this);
    choose_->setObjectName("Choose");
    // textEdited reports typing but not setText, so Open can fill the box without running this.
    // The body may use ok_, created further down, because it runs after construction.
    connect(choose_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (session_ == nullptr) return;
        DepthTextChanged(*session_, dialog_, ToCp1252(text));
        ok_->setEnabled(dialog_.okEnabled);
    });
    ok_ = new QPushButton("OK", this);
    ok_->setObjectName("BitBtn1");
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("BitBtn2");
    // Keeps Enter with the OK button even while Cancel has the focus.
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(choose_);
    layout->addLayout(buttons);
    setMinimumWidth(320);
}

void TDepthForm::Open(Session& session) {
    session_ = &session;
    dialog_ = OpenDepthDialog(session);
    choose_->setText(FromCp1252(dialog_.text));
    choose_->selectAll();
    ok_->setEnabled(dialog_.okEnabled);
}

bool TDepthForm::Execute(Session& session) {
    Open(session);
    if (exec() == QDialog::Accepted) return true;
    // Esc and the window's close button reject the dialog too and end up here. Each edit has
    // already gone to DepthTextChanged, so the logic must be told of the cancel.
    DepthDialogCancel(session, dialog_);
    return false;
}

}  // namespace qor
