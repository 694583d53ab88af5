// The game score pane beside the board: the score of shell/logic/game_score.h drawn as rich
// text, one paragraph per score paragraph, the current move highlighted and kept in view.
// A click on a move or an arrow key asks the window to go there; the pane itself changes
// nothing in the game.
//
// The pane follows the tree without being told what changed: every notice (ScheduleUpdate)
// marks it out of date, and it catches up once, from the event loop or before it is used.
// Catching up compares a fingerprint of the game with the one shown: when only the board has
// moved, the highlight moves; otherwise the score is built again and only the paragraphs
// that differ from the ones shown are replaced, so that playing, editing or stepping in a
// large game stays quick.
#pragma once

#include <QTextBrowser>
#include <cstdint>
#include <functional>

#include "shell/logic/game_score.h"

class QDockWidget;
class QMainWindow;

namespace qor {

class GameScorePane final : public QTextBrowser {
    Q_OBJECT
  public:
    GameScorePane(QWidget* parent, const Session& session);

    // The game may have changed: catch up soon (once, however many notices come).
    void ScheduleUpdate();
    // Catch up now, unless hidden or while bulk work has stopped the redraws.
    void UpdateNow();

    // What the pane shows.
    const GameScore& Shown() const { return shown_; }
    // Where the move with this Id stands in the viewport; empty when it is not shown.
    QRect MoveRect(std::int32_t node) const;

    QSize sizeHint() const override;

    // A click on a move: its Id.
    std::function<void(std::int32_t)> onMoveChosen;
    // An arrow key.
    std::function<void(ScoreStep)> onStep;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void Show(GameScore next);
    void ReplaceParagraphs(std::size_t first, std::size_t oldCount,
                           const std::vector<ScoreParagraph>& paragraphs, std::size_t newCount);
    void Highlight(const std::optional<ScorePlace>& place, bool on);
    // The current move highlighted and in view.
    void ShowCurrent(bool wasAtStart);
    // The Id of the move under a point of the viewport, or 0.
    std::int32_t MoveAt(QPoint pixel) const;

    const Session& session_;
    GameScore shown_;
    // Of the input the shown score was built from; the same again means only the current
    // move can have changed.
    std::optional<std::uint64_t> shownFingerprint_;
    bool outOfDate_ = true;
    bool queued_ = false;
};

// Shows or hides the dock that holds the pane, widening the window by the pane's width or
// narrowing it again, so that the board keeps its size.
void ShowGameScoreDock(QMainWindow& window, QDockWidget& dock, bool shown);

}  // namespace qor
