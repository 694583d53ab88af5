/*
 * Carries the session's state into the main window's widgets. ApplyWindowState decides what is
 * visible and enabled, Redraw fills the board, its labels and the comment, and ShowMoveList fills
 * the list of moves. None of the three calls another directly, so a command that changes
 * everything calls each of them, as CreateLibraryCommand does. The remaining methods are small
 * updates for single widgets.
 */
#include "shell/chess_window.h"

#include <QLabel>
#include <QProgressBar>
#include <QToolButton>

#include "shell/board_image.h"
#include "shell/board_pictures.h"
#include "shell/comment_memo.h"
#include "shell/last_few_box.h"
#include "shell/logic/board_display.h"
#include "shell/logic/move_list_display.h"
#include "shell/logic/panel_last_few.h"
#include "shell/qt_platform.h"
#include "shell/set_up_panel_widget.h"
#include "shell/text_codec.h"
#include "shell/valid_box.h"

namespace qor {

// ---- State shown ----------------------------------------------------------------------------

void TChess::ApplyWindowState() {
    const MainWindowState state = WindowStateFor(session_);
    toolbar_->setVisible(state.toolbarVisible);
    toolbar_->setEnabled(state.toolbarVisible);
    board_->setEnabled(state.boardEnabled);
    for (QLabel* label : fileLabels_)
        label->setVisible(state.labelsVisible);
    for (QLabel* label : rankLabels_)
        label->setVisible(state.labelsVisible);
    for (QLabel* label : {nextMove_, nextMove2_, idMover_})
        label->setVisible(state.labelsVisible);
    movesTitle_->setVisible(state.labelsVisible && state.moveListVisible &&
                            autoPlay_.movesTitleVisible);
    validBox_->setVisible(state.moveListVisible && autoPlay_.validBoxVisible);
    validBox_->setEnabled(state.moveListVisible && autoPlay_.validBoxVisible);
    comment_->setVisible(state.commentVisible);
    comment_->setEnabled(state.commentVisible);
    startHint_->setVisible(state.startHintVisible);
    // NextGame goes with the move list, which auto play hides.
    if (!state.gameOpen || !autoPlay_.validBoxVisible) nextGame_->hide();

    for (auto& [button, command] : commandButtons_)
        button->setEnabled(CommandEnabled(session_, command));
    ApplyMenuState();

    validBox_->setToolTip(state.hintsOn ? FromCp1252(kValidBoxHint) : QString());
    // Only the clearing happens here: the hint's text comes from the board display, so Redraw sets
    // it.
    if (!state.hintsOn) board_->setToolTip(QString());
    SyncLastFew();
    // Has to follow the visibility lines above: in set-up mode it hides the move list, comment and
    // mover labels that they may just have shown.
    ApplySetUpState();
    FollowGameInScore();
}

void TChess::Redraw() {
    FollowGameInScore();
    FollowBoardInOpeningTree();
    // Without a display the widgets below keep their old contents, but the game score and opening
    // tree have already been told to follow.
    const std::optional<BoardDisplay> display = ComputeBoardDisplay(session_);
    if (!display) return;
    if (WindowStateFor(session_).hintsOn)
        board_->setToolTip(FromCp1252(display->boardHint));
    else
        board_->setToolTip(QString());
    libHit_->setVisible(display->libHitVisible);
    // Comes after the line above because it can show the button when the library has hits, but
    // does not hide it.
    ShowLibraryHits();
    idMover_->setText(FromCp1252(display->idMover));
    nextMove_->setText(FromCp1252(display->nextMove));
    nextMove2_->setText(FromCp1252(display->nextMove2));
    for (std::size_t i = 0; i < 8; ++i) {
        fileLabels_[i]->setText(FromCp1252(display->fileLabels[i]));
        rankLabels_[i]->setText(FromCp1252(display->rankLabels[i]));
    }
    board_->SetDisplay(*display);
    if (session_.app.setUpMode) setUp_->ShowState();
    if (lastFew_.visible) {
        RefillLastFew(session_, lastFew_);
        lastFewBox_->ShowLines(lastFew_.lines);
    }
    comment_->ShowText(FromCp1252(display->comment));
}

void TChess::ShowMoveList() {
    FollowGameInScore();
    const MoveListDisplay list = ComputeMoveListDisplay(session_);
    // Painting is held back until the list is full, so clearing and refilling do not flicker.
    validBox_->setUpdatesEnabled(false);
    validBox_->clear();
    for (const std::string& item : list.items)
        validBox_->addItem(FromCp1252(item));
    // An index past the end counts as no selection: with 20 items, 19 selects the last row and 20
    // takes the branch below.
    if (list.selected && *list.selected < list.items.size()) {
        validBox_->setCurrentRow(static_cast<int>(*list.selected));
    } else {
        validBox_->setCurrentRow(-1);
        validBox_->clearSelection();
    }
    validBox_->setUpdatesEnabled(true);
    nextGame_->setVisible(list.nextGameVisible && session_.app.gameActive);
    movesTitle_->setText(FromCp1252(list.movesTitle));
    // The option may have switched itself on to keep the game move first.
    ActionOf(Command::Win9xOrdering)->setChecked(session_.settings.win9xOrdering);
}

void TChess::ShowComment() {
    const MoveNode* node = session_.app.currentNode;
    comment_->ShowText(node != nullptr ? FromCp1252(node->Comment.View()) : QString());
}

void TChess::SetDeleteLastMoveEnabled(bool enabled) {
    // The flag is remembered, but the menu item is enabled only if the session allows the command
    // too.
    deleteLastMoveEnabled_ = enabled;
    ActionOf(Command::DeleteLastMove)
        ->setEnabled(enabled && CommandEnabled(session_, Command::DeleteLastMove));
}

void TChess::NodeCountChanged(int count) {
    nodesInUse_->setText(QString::number(count) + " nodes in use");
}

void TChess::Progress(std::string_view caption, int done, int total) {
    progressCaption_->setText(FromCp1252(caption));
    // A total of zero becomes 0 to 100, because Qt shows a busy indicator for a range of 0 to 0.
    gauge_->setRange(0, total > 0 ? total : 100);
    gauge_->setValue(done);
    progressPanel_->show();
    progressPanel_->raise();
    // Paints at once instead of waiting for the event loop, which a long task may not reach
    // between calls.
    progressPanel_->repaint();
}

void TChess::HideProgress() {
    progressPanel_->hide();
}

void TChess::SetCaption(std::string_view caption) {
    setWindowTitle(FromPathText(caption));
}

}  // namespace qor
