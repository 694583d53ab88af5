// TAutoplay, "Auto play": the rate of the steps with Faster and Slower on an up-down button,
// Pause (also the Esc key) and Cancel. It shows the auto play state and reports its clicks;
// the main window's timer does the stepping.
#pragma once

#include <QDialog>

#include "shell/logic/panel_autoplay.h"

class QLabel;
class QPushButton;

namespace qor {

class SpinButton;

class TAutoplay final : public QDialog {
    Q_OBJECT
  public:
    explicit TAutoplay(QWidget* parent);
    void ShowState(const AutoPlayWindow& window);

  signals:
    void FasterClicked();
    void SlowerClicked();
    void PauseClicked();
    void CancelClicked();
    void HelpRequested();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Closing the window in any other way stops auto play as Cancel does.
    void reject() override;

  private:
    QLabel* rate_;
    SpinButton* spin_;
    QPushButton* pause_;
};

}  // namespace qor
