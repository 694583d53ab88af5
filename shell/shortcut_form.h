// TShortcutForm, "My Short Cuts": the sorted shortcut texts, a box that locates an entry as
// it is typed, and the buttons that insert and delete entries. The rules are the logic's
// (tools/shortcut_texts.h); the window shows them.
#pragma once

#include <QDialog>
#include <string>

#include "tools/shortcut_texts.h"

class QLineEdit;
class QListWidget;

namespace qor {

class TShortcutForm final : public QDialog {
    Q_OBJECT
  public:
    TShortcutForm(QWidget* parent, Session& session, ShortcutTexts& texts);

    // F5: shows the dialog (or only the message when the list is empty) and returns the text
    // it leaves on the clipboard for the comment: the chosen entry, or a blank.
    std::optional<std::string> Execute();

  public slots:
    // Cancel and Esc: nothing chosen.
    void reject() override;

  private:
    void Refill();
    void ShowSelection();

    Session& session_;
    ShortcutTexts& texts_;
    ShortcutDialog dialog_;
    QLineEdit* soFar_ = nullptr;
    QListWidget* list_ = nullptr;
    bool showing_ = false;
};

}  // namespace qor
