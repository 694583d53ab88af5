// CommentMemo: the comment of the current move, one paragraph of at most as many characters
// as a move's comment holds.
// Line breaks cannot be typed; keys the main window's map takes (Page Up, Page Down, F2 to
// F12) are left to the window; Esc hands the focus to the move list.
#pragma once

#include <QPlainTextEdit>
#include <functional>

namespace qor {

class CommentMemo final : public QPlainTextEdit {
    Q_OBJECT
  public:
    explicit CommentMemo(QWidget* parent);
    // Shows a text without reporting it as the user's change.
    void ShowText(const QString& text);
    // Pastes a text at the caret as the user's change: line breaks become blanks, and only
    // as much as the limit leaves room for goes in.
    void PasteText(QString text);
    // Asked before a typed character goes in: false refuses it (the limit is reached).
    std::function<bool()> onKeyPress;
    std::function<void()> onEscape;

  signals:
    void TextEdited(const QString& text);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

  private:
    int Room() const;
    bool showing_ = false;
};

}  // namespace qor
