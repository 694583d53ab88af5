// The Copy to Clipboard dialog TMyClipboard and the correspondence-moves dialog TSetClipForm.
// Both show the state of the logic in shell/logic/clipboard_dialog.h and pass every click on.
#pragma once

#include <QDialog>
#include <map>
#include <utility>
#include <vector>

#include "shell/logic/clipboard_dialog.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;

namespace qor {

class TMyClipboard final : public QDialog {
    Q_OBJECT
  public:
    TMyClipboard(QWidget* parent, Session& session, ClipboardTargets targets);
    // Copy to Clip&board and Export > Clipboard: the boxes from the settings, then modal.
    void Execute();
    // FormActivate without showing (tests).
    void Activate();
    // A button as its click runs it.
    void Click(ClipboardButton button);

  protected:
    void done(int result) override;

  private:
    void ShowBoxes();

    Session& session_;
    ClipboardTargets targets_;
    ClipboardDialog dialog_;
    std::map<ClipboardButton, QPushButton*> buttons_;
    std::vector<std::pair<bool ClipboardBoxes::*, QCheckBox*>> boxes_;
    QButtonGroup* format_;
    QLabel* gbrShown_;
};

class TSetClipForm final : public QDialog {
    Q_OBJECT
  public:
    TSetClipForm(QWidget* parent, Session& session);
    // Set # Clipboard moves and Shift+F10: the current choice, then modal.
    void Execute();
    void Activate();

  private:
    Session& session_;
    QButtonGroup* clipNum_;
};

}  // namespace qor
