/*
 * Runs a text editor as a modal dialog. editor_ holds the text, the selection and the state of the
 * file, and txt_ is the view of it. Input in txt_ is reported to editor_ through signals; commands
 * change editor_, and ShowState copies the result back into the view and the menus. While it does
 * so, updating_ silences the signal handlers, so that the copy is not taken for typing. Commands
 * that depend on the caret call TakeFromControl first.
 */
#include "shell/edit_form.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QFontDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QVBoxLayout>

#include "core/session.h"
#include "shell/qt_platform.h"
#include "shell/text_codec.h"

namespace qor {

namespace {

QString Text(std::string_view text) {
    return FromCp1252(text);
}

QAction* AddItem(QMenu* menu, const char* name, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
}

}  // namespace

TEditForm::TEditForm(QWidget* parent, Session& session)
    : QDialog(parent), session_(session), editor_(session.platform) {
    setObjectName("TEditForm");
    setWindowTitle(Text(kEditorCaption));
    setModal(true);

    txt_ = new QPlainTextEdit(this);
    txt_->setObjectName("Txt");
    txt_->setFrameShape(QFrame::NoFrame);
    txt_->setLineWrapMode(QPlainTextEdit::NoWrap);
    txt_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txt_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab types a tab character here and does not move the focus.
    txt_->setTabChangesFocus(false);
    QFont font("Sans Serif");
    font.setPixelSize(16);
    txt_->setFont(font);
    // Key presses go to txt_ while it has the focus, so the form sees its function keys only
    // through this filter.
    txt_->installEventFilter(this);
    connect(txt_, &QPlainTextEdit::textChanged, this, [this] {
        if (updating_) return;
        const QTextCursor cursor = txt_->textCursor();
        // Cursor positions count UTF-16 units, as the string does, so they index it directly. The
        // selection goes over as start and length: from 3 to 7 it is {3, 4}, in whichever
        // direction it was made.
        editor_.TextEdited(
            txt_->toPlainText().toStdU16String(),
            {static_cast<std::size_t>(cursor.selectionStart()),
             static_cast<std::size_t>(cursor.selectionEnd() - cursor.selectionStart())});
        // The control already holds the new text, so just the caption, the selection and the menus
        // are brought up to date.
        ShowState(false);
    });
    connect(txt_, &QPlainTextEdit::selectionChanged, this, [this] {
        if (updating_) return;
        TakeFromControl();
        // Whether Cut, Copy and Delete are enabled is asked of the editor again once it knows the
        // new selection.
        ShowState(false);
    });
    connect(txt_, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        // A moved caret is only recorded; the menus are not refreshed for it.
        if (!updating_) TakeFromControl();
    });

    auto* bar = new QMenuBar(this);
    QMenu* file = bar->addMenu("&File");
    connect(AddItem(file, "New1", "&New"), &QAction::triggered, this, [this] {
        // The search dialog is modeless and could otherwise stay open over the new text.
        CloseFind();
        editor_.New();
        ShowState(true);
        txt_->setFocus();
    });
    connect(AddItem(file, "Open1", "&Open"), &QAction::triggered, this, [this] {
        CloseFind();
        editor_.Open();
        ShowState(true);
        // ShowState hides txt_ when the editor has no text to show, and then the focus stays where
        // it is.
        if (editor_.TextShown()) txt_->setFocus();
    });
    connect(AddItem(file, "Save1", "&Save"), &QAction::triggered, this, [this] {
        // The text itself has already reached editor_ through textChanged; this passes on the
        // current selection.
        TakeFromControl();
        editor_.Save();
        ShowState(false);
    });
    connect(AddItem(file, "SaveAs1", "Save &As"), &QAction::triggered, this, [this] {
        TakeFromControl();
        editor_.SaveAs();
        ShowState(false);
    });
    connect(AddItem(file, "Exit1", "&Exit"), &QAction::triggered, this, [this] { Finish(); });

    editMenu_ = bar->addMenu("&Edit");
    // The keys in these captions are plain text, not registered shortcuts. Ctrl+X, Ctrl+C, Ctrl+V
    // and Del are handled by QPlainTextEdit itself, F3 and F5 by eventFilter.
    connect(AddItem(editMenu_, "Cut1", "Cu&t       Ctrl+X"), &QAction::triggered, txt_,
            &QPlainTextEdit::cut);
    connect(AddItem(editMenu_, "Copy1", "&Copy    Ctrl+C"), &QAction::triggered, txt_,
            &QPlainTextEdit::copy);
    connect(AddItem(editMenu_, "Paste1", "&Paste   Ctrl+V"), &QAction::triggered, txt_,
            &QPlainTextEdit::paste);
    connect(AddItem(editMenu_, "DeleteDel1", "De&lete  Del"), &QAction::triggered, this,
            [this] { txt_->textCursor().removeSelectedText(); });
    connect(AddItem(editMenu_, "SelectAll1", "Select &All"), &QAction::triggered, txt_,
            &QPlainTextEdit::selectAll);
    connect(AddItem(editMenu_, "TimeDateF51", "Time/&Date  F5"), &QAction::triggered, this,
            [this] { InsertTimeDate(); });

