// TDirPGNForm, Export > Directory to PGN: a folder list, the folder's game files preselected
// by "My Games only" and "Completed Games only", and Write, which puts the selected games
// into one PGN file. The form shows the state of the logic's DirPgnDialog and forwards its
// clicks to it.
#pragma once

#include <QDialog>
#include <filesystem>

#include "shell/logic/dir_pgn_dialog.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace qor {

class FolderList;

class TDirPGNForm final : public QDialog {
    Q_OBJECT
  public:
    TDirPGNForm(QWidget* parent, Session& session);

    // DirectorytoPGN1Click: FormActivate, then shown modally.
    void Execute();
    // FormActivate without showing: the folder and its list.
    void Activate();
    // DirListBoxChange.
    void ChooseFolder(const std::filesystem::path& folder);
    // WritePGNClick.
    void WritePgn();

  private:
    void ShowList();

    DirPgnDialog dialog_;
    FolderList* dirListBox_;
    QLabel* nowat_;
    QListWidget* fileList_;
    QCheckBox* myGames_;
    QCheckBox* completed_;
    QCheckBox* noComment_;
    QCheckBox* variations_;
    QCheckBox* noMoveComments_;
    QPushButton* resetSelected_;
    QPushButton* writePgn_;
};

}  // namespace qor
