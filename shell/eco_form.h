// TECOForm, "ECO Classification": the ECO code and the three name levels of the open game's
// opening, the move after which its position was reached, and Set Clipboard.
#pragma once

#include <QDialog>
#include <array>

#include "library/eco_classify.h"

class QLineEdit;

namespace qor {

class Session;

class TECOForm final : public QDialog {
    Q_OBJECT
  public:
    TECOForm(QWidget* parent, Session& session);

    // Info > ECO, Shift+F5 and the pop-up item: classifies the game afresh and shows the
    // form modally, unless the table cannot be read (the message has then been shown).
    void Execute();
    // FormActivate without showing; false when the table cannot be read.
    bool Activate();

  private:
    Session& session_;
    EcoClassification classification_;
    QLineEdit* ecoText_;
    std::array<QLineEdit*, 3> names_{};
};

}  // namespace qor
