// TEditForm, the text editor window: a menu bar, the text control Txt, and the modeless find
// and replace dialog. The rules (what each command does, the messages) are TextEditor's; the
// window keeps the control and the logic in step and shows the menus' states.
#pragma once

#include <QDialog>
#include <filesystem>

#include "tools/text_editor.h"

class QAction;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

namespace qor {

class Session;

class TEditForm final : public QDialog {
    Q_OBJECT
  public:
    TEditForm(QWidget* parent, Session& session);

    // Tools > Text editor: a fresh start with no file, shown modally.
    void Execute();
    TextEditor& Editor() { return editor_; }
    QPlainTextEdit* Txt() const { return txt_; }
    QAction* Item(const char* name) const;
    // Opens a named file as File > Open does after its dialog.
    bool OpenFile(const std::filesystem::path& file);
    // The find and replace dialog's buttons.
    void FindNext();
    void Replace(bool all);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Activate();
    void ShowFind();
    void CloseFind();
    // Brings the logic's text and selection into the control, and the menus up to date.
    void ShowState(bool textToo);
    void TakeFromControl();
    void InsertTimeDate();
    void ChooseFont();
    void Finish();

    Session& session_;
    TextEditor editor_;
    QPlainTextEdit* txt_;
    QDialog* find_;
    QLineEdit* findText_;
    QLineEdit* replaceText_;
    QCheckBox* matchCase_;
    QMenu* editMenu_ = nullptr;
    QMenu* searchMenu_ = nullptr;
    bool updating_ = false;
};

}  // namespace qor
