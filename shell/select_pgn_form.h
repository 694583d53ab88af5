// TSelectPGNForm, "Select from PGN games": the games of a PGN file in the grid Choice, a
// search through it, a click on a row to import that game, and a numbered range imported
// into a new folder. The form shows what the logic of import_commands.h gives it.
#pragma once

#include <QDialog>
#include <optional>
#include <vector>

#include "shell/logic/import_commands.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableWidget;

namespace qor {

class TLingoSelect;

class TSelectPGNForm final : public QDialog {
    Q_OBJECT
  public:
    TSelectPGNForm(QWidget* parent, Session& session, TLingoSelect& lingo);

    // FormActivate: the file listed; then shown modally. True when a game of the list was
    // imported into the window's session (a click on its row); false when the file cannot
    // be read, the form was closed, or a range went into a folder.
    bool Execute(const std::filesystem::path& file);
    // The listing without showing the form (tests).
    bool Activate(const std::filesystem::path& file);
    // ChoiceClick on a grid row (1 for the first game).
    void ChooseRow(int row);
    // SearchClick with the text asked for.
    void Search(const QString& text);
    // ImportAllClick.
    void ImportAll();

  private:
    Session& session_;
    TLingoSelect& lingo_;
    std::optional<PgnFile> file_;
    std::filesystem::path source_;
    bool imported_ = false;
    std::vector<ListingRow> grid_;
    QString lastSearch_;
    QTableWidget* choice_;
    QLabel* turnip_;
    QCheckBox* exLib_;
    QCheckBox* variations_;
    QRadioButton* top_;
    QRadioButton* latest_;
    QLineEdit* from_;
    QLineEdit* to_;
    QLineEdit* dirName_;
};

}  // namespace qor
