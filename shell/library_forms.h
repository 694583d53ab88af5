// The windows of the position library: TLoadingForm (the games left out by a load), THitForm
// (the hit list, whose click opens the other game at the position) and TStatsForm (the move
// statistics). Each shows what the library logic computed and passes the clicks on.
#pragma once

#include <QDialog>

#include "library/hit_list.h"
#include "library/move_statistics.h"
#include "shell/logic/library_menu.h"

class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace qor {

class TLoadingForm final : public QDialog {
    Q_OBJECT
  public:
    explicit TLoadingForm(QWidget* parent);
    // Empties the list and disables exit, as the load begins.
    void Begin();
    // The outcome of the load; shown (not modally) with exit enabled when a game was omitted.
    void Show(const LibraryLoadDisplay& display);

  private:
    QListWidget* omitted_;
    QLabel* summary_;
    QPushButton* exit_;
};

class THitForm final : public QDialog {
    Q_OBJECT
  public:
    THitForm(QWidget* parent, Session& session);
    // Fills the grid and the Total label; the window sets them at each look-up with hits.
    void SetHits(const HitList& hits);
    // The grid's click or double click on a row: goes to the hit and closes the form.
    void RowChosen(int row);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    Session& session_;
    HitList hits_;
    QTableWidget* grid_;
    QLabel* total_;
};

class TStatsForm final : public QDialog {
    Q_OBJECT
  public:
    TStatsForm(QWidget* parent, Session& session);
    // The counts of the open game, then shown modally.
    void Execute();
    // The counts without showing the form.
    void Activate();

  private:
    Session& session_;
    QLabel* overall_;
    QLabel* at_;
};

}  // namespace qor
