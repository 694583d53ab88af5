// TNewGameEntry, "Game details": the boxes of the game header. The dialog only shows the
// form the logic prepared and hands back what the user typed; the date buttons ask the
// logic for their texts.
#pragma once

#include <QDialog>

#include "shell/logic/game_details.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

namespace qor {

class TNewGameEntry final : public QDialog, public GameDetailsEditor {
    Q_OBJECT
  public:
    explicit TNewGameEntry(QWidget* parent);
    bool Edit(Session& session, GameDetailsForm& form) override;

  private:
    void Show(const GameDetailsForm& form);
    void Take(GameDetailsForm& form) const;
    void DateButton(bool pgn);

    Session* session_ = nullptr;
    GameDetailsForm* form_ = nullptr;
    QLineEdit* tournament_;
    QLineEdit* white_;
    QLineEdit* black_;
    QLineEdit* startDate_;
    QLineEdit* adjDate_;
    QLineEdit* myRef_;
    QPlainTextEdit* comment_;
    QButtonGroup* result_;
    QButtonGroup* me_;
    QCheckBox* excluded_;
};

}  // namespace qor
