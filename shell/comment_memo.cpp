/*
 * An editor for one comment that keeps its text to a single line within a length limit. Typed keys
 * are filtered in keyPressEvent and pasted text in PasteText, and both ask Room how much still
 * fits. Changes by the user are reported through TextEdited, while ShowText raises showing_ to
 * keep its own change silent.
 */
#include "shell/comment_memo.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

#include "shell/logic/move_entry.h"

namespace qor {

CommentMemo::CommentMemo(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName("CommentMemo");
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!showing_) emit TextEdited(toPlainText());
    });
}

void CommentMemo::ShowText(const QString& text) {
    // setPlainText emits textChanged before it returns, so the flag has to be up around it.
    showing_ = true;
    setPlainText(text);
    moveCursor(QTextCursor::End);
    showing_ = false;
}

// Selected characters count as free because the insertion replaces them. With a limit of 128, a
// text of 126 with 5 selected leaves 2 + 5 = 7. The result is negative if a longer text was shown.
int CommentMemo::Room() const {
    const QTextCursor cursor = textCursor();
    const int selected = cursor.selectionEnd() - cursor.selectionStart();
    return static_cast<int>(kCommentLimit) - static_cast<int>(toPlainText().size()) + selected;
}

void CommentMemo::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        if (onEscape) onEscape();
        return;
    }
    // No line breaks in a comment.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
    const QString text = event->text();
    const bool typing = !text.isEmpty() && text[0].isPrint() &&
                        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    // Keys that print nothing, such as Backspace and the arrows, and Ctrl or Alt combinations skip
    // the limit and go to the base class.
    if (typing) {
        const bool accepted = onKeyPress ? onKeyPress() : true;
        if (!accepted || Room() < static_cast<int>(text.size())) return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void CommentMemo::insertFromMimeData(const QMimeData* source) {
    if (source == nullptr || !source->hasText()) return;
    PasteText(source->text());
}

void CommentMemo::PasteText(QString text) {
    // Each break character becomes one blank, so the length stays the same and a "\r\n" pair gives
    // two blanks.
    text.replace('\r', ' ').replace('\n', ' ').replace('\f', ' ');
    const int room = Room();
    if (room <= 0) return;
    insertPlainText(text.left(room));
}

}  // namespace qor
