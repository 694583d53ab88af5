// View > Opening tree: the pane beside the board with the moves a reference collection has
// played in the board's position, the filters over them and the games that reached it. It
// follows the board on every notice (ScheduleUpdate) and catches up once from the event
// loop. A click on a move asks the window to play it; a double click on a game asks it to
// open that game read-only. The rows come from shell/logic/reference_pane.h.
#pragma once

#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <functional>

#include "shell/logic/reference_pane.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace qor {

class OpeningTreePane final : public QWidget {
    Q_OBJECT
  public:
    OpeningTreePane(QWidget* parent, const Session& session);

    // The registered collections may have changed (after Library > Reference collections).
    void ReloadCollections();
    // The board may have moved: catch up soon.
    void ScheduleUpdate();
    // Catch up now, unless hidden.
    void UpdateNow();

    // The pane's state: the collections, the filter, the open index.
    OpeningTreeState& State() { return state_; }
    // What the tree and the game list show now.
    const OpeningTreeDisplay& ShownTree() const { return shownTree_; }
    const ReferenceGameList& ShownGames() const { return shownGames_; }

    QSize sizeHint() const override;

    // A click on a move row.
    std::function<void(reference::ReferenceMove)> onMovePlayed;
    // A double click on a game of the list: its number in the PGN.
    std::function<void(std::int64_t)> onGameOpened;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void FilterEdited();
    FilterControls Controls() const;
    void SetControls(const FilterControls& controls);
    void OpponentClicked();
    void ShowTree();
    void ShowGames();

    const Session& session_;
    OpeningTreeState state_;
    OpeningTreeDisplay shownTree_;
    ReferenceGameList shownGames_;
    bool queued_ = false;
    QComboBox* collections_ = nullptr;
    QLabel* caption_ = nullptr;
    QLineEdit* player_ = nullptr;
    QComboBox* colour_ = nullptr;
    QLineEdit* since_ = nullptr;
    QLineEdit* until_ = nullptr;
    QLineEdit* rating_ = nullptr;
    QCheckBox* whiteWins_ = nullptr;
    QCheckBox* draws_ = nullptr;
    QCheckBox* blackWins_ = nullptr;
    QPushButton* opponent_ = nullptr;
    QPushButton* clear_ = nullptr;
    QLabel* filterError_ = nullptr;
    QTableWidget* tree_ = nullptr;
    QLabel* gamesCaption_ = nullptr;
    QTableWidget* games_ = nullptr;
};

}  // namespace qor
