// Three small modal dialogs of the main window: the move language TLingoSelect, the screen
// position TScrnPosnForm and the analysis depth TDepthForm. Each shows what the logic of
// panel_dialogs.h gives it and passes every click and change on.
#pragma once

#include <QDialog>
#include <functional>

#include "shell/logic/panel_dialogs.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;

namespace qor {

class TLingoSelect final : public QDialog {
    Q_OBJECT
  public:
    explicit TLingoSelect(QWidget* parent);
    // Shown modally; a click on a language closes it at once. For an import of a text it
    // also offers "Variations as variations".
    void Execute(Session& session, bool forImport = false);

  private:
    Session* session_ = nullptr;
    LanguageDialog dialog_;
    QButtonGroup* group_;
    QCheckBox* yahoo_;
    QCheckBox* variations_;
};

class TScrnPosnForm final : public QDialog {
    Q_OBJECT
  public:
    explicit TScrnPosnForm(QWidget* parent);
    // Shown modally; each click moves the main window at once through `moveWindow`.
    void Execute(Session& session, std::function<void()> moveWindow);

  private:
    Session* session_ = nullptr;
    std::function<void()> moveWindow_;
    QButtonGroup* radio_;
};

class TDepthForm final : public QDialog {
    Q_OBJECT
  public:
    explicit TDepthForm(QWidget* parent);
    // Shown modally; true when it ends with OK (libraryDepth then holds the depth typed).
    bool Execute(Session& session);
    // The state shown on opening, for a window that is not shown modally (tests).
    void Open(Session& session);

  private:
    Session* session_ = nullptr;
    DepthDialog dialog_;
    QLineEdit* choose_;
    QPushButton* ok_;
};

}  // namespace qor
