#include "shell/board_image.h"
#include "shell/chess_window.h"

#include <QLabel>
#include <QTimer>
#include <QToolButton>

#include "shell/autoplay_form.h"
#include "shell/calendar_group.h"
#include "shell/comment_memo.h"
#include "shell/differ_panel.h"
#include "shell/last_few_box.h"
#include "shell/logic/panel_autoplay.h"
#include "shell/logic/panel_calendar.h"
#include "shell/logic/panel_dialogs.h"
#include "shell/logic/panel_last_few.h"
#include "shell/logic/panel_material.h"
#include "shell/logic/set_up_panel.h"
#include "shell/panel_forms.h"
#include "shell/set_up_panel_widget.h"
#include "shell/valid_box.h"

namespace qor {

void TChess::BindPanelCommands() {
    On(Command::SetUpPosition, [this] { CreateClick(session_, setUpPanel_); });
    On(Command::ImportFen, [this] { FEN1Click(session_, setUpPanel_); });
    On(
        Command::LastFewToggle, [this] { ToggleLastFew(session_, lastFew_); },
        [this] { return session_.settings.lastFewMoves; });
    On(Command::MaterialDifference, [this] { ShowMaterialDifference(); });
    On(
        Command::Calendar,
        [this] {
            FlipCalendar(calendar_);
            ShowCalendar();
        },
        [this] { return calendar_.visible; });
    On(Command::AutoPlay, [this] { AutoPlayCommand(); });
}

void TChess::SyncLastFew() {
    // Auto play shows the box without the check mark; otherwise the mark and a game decide.
    if (!session_.app.autoplayRunning) {
        const bool visible = WindowStateFor(session_).lastFewBoxVisible;
        if (visible != lastFew_.visible) SetLastFewVisible(session_, lastFew_, visible);
    }
    ShowLastFew();
}

void TChess::ShowLastFew() {
    lastFewBox_->setVisible(lastFew_.visible);
    if (lastFew_.visible) {
        lastFewBox_->ShowLines(lastFew_.lines);
        lastFewBox_->raise();
    }
}

void TChess::ShowMaterialDifference() {
    differ_->ShowTable(MaterialDifferenceTable(session_), pictures_);
    differ_->setEnabled(true);
    differ_->show();
    differ_->raise();
}

void TChess::HideMaterialDifference() {
    differ_->hide();
    differ_->setEnabled(false);
    if (board_->isVisible() && board_->isEnabled()) board_->setFocus();
}

void TChess::ShowCalendar() {
    calendarGroup_->ShowModel(calendar_);
    ActionOf(Command::Calendar)->setChecked(calendar_.visible);
}

void TChess::AutoPlayCommand() {
    AutoPlayMenuClick(session_, autoPlay_, lastFew_);
    ShowAutoPlay();
    ApplyWindowState();
    // The right edges meet frame to frame: move() places the outer frame, whose border the
    // client width leaves out. Before the window is up its border is taken to be the main
    // window's; once it is shown its own frame puts it right.
    const auto place = [this](int ownBorder) {
        const QRect frame = frameGeometry();
        autoplayForm_->move(AutoPlayWindowLeft(frame.left(), frame.width()) - ownBorder,
                            frame.top());
    };
    place(frameGeometry().width() - width());
    QTimer::singleShot(0, autoplayForm_, [this, place] {
        if (autoplayForm_->isVisible())
            place(autoplayForm_->frameGeometry().width() - autoplayForm_->width());
    });
    autoplayForm_->exec();
    // However the window closed, auto play is over.
    AutoPlayStop(session_, autoPlay_, lastFew_);
    ShowAutoPlay();
}

void TChess::AutoPlayCancel() {
    AutoPlayCancelClick(session_, autoPlay_, lastFew_);
    ShowAutoPlay();
}

void TChess::ShowAutoPlay() {
    timer_->setInterval(autoPlay_.timerInterval);
    autoplayForm_->ShowState(autoPlay_);
    ApplyWindowState();
    if (!autoPlay_.open && autoplayForm_->isVisible()) autoplayForm_->accept();
}

bool TChess::ChooseAnalysisDepth() {
    return depthForm_->Execute(session_);
}

void TChess::ApplySetUpState() {
    // File > New and the imports end set-up mode without the panel's buttons.
    const bool panel = setUpPanel_.visible && session_.app.setUpMode;
    setUp_->setVisible(panel);
    if (panel) {
        setUp_->raise();
        setUp_->ShowState();
        for (QWidget* covered : std::initializer_list<QWidget*>{
                 validBox_, movesTitle_, comment_, nextGame_, nextMove_, nextMove2_, idMover_})
            covered->hide();
    }
    ApplySetUpMenus();
}

void TChess::SetUpOk() {
    SetUpOKClick(session_, setUpPanel_, *detailsEditor_);
    ApplyWindowState();
}

void TChess::SetUpAbort() {
    SetUpAbortClick(session_, setUpPanel_);
    ApplyWindowState();
}

}  // namespace qor
