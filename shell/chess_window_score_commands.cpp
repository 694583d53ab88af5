#include <QDockWidget>

#include "shell/chess_window.h"
#include "shell/game_score_pane.h"
#include "shell/logic/commands.h"
#include "shell/logic/game_score.h"
#include "shell/text_codec.h"

namespace qor {

// The pane stands in a dock on the right of the board, without a title bar. Shown, it widens
// the window by its own width: the board and the controls around it keep their places and
// sizes, and the window keeps its 632 x 434 client area while the pane is hidden.
void TChess::BuildScorePane() {
    scoreDock_ = new QDockWidget(this);
    scoreDock_->setObjectName("GameScoreDock");
    scoreDock_->setFeatures(QDockWidget::NoDockWidgetFeatures);
    scoreDock_->setTitleBarWidget(new QWidget(scoreDock_));
    score_ = new GameScorePane(scoreDock_, session_);
    scoreDock_->setWidget(score_);
    addDockWidget(Qt::RightDockWidgetArea, scoreDock_);
    scoreDock_->hide();

    // The redraw gives the comment box the focus; stepping on with the arrows needs it back.
    const auto went = [this](bool moved) {
        if (!moved) platform_.Sound(Beep::Warning);
        ApplyWindowState();
        score_->setFocus();
    };
    score_->onMoveChosen = [this, went](std::int32_t node) { went(GoToScoreMove(session_, node)); };
    score_->onStep = [this, went](ScoreStep step) { went(StepInScore(session_, step)); };
}

void TChess::BindScoreCommands() {
    On(
        Command::GameScore,
        [this] {
            session_.settings.gameScore = !session_.settings.gameScore;
            ShowGameScoreDock(*this, *scoreDock_, session_.settings.gameScore);
            FollowGameInScore();
        },
        [this] { return session_.settings.gameScore; });
}

void TChess::ShowScorePaneAtStart() {
    scoreDock_->setVisible(session_.settings.gameScore);
}

void TChess::FollowGameInScore() {
    if (score_ == nullptr) return;
    score_->ScheduleUpdate();
    score_->setToolTip(WindowStateFor(session_).hintsOn ? FromCp1252(kGameScoreHint) : QString());
}

}  // namespace qor
