// TRestoreForm, "Restore from BCK file": what a backup file holds, one line per file with its
// size, the selection with its total, and the restoring of the selected files. The form
// shows the state of the logic's RestoreDialog and forwards its clicks to it.
#pragma once

#include <QDialog>
#include <filesystem>

#include "storage/restore.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace qor {

class TRestoreForm final : public QDialog {
    Q_OBJECT
  public:
    TRestoreForm(QWidget* parent, Session& session);

    // Tools > Restore: the list emptied, the dialog shown modally, and on showing the open
    // dialog "BCK source" for the backup file to list.
    void Execute();
    // Opening without showing: the list emptied, the open dialog and the listing.
    void Activate();
    // Lists a backup file as the open dialog's choice would.
    void Load(const std::filesystem::path& backupFile);
    // The buttons.
    void SelectAll();
    void DeselectAll();
    RestoreResult RestoreSelected();

  private:
    void ShowList();
    void ShowState();
    void SelectionChanged();

    RestoreDialog dialog_;
    QLabel* title_;
    QLabel* totalSize_;
    QListWidget* listFiles_;
    QPushButton* restore_;
};

}  // namespace qor