    searchMenu_ = bar->addMenu("&Search");
    connect(AddItem(searchMenu_, "Find1", "&Find (&& Replace)"), &QAction::triggered, this,
            [this] { ShowFind(); });
    connect(AddItem(searchMenu_, "FindNext1", "Find &Next  F3"), &QAction::triggered, this,
            [this] { FindNext(); });
    QMenu* character = bar->addMenu("&Character");
    connect(AddItem(character, "Font1", "&Font"), &QAction::triggered, this,
            [this] { ChooseFont(); });
    // A disabled item in the menu bar serves as a label. It stays blank until Activate gives it
    // the date.
    QAction* date = bar->addAction(QString());
    date->setObjectName("Date1");
    date->setEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(bar);
    layout->addWidget(txt_);

    // The find and replace dialog, modeless: it stays open while the text is edited.
    find_ = new QDialog(this);
    find_->setObjectName("ReplaceDialog1");
    find_->setWindowTitle("Replace");
    find_->setModal(false);
    findText_ = new QLineEdit(find_);
    findText_->setObjectName("FindText");
    replaceText_ = new QLineEdit(find_);
    replaceText_->setObjectName("ReplaceText");
    matchCase_ = new QCheckBox("Match &case", find_);
    matchCase_->setObjectName("MatchCase");
    auto* findNext = new QPushButton("&Find Next", find_);
    findNext->setObjectName("FindNextButton");
    connect(findNext, &QPushButton::clicked, this, [this] { FindNext(); });
    auto* replace = new QPushButton("&Replace", find_);
    replace->setObjectName("ReplaceButton");
    connect(replace, &QPushButton::clicked, this, [this] { Replace(false); });
    auto* replaceAll = new QPushButton("Replace &All", find_);
    replaceAll->setObjectName("ReplaceAllButton");
    connect(replaceAll, &QPushButton::clicked, this, [this] { Replace(true); });
    auto* cancel = new QPushButton("Cancel", find_);
    connect(cancel, &QPushButton::clicked, find_, &QDialog::hide);
    auto* grid = new QGridLayout(find_);
    // A label shows its mnemonic, not a literal "&", once it has its field as buddy.
    auto* findLabel = new QLabel("Fi&nd what:", find_);
    findLabel->setObjectName("FindLabel");
    findLabel->setBuddy(findText_);
    auto* replaceLabel = new QLabel("Re&place with:", find_);
    replaceLabel->setObjectName("ReplaceLabel");
    replaceLabel->setBuddy(replaceText_);
    grid->addWidget(findLabel, 0, 0);
    grid->addWidget(findText_, 0, 1);
    grid->addWidget(findNext, 0, 2);
    grid->addWidget(replaceLabel, 1, 0);
    grid->addWidget(replaceText_, 1, 1);
    grid->addWidget(replace, 1, 2);
    grid->addWidget(matchCase_, 2, 0, 1, 2);
    grid->addWidget(replaceAll, 2, 2);
    grid->addWidget(cancel, 3, 2);
}

// Callers use the result without a null check, so each name passed in must be one the constructor
// has set as an object name. The search covers nested children and so finds the actions inside the
// menus.
QAction* TEditForm::Item(const char* name) const {
    return findChild<QAction*>(name);
}

void TEditForm::Execute() {
    Activate();
    exec();
}

void TEditForm::Activate() {
    // Set at each opening, because the form is kept between openings and the day may have changed.
    Item("Date1")->setText(Text(TextEditor::DateItemText(session_.platform.Today())));
    if (const QScreen* screen = this->screen())
        resize(screen->availableGeometry().width() - 5, screen->availableGeometry().height() - 30);
    editor_.Activate();
    ShowState(true);
}

bool TEditForm::OpenFile(const std::filesystem::path& file) {
    CloseFind();
    const bool opened = editor_.OpenFile(file);
    // Runs after a failure too, so that the view matches whatever editor_ holds then.
    ShowState(true);
    return opened;
}

