/*
 * Connects the opening library to the window: commands to create, load or ignore one, and a button
 * for the hits on the current position. Creating and loading both end in ShowLoadedLibrary, which
 * names the library in the menu bar and redraws an open game. Each redraw looks the position up
 * and stores the result in hits_, which LibHitClick later hands to the hit form.
 */
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QToolButton>

#include "shell/board_image.h"
#include "shell/chess_window.h"
#include "shell/comment_memo.h"
#include "shell/last_few_box.h"
#include "shell/library_forms.h"
#include "shell/logic/library_menu.h"
#include "shell/qt_platform.h"
#include "shell/text_codec.h"
#include "shell/valid_box.h"

namespace qor {

// Has to run before the other methods here, which use the widgets and forms it creates without
// checking for null.
void TChess::BindLibraryCommands() {
    // Every save, whatever starts it, first stops the saved game's hits.
    ConnectLibraryToSaves(session_, library_);

    gameMemo_ = new QPlainTextEdit(client_);
    gameMemo_->setObjectName("GameMemo");
    gameMemo_->setReadOnly(true);
    gameMemo_->setGeometry(8, 40, 420, 200);
    gameMemo_->hide();
    libGauge_ = new QProgressBar(client_);
    libGauge_->setObjectName("LibGauge");
    libGauge_->setRange(0, 100);
    libGauge_->setGeometry(8, 250, 420, 20);
    libGauge_->hide();

    loadingForm_ = new TLoadingForm(this);
    hitForm_ = new THitForm(this, session_);
    statsForm_ = new TStatsForm(this, session_);
    // LibCountMenu: a disabled item at the end of the menu bar, named once a library is loaded.
    libCount_ = menuBar()->addAction(QString());
    libCount_->setObjectName("LibCountMenu");
    libCount_->setEnabled(false);
    libCount_->setVisible(false);

    libHit_->setToolTip(FromCp1252(kLibHitHint));
    connect(libHit_, &QToolButton::clicked, this, &TChess::LibHitClick);

    On(Command::LibraryCreate, [this] { CreateLibraryCommand(); });
    On(Command::LibraryLoad, [this] { LoadLibraryCommand(); });
    On(
        Command::LibraryIgnore,
        [this] {
            Ignore1Click(session_, library_);
            ApplyMenuState();
            // Ignoring a library changes the hits, so an open game is redrawn to look its position
            // up again.
            if (session_.app.gameActive) Redraw();
        },
        [this] { return library_.ignored; });
    On(Command::MoveStatistics, [this] { statsForm_->Execute(); });
}

void TChess::CreateLibraryCommand() {
    LibraryCreateSteps steps;
    steps.chooseDepth = [this] { return ChooseAnalysisDepth(); };
    // Stays false if the command ends before the prepare step. The lambda holds it by reference,
    // so the steps must not be used after this method returns.
    bool cursorSet = false;
    steps.prepare = [this, &cursorSet] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        cursorSet = true;
        ApplyWindowState();
        validBox_->hide();
        lastFewBox_->hide();
        gameMemo_->clear();
        for (QLabel* label : {nextMove_, nextMove2_, idMover_, movesTitle_})
            label->clear();
        // Dropped together with hiding the button, so hits from before the build cannot be opened.
        hits_.reset();
        libHit_->hide();
    };
    steps.gauge = [this](int percent) {
        libGauge_->setValue(percent);
        libGauge_->show();
        libGauge_->raise();
        libGauge_->repaint();
    };
    const std::optional<LibraryCreateResult> result = Create1Click(session_, library_, steps);
    // Qt keeps override cursors on a stack; restoring without having set one could remove somebody
    // else's.
    if (cursorSet) QApplication::restoreOverrideCursor();
    // Comes before the early return, so the gauge also goes away when there is no result.
    libGauge_->hide();
    if (!result) return;
    for (const LibraryCreationOutcome::MemoLine& line : result->creation.memoLines)
        gameMemo_->appendPlainText(FromPathText(line.text));
    if (!result->creation.memoLines.empty()) {
        gameMemo_->show();
        gameMemo_->raise();
    }
    if (result->load) ShowLoadedLibrary(*result->load);
    platform_.ShowMessage(result->message);
    gameMemo_->hide();
    // These three calls undo the prepare step: the first restores visibility, the second refills
    // the move list and its title, and the third the cleared labels.
    ApplyWindowState();
    ShowMoveList();
    Redraw();
}

void TChess::LoadLibraryCommand() {
    loadingForm_->Begin();
    ShowLoadedLibrary(Load1Click(session_, library_));
}

void TChess::ShowLoadedLibrary(const LibraryLoadDisplay& display) {
    loadingForm_->Show(display);
    libCount_->setText(FromCp1252(display.countCaption));
    libCount_->setVisible(true);
    ApplyMenuState();
    if (session_.app.gameActive) Redraw();
}

void TChess::ShowLibraryHits() {
    // Replaced at every redraw, including by an empty result, so a click works with the latest
    // look-up.
    hits_ = RedrawLookUp(session_, library_);
    if (!hits_) return;
    libHit_->setText(FromCp1252(hits_->ButtonCaption()));
    // The grid is filled when the button is clicked: a redraw stays quick with many hits.
    libHit_->show();
}

void TChess::LibHitClick() {
    if (!hits_) return;
    hitForm_->SetHits(*hits_);
    hitForm_->exec();
    // The board takes the focus back so that moves can be typed again, but only if it can accept
    // it.
    if (board_->isVisible() && board_->isEnabled()) board_->setFocus();
}

}  // namespace qor
