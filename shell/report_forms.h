// The windows of the collection reports: TResultsForm (My Results), TGameSummForm (Games
// Summary --> Clipboard), TAgesForm (Ages of games) and TSearchForm (Search for Text in
// Files). They show what the functions of reports/ compute and hand a chosen game back to
// the main window's logic.
#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "reports/game_ages.h"
#include "reports/text_search.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace qor {

class Session;
class FolderList;

class TResultsForm final : public QDialog {
    Q_OBJECT
  public:
    TResultsForm(QWidget* parent, Session& session);
    // Info > Results: counts afresh and shows the form (not modally).
    void Execute();
    void CopyToClipboard();
    void ToggleInProgress();

  private:
    Session& session_;
    QTableWidget* grid_;
    QListWidget* progList_;
    QPushButton* exit_;
    std::string clipboardText_;
};

class TGameSummForm final : public QDialog {
    Q_OBJECT
  public:
    TGameSummForm(QWidget* parent, Session& session);
    // Info > Games summary: the form freshly activated, shown modally.
    void Execute();
    void Activate();
    void Perform();
    void ShowSearchControls();

  private:
    Session& session_;
    std::array<QCheckBox*, 8> fields_{};
    QCheckBox* meOnly_;
    QCheckBox* subSearch_;
    QLineEdit* subText_;
    QLabel* inLabel_;
    QCheckBox* subWB_;
    QCheckBox* subEvent_;
    QCheckBox* subFile_;
    QCheckBox* soundsLike_;
    QPlainTextEdit* memo_;
    QLabel* hint_;
};

class TAgesForm final : public QDialog {
    Q_OBJECT
  public:
    // openGame opens a listed game file; false when it could not.
    TAgesForm(QWidget* parent, Session& session,
              std::function<bool(const std::filesystem::path&)> openGame);
    // Info > Ages: the table of the folder games were last opened from, shown modally.
    void Execute();
    void ShowFolder(const std::filesystem::path& folder);
    void Sort(AgesOrder order);
    void OpenRow(int row);
    const AgesTable& Table() const { return table_; }

  private:
    void ShowTable();

    Session& session_;
    std::function<bool(const std::filesystem::path&)> openGame_;
    AgesTable table_;
    FolderList* dirList_;
    QTableWidget* details_;
    QLabel* number_;
    QPushButton* sortName_;
    QPushButton* sortDate_;
};

class TSearchForm final : public QDialog {
    Q_OBJECT
  public:
    // openHit opens a listed game at its hit; false when nothing was opened.
    TSearchForm(QWidget* parent, Session& session, std::function<bool(const SearchHit&)> openHit);
    // Tools > Text Search: shown modally.
    void Execute();
    void Search();
    void Reset();
    void OpenRow(int row);

  private:
    Session& session_;
    std::function<bool(const SearchHit&)> openHit_;
    SearchOutcome outcome_;
    QLineEdit* userText_;
    QCheckBox* matchCase_;
    QCheckBox* moves_;
    QCheckBox* meOnly_;
    QCheckBox* onlyCurrent_;
    QPushButton* search_;
    QPushButton* cancel_;
    QTableWidget* dirList_;
    QLabel* complete_;
    QLabel* hitNumber_;
};

}  // namespace qor
