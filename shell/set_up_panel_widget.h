// The set-up panel SetUp, right of the board: the piece chooser Choice, the active item in
// SelectedImage, the side-to-move and castling boxes, Abort and OK. It shows the set-up
// state of the session and forwards its clicks to the set-up logic; OK and Abort, which end
// set-up for the main window, are reported as signals.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QWidget>

#include "core/session.h"

class QPushButton;

namespace qor {

class BoardPictures;

// Choice: the twelve pieces, White's column on the left, reporting presses in its pixels.
class ChoiceImage final : public QLabel {
    Q_OBJECT
  public:
    explicit ChoiceImage(QWidget* parent);

  signals:
    void Pressed(QPoint pixel);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
};

class TSetUpPanel final : public QWidget {
    Q_OBJECT
  public:
    TSetUpPanel(QWidget* parent, Session& session, const BoardPictures& pictures);

    // Draws the twelve pieces into Choice from the current board pictures.
    void DrawChoice();
    // The check boxes and SelectedImage as the set-up state has them.
    void ShowState();

  signals:
    void OkClicked();
    void AbortClicked();

  private:
    QCheckBox* Box(const char* name, std::string_view caption);

    Session& session_;
    const BoardPictures& pictures_;
    ChoiceImage* choice_;
    QLabel* selected_;
    QCheckBox* whiteMove_;
    QCheckBox* whiteOO_;
    QCheckBox* whiteOOO_;
    QCheckBox* blackOO_;
    QCheckBox* blackOOO_;
    QPushButton* abort_;
    QPushButton* ok_;
};

}  // namespace qor