// Brings the controls in line with editor_. Pass true when the command may have changed the text,
// false when the text in txt_ is already current. The text has to be set before the selection,
// whose positions refer to it.
void TEditForm::ShowState(bool textToo) {
    // setPlainText and setTextCursor emit the signals connected in the constructor. Unguarded, the
    // caret reset by setPlainText would overwrite the selection in editor_ before it is read
    // below.
    updating_ = true;
    if (textToo) {
        const QString text = QString::fromStdU16String(editor_.Text());
        // setPlainText discards the undo history and the caret, so it is skipped when the text is
        // the same.
        if (txt_->toPlainText() != text) txt_->setPlainText(text);
    }
    const TextSelection selection = editor_.Selection();
    QTextCursor cursor = txt_->textCursor();
    // The first call places the anchor and the second moves only the caret. With start 3 and End()
    // 7 the four characters between them are selected.
    cursor.setPosition(static_cast<int>(selection.start));
    cursor.setPosition(static_cast<int>(selection.End()), QTextCursor::KeepAnchor);
    txt_->setTextCursor(cursor);
    updating_ = false;
    txt_->setVisible(editor_.TextShown());
    setWindowTitle(FromPathText(editor_.Caption()));
    Item("Save1")->setEnabled(editor_.SaveEnabled());
    Item("SaveAs1")->setEnabled(editor_.SaveEnabled());
    editMenu_->setEnabled(editor_.EditMenuEnabled());
    searchMenu_->setEnabled(editor_.SearchMenuEnabled());
    Item("FindNext1")->setEnabled(editor_.FindNextEnabled());
    for (const char* name : {"Cut1", "Copy1", "DeleteDel1"})
        Item(name)->setEnabled(editor_.CutCopyDeleteEnabled());
}

void TEditForm::TakeFromControl() {
    const QTextCursor cursor = txt_->textCursor();
    editor_.SelectionMoved(
        {static_cast<std::size_t>(cursor.selectionStart()),
         static_cast<std::size_t>(cursor.selectionEnd() - cursor.selectionStart())});
}

void TEditForm::ShowFind() {
    // Near the lower right corner of the text, as far as the screen allows.
    const QPoint corner = txt_->mapToGlobal(QPoint(txt_->width(), txt_->height()));
    find_->move(corner.x() - 362, corner.y() - 154);
    // show has no effect on a dialog already open, perhaps behind the form; raise then brings it
    // to the front.
    find_->show();
    find_->raise();
    findText_->setFocus();
}

void TEditForm::CloseFind() {
    find_->hide();
}

void TEditForm::FindNext() {
    TakeFromControl();
    // The fields are read at each search, not when the dialog closes, so F3 goes on with the last
    // typed text even while the dialog is hidden.
    editor_.findText = findText_->text().toStdU16String();
    editor_.matchCase = matchCase_->isChecked();
    editor_.FindNext();
    ShowState(false);
}

void TEditForm::Replace(bool all) {
    TakeFromControl();
    editor_.findText = findText_->text().toStdU16String();
    editor_.replaceText = replaceText_->text().toStdU16String();
    editor_.matchCase = matchCase_->isChecked();
    editor_.Replace(all);
    // The replacement happens in editor_, so the view has to take over the text as well.
    ShowState(true);
}

void TEditForm::InsertTimeDate() {
    TakeFromControl();
    const QDateTime now = QDateTime::currentDateTime();
    const QString stamp =
        now.toString("hh:mm") + " " + QLocale().toString(now.date(), QLocale::ShortFormat);
    editor_.InsertTimeDate(stamp.toStdU16String());
    ShowState(true);
}

void TEditForm::ChooseFont() {
    bool accepted = false;
    const QFont font = QFontDialog::getFont(&accepted, txt_->font(), this);
    // The font is a matter of the view alone: it is not passed to editor_, and Cancel keeps the
    // current one.
    if (accepted) txt_->setFont(font);
}

bool TEditForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txt_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F3) {
            FindNext();
            // Returning true swallows the key, so txt_ does not handle it a second time. Other
            // keys and events go on to the base class.
            return true;
        }
        if (key->key() == Qt::Key_F5) {
            InsertTimeDate();
            return true;
        }
        if (key->key() == Qt::Key_F1) {
            session_.platform.ShowHelp(kEditorHelpTopic);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TEditForm::Finish() {
    TakeFromControl();
    CloseFind();
    editor_.Close();
    // Shows what editor_ holds after Close, so that the form does not keep the old text until it
    // is next opened.
    ShowState(true);
    accept();
}

void TEditForm::closeEvent(QCloseEvent* event) {
    TakeFromControl();
    CloseFind();
    editor_.Close();
    QDialog::closeEvent(event);
}

void TEditForm::reject() {
    // Esc arrives here. Going through Finish makes it close the editor just as Exit does, and the
    // dialog ends with the accepted result in both cases.
    Finish();
}

}  // namespace qor
