/*
 * Runs a modal dialog for finding, inserting and deleting shortcut texts. The state lives in
 * dialog_ and texts_: typing, Insert and Delete go to the shortcut functions, after which Refill
 * or ShowSelection copies the result into the list. The flag showing_ marks those copies, so the
 * list's own signals do not write back into dialog_. Execute brackets each run with
 * OpenShortcutDialog and CloseShortcutDialog, and a cancel is recorded in dialog_ between the two.
 */
#include "shell/shortcut_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/text_codec.h"

namespace qor {

TShortcutForm::TShortcutForm(QWidget* parent, Session& session, ShortcutTexts& texts)
    : QDialog(parent), session_(session), texts_(texts) {
    setObjectName("TShortcutForm");
    setWindowTitle(FromCp1252(kShortcutCaption));
    setModal(true);

    auto* locate = new QLabel("Locate", this);
    soFar_ = new QLineEdit(this);
    soFar_->setObjectName("SoFar");
    locate->setBuddy(soFar_);
    // textEdited is not emitted by setText, so filling the field in Execute does not start a
    // search.
    connect(soFar_, &QLineEdit::textEdited, this, [this](const QString& text) {
        ShortcutTyped(texts_, dialog_, ToCp1252(text));
        ShowSelection();
    });
    list_ = new QListWidget(this);
    list_->setObjectName("ShortList");
    list_->setMinimumSize(420, 260);
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        // Changes made by Refill and ShowSelection stop here; only the user's own moves through
        // the list reach dialog_.selected.
        if (showing_) return;
        if (row >= 0)
            dialog_.selected = std::size_t(row);
        else
            dialog_.selected.reset();
    });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { accept(); });

    auto* insert = new QPushButton("Insert as new line", this);
    insert->setObjectName("Insert");
    insert->setAutoDefault(false);
    connect(insert, &QPushButton::clicked, this, [this] {
        // Takes the text from the field itself, so what is inserted is what the user sees there.
        dialog_.soFar = ToCp1252(soFar_->text());
        ShortcutInsert(session_, texts_, dialog_);
        Refill();
    });
    auto* remove = new QPushButton("Delete selected line", this);
    remove->setObjectName("Delete");
    remove->setAutoDefault(false);
    connect(remove, &QPushButton::clicked, this, [this] {
        ShortcutDelete(session_, texts_, dialog_);
        Refill();
    });
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("OK");
    // The other buttons below the list switch auto-default off, so Enter in the field accepts the
    // dialog and does not insert or delete a line.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("CancelBtn");
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &TShortcutForm::reject);
    auto* help = new QPushButton("&Help", this);
    help->setObjectName("HelpBtn");
    help->setAutoDefault(false);
    connect(help, &QPushButton::clicked, this,
            [this] { session_.platform.ShowHelp(kShortcutHelpTopic); });

    auto* top = new QHBoxLayout;
    top->addWidget(locate);
    top->addWidget(soFar_);
    auto* edits = new QHBoxLayout;
    edits->addWidget(insert);
    edits->addWidget(remove);
    edits->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(list_);
    layout->addLayout(edits);
    layout->addLayout(buttons);
}

// Cancel, Escape and closing the window all pass through reject(), so overriding it covers each of
// them. ShortcutCancel runs before exec() returns, in time for CloseShortcutDialog to see its
// effect.
void TShortcutForm::reject() {
    ShortcutCancel(dialog_);
    QDialog::reject();
}

void TShortcutForm::Refill() {
    // Clearing the list makes its current row -1, which would reset dialog_.selected and lose the
    // selection that ShowSelection is about to show.
    showing_ = true;
    list_->clear();
    for (const std::string& entry : texts_.Entries())
        list_->addItem(FromCp1252(entry));
    // showing_ is a plain flag, not a counter: ShowSelection sets and clears it again, so it must
    // not be called while a caller still needs the flag set.
    showing_ = false;
    ShowSelection();
}

void TShortcutForm::ShowSelection() {
    showing_ = true;
    if (dialog_.selected) {
        list_->setCurrentRow(int(*dialog_.selected));
    } else {
        list_->setCurrentRow(-1);
        // With no selected entry the current row and the highlight are both removed, so no line
        // looks chosen.
        list_->clearSelection();
    }
    showing_ = false;
}

std::optional<std::string> TShortcutForm::Execute() {
    // When opening is refused the form is not shown and the caller gets nullopt. Once it has been
    // shown a string is returned, after a cancel as well.
    if (!OpenShortcutDialog(session_, texts_, dialog_)) return std::nullopt;
    soFar_->setText(FromCp1252(dialog_.soFar));
    Refill();
    soFar_->setFocus();
    soFar_->selectAll();
    exec();
    const std::string text = CloseShortcutDialog(session_, texts_, dialog_);
    // CloseShortcutDialog has had dialog_ to work on, so the field is set again from what it left
    // in soFar.
    soFar_->setText(FromCp1252(dialog_.soFar));
    return text;
}

}  // namespace qor
