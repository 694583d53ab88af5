/*
 * Edits the composition text modally, with the memo as working copy and the email_ model as the
 * lasting one. Execute loads text and caret from the model; done() writes them back through
 * Remember when the window closes, except when the set-clipboard button has just emptied the
 * model. Paste goes to whichever copy is current, judged by visibility. The model holds CP1252 and
 * the memo Unicode, so text is converted on each crossing.
 */
#include "shell/email_form.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>
#include <QVBoxLayout>

#include "shell/text_codec.h"

namespace qor {

TEmailForm::TEmailForm(QWidget* parent, Session& session, EmailComposition& email,
                       std::function<void()> addSignature)
    : QDialog(parent), session_(session), email_(email), addSignature_(std::move(addSignature)) {
    setObjectName("TEmailForm");
    setWindowTitle(FromCp1252(kEmailCaption));
    setModal(true);
    resize(632, 364);

    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName("EMemo");
    memo_->setMinimumSize(617, 324);
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo_->setTabChangesFocus(false);
    // Fixed pitch: the text diagrams and the move tables line up only in it.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPixelSize(14);
    memo_->setFont(font);
    memo_->installEventFilter(this);

    auto* close = new QPushButton("&Close", this);
    close->setObjectName("OKBtn");
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // "&&" shows a single "&" in a Qt caption.
    auto* closeSet = new QPushButton("&Set Clipboard && Clear All ", this);
    closeSet->setObjectName("CloseSet");
    closeSet->setToolTip("to the current contents");
    closeSet->setAutoDefault(false);
    connect(closeSet, &QPushButton::clicked, this, [this] {
        // TakeAll works on the model, which does not yet have the edits made in the memo, so
        // Remember has to come first. accept() then leads to done(), where clearing_ keeps the
        // memo's old text from being written back over the emptied model.
        Remember();
        session_.platform.SetClipboardText(email_.TakeAll());
        clearing_ = true;
        accept();
        clearing_ = false;
    });
    auto* help = new QPushButton("&Help", this);
    help->setObjectName("HelpBtn");
    help->setAutoDefault(false);
    connect(help, &QPushButton::clicked, this,
            [this] { session_.platform.ShowHelp(kEmailHelpTopic); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(close);
    buttons->addWidget(closeSet);
    buttons->addStretch();
    buttons->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(memo_);
    layout->addLayout(buttons);
}

void TEmailForm::Execute() {
    memo_->setPlainText(FromCp1252(email_.Text()));
    QTextCursor cursor = memo_->textCursor();
    // characterCount includes the closing paragraph separator, so the last valid position is one
    // less: "abc" counts 4, and a remembered caret of 10 becomes 3. A position past the end would
    // be refused by setPosition.
    cursor.setPosition(std::min(email_.Caret(), int(memo_->document()->characterCount()) - 1));
    memo_->setTextCursor(cursor);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    memo_->setFocus();
    exec();
}

void TEmailForm::Paste(std::string_view text) {
    if (!isVisible()) {
        email_.Paste(text);
        return;
    }
    memo_->insertPlainText(FromCp1252(WithLfLineEnds(text)));
}

void TEmailForm::Remember() {
    // selectionStart is the lower end whichever way the user dragged, so the length is not
    // negative: a selection from 8 back to 3 is stored as start 3, length 5.
    const QTextCursor cursor = memo_->textCursor();
    const int start = cursor.selectionStart();
    email_.Close(ToCp1252(memo_->toPlainText()), start, cursor.selectionEnd() - start);
}

void TEmailForm::done(int result) {
    // However the window closes, the text as edited stays; "&Close" keeps the caret too.
    if (!clearing_) Remember();
    QDialog::done(result);
}

bool TEmailForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == memo_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F6 && (key->modifiers() & Qt::ShiftModifier)) {
            // The key is consumed even when no callback was given, so the memo doesn't see it.
            // Only the Shift bit is tested, so Ctrl+Shift+F6 counts as well.
            if (addSignature_) addSignature_();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace qor
