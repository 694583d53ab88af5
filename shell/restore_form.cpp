/*
 * Shows a RestoreDialog as a modal Qt dialog; the listing and the selection belong to dialog_, and
 * the widgets are a view of it. Changes made through dialog_ flow outward: ShowList rebuilds the
 * captions and rows, then ShowState copies the selection, total and button state. Clicks in the
 * list flow the other way through SelectionChanged, which writes the rows' selection into dialog_.
 * Because both directions meet in the list widget, its signals are blocked while the form itself
 * changes it.
 */
#include "shell/restore_form.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include "shell/qt_platform.h"

namespace qor {

namespace {

QPushButton* Button(QWidget* parent, const char* name, const char* caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // In a QDialog a push button is auto-default unless told otherwise, so Enter could press one
    // of these buttons.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

TRestoreForm::TRestoreForm(QWidget* parent, Session& session) : QDialog(parent), dialog_(session) {
    setObjectName("TRestoreForm");
    setModal(true);

    title_ = new QLabel(this);
    title_->setObjectName("Title");
    QPalette red = title_->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    title_->setPalette(red);
    totalSize_ = new QLabel(this);
    totalSize_->setObjectName("TotalSize");

    listFiles_ = new QListWidget(this);
    listFiles_->setObjectName("ListFiles");
    // A click adds a file to the selection or takes it out, so single files can be left out
    // of a full selection without holding a key.
    listFiles_->setSelectionMode(QAbstractItemView::MultiSelection);
    listFiles_->setMinimumSize(460, 300);
    connect(listFiles_, &QListWidget::itemSelectionChanged, this, &TRestoreForm::SelectionChanged);

    auto* selectAll = Button(this, "SelectAll", "Select all");
    connect(selectAll, &QPushButton::clicked, this, &TRestoreForm::SelectAll);
    auto* deselect = Button(this, "Deselect", "Deselect all");
    connect(deselect, &QPushButton::clicked, this, &TRestoreForm::DeselectAll);
    restore_ = Button(this, "Restore", "Restore selected files");
    connect(restore_, &QPushButton::clicked, this, [this] { RestoreSelected(); });
    auto* close = Button(this, "CloseBtn", "Close");
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(selectAll);
    buttons->addWidget(deselect);
    buttons->addWidget(restore_);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title_);
    layout->addWidget(listFiles_);
    layout->addWidget(totalSize_);
    layout->addLayout(buttons);

    // Comes last because ShowList and ShowState write to the labels, the list and the Restore
    // button, which must exist by then.
    dialog_.Reset();
    ShowList();
}

void TRestoreForm::Execute() {
    dialog_.Reset();
    ShowList();
    // The open dialog comes up over the restore dialog once that is on the screen.
    QTimer::singleShot(0, this, [this] {
        // The zero timer is queued before exec() blocks and runs inside its event loop. If the
        // form has been closed by then, no open dialog should appear.
        if (!isVisible()) return;
        Activate();
    });
    exec();
}

void TRestoreForm::Activate() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    dialog_.Open();
    QApplication::restoreOverrideCursor();
    // Runs whatever Open did, so the widgets match the state it left in dialog_.
    ShowList();
}

void TRestoreForm::Load(const std::filesystem::path& backupFile) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    dialog_.Load(backupFile);
    QApplication::restoreOverrideCursor();
    ShowList();
}

void TRestoreForm::SelectAll() {
    dialog_.SelectAll();
    ShowState();
}

void TRestoreForm::DeselectAll() {
    dialog_.DeselectAll();
    ShowState();
}

RestoreResult TRestoreForm::RestoreSelected() {
    // Callers can reach this without the button, so its disabled state is no protection here; they
    // get a default RestoreResult back when restoring is not enabled.
    if (!dialog_.RestoreEnabled()) return {};
    return dialog_.RestoreSelected();
}

void TRestoreForm::ShowList() {
    setWindowTitle(FromPathText(dialog_.Caption()));
    title_->setText(FromPathText(dialog_.TitleText()));
    {
        const QSignalBlocker blocker(listFiles_);
        listFiles_->clear();
        for (const std::string& text : dialog_.ItemTexts())
            listFiles_->addItem(FromPathText(text));
    }
    ShowState();
}

void TRestoreForm::ShowState() {
    {
        // Without the blocker the first setSelected would call SelectionChanged in the middle of
        // the loop. With three files all selected in dialog_ and none in the list, selecting row 0
        // would store rows 1 and 2 as unselected, and the loop would end with one file selected.
        const QSignalBlocker blocker(listFiles_);
        for (int i = 0; i < listFiles_->count(); ++i)
            listFiles_->item(i)->setSelected(dialog_.Selected(static_cast<std::size_t>(i)));
    }
    totalSize_->setText(FromPathText(dialog_.TotalSizeText()));
    restore_->setEnabled(dialog_.RestoreEnabled());
}

void TRestoreForm::SelectionChanged() {
    // Relies on list row i being item i of dialog_, which holds because ShowList adds the rows in
    // the order of ItemTexts.
    for (int i = 0; i < listFiles_->count(); ++i)
        dialog_.SetSelected(static_cast<std::size_t>(i), listFiles_->item(i)->isSelected());
    totalSize_->setText(FromPathText(dialog_.TotalSizeText()));
}

}  // namespace qor
