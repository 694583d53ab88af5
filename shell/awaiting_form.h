// The window of the games awaiting a move: two tables over the game files below the folder
// of the user's games (chosen in the window, else that of the open or last opened game), the games
// where I am to move and those where the opponent is, longest wait first. Double click or Enter on
// a row opens that game at its last move.
#pragma once

#include <QDialog>
#include <filesystem>
#include <functional>

#include "reports/awaiting_moves.h"

class QComboBox;
class QLabel;
class QTableWidget;

namespace qor {

class Session;

inline constexpr const char* kAwaitingCaption = "Games awaiting my move";

class TAwaitingForm final : public QDialog {
    Q_OBJECT
  public:
    // openGame opens a listed game file at its last move; false when it could not.
    TAwaitingForm(QWidget* parent, Session& session,
                  std::function<bool(const std::filesystem::path&)> openGame);
    // Info > Awaiting my move: the tables built afresh, shown modally.
    void Execute();
    // Reads the files below the folder again and fills both tables.
    void Refresh();
    // The folder chooser: the folder chosen is kept in the settings and read at once.
    void ChooseFolder();
    // Opens the game of a row of one table; the window closes when it was opened.
    void OpenRow(AwaitingSide side, int row);
    const AwaitingReport& Report() const { return report_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Fill(QTableWidget* table, const std::vector<AwaitingRow>& rows);
    AwaitingOrder Order() const;

    Session& session_;
    std::function<bool(const std::filesystem::path&)> openGame_;
    AwaitingReport report_;
    QLabel* myMoveTitle_;
    QTableWidget* myMove_;
    QLabel* theirMoveTitle_;
    QTableWidget* theirMove_;
    QLabel* unreadable_;
    QLabel* folder_;
    QComboBox* sort_;
};

}  // namespace qor
