// TMoveDetails, "Move Details": the comment, the received and sent dates and the days taken
// of the current move, with the date buttons, the day offset, the "Last time:" dates, the
// days totals and the clipboard label. Every rule is the logic's (shell/logic/
// move_details.h); the window shows the form and reports what the user does.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <optional>
#include <string>

#include "shell/logic/move_details.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace qor {

class TMoveDetails final : public QDialog {
    Q_OBJECT
  public:
    TMoveDetails(QWidget* parent, Session& session, GameTextClipboard& texts);

    // F12 and Edit > Move details for the current move. Returns the new comment after OK
    // (for the main window's comment box), nothing after Cancel.
    std::optional<std::string> Execute();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Show();
    void TakeBoxes();
    void ShowClipboardState();
    void ShowDays();
    void FocusBox();
    void DateButtonClicked(DateButton button);

    Session& session_;
    GameTextClipboard& texts_;
    MoveDetailsForm form_;
    bool showing_ = false;
    QPlainTextEdit* comment_ = nullptr;
    QLineEdit* received_ = nullptr;
    QLineEdit* sent_ = nullptr;
    QLineEdit* days_ = nullptr;
    QComboBox* glyph_ = nullptr;
    QLabel* daysLabel_ = nullptr;
    QLabel* prevRec_ = nullptr;
    QLabel* prevRecTxt_ = nullptr;
    QLabel* prevSent_ = nullptr;
    QLabel* prevSentTxt_ = nullptr;
    QLabel* totals_ = nullptr;
    QPushButton* whichDay_ = nullptr;
    QLabel* clipSet_ = nullptr;
    QCheckBox* add_ = nullptr;
};

}  // namespace qor
