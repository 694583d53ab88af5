// TCompressForm, "QOR Compression": a folder list, the game files of the chosen folder, and
// the run over them shown row by row in the grid CGrid with the gauge and Abandon. The form
// shows the state of the logic's CompressDialog and forwards its clicks to it.
#pragma once

#include <QDialog>
#include <filesystem>

#include "storage/compress_run.h"

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace qor {

class FolderList;

class TCompressForm final : public QDialog {
    Q_OBJECT
  public:
    TCompressForm(QWidget* parent, Session& session);

    // Tools > Compress Directory: a fresh start at the start folder, then shown modally.
    void Execute();
    // FormActivate without showing: the start folder, an empty grid.
    void Activate();
    // A folder chosen in DirList.
    void ChooseFolder(const std::filesystem::path& folder);
    // The DoIt button.
    void DoIt();

  protected:
    void reject() override;

  private:
    void ShowState();
    void ShowRow(std::size_t row);

    Session& session_;
    CompressDialog dialog_;
    FolderList* dirList_;
    QListWidget* fileBox_;
    QLabel* fCount_;
    QPushButton* doIt_;
    QTableWidget* grid_;
    QProgressBar* gauge_;
    QPushButton* abandon_;
    QPushButton* ok_;
};

}  // namespace qor
