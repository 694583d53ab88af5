/*
 * Ties the view commands to the session and the board, and carries a change of piece pictures
 * through. A binding has an action and, where the command shows a mark, a test that reads the
 * state back from the session, so the mark follows the data. Loading pictures takes two steps:
 * LoadBitmapsCommand lists the folders, then BoardSetChosen takes one of them, loads it and brings
 * the settings, the board and the menu into line.
 */
#include "shell/chess_window.h"

#include <QFile>
#include <QListWidget>

#include "shell/board_image.h"
#include "shell/logic/app_lifecycle.h"
#include "shell/logic/board_display.h"
#include "shell/logic/panel_dialogs.h"
#include "shell/logic/window_commands.h"
#include "shell/panel_forms.h"
#include "shell/qt_platform.h"
#include "shell/set_up_panel_widget.h"
#include "shell/text_codec.h"

namespace qor {

void TChess::BindViewCommands() {
    // The inner lambdas copy orientation because they outlive this call. Their tests all compare
    // the one viewSide field, so at most one of the four views is marked.
    const auto side = [this](Command command, ViewOrientation orientation) {
        On(
            command, [this, orientation] { SetViewSide(session_, orientation); },
            [this, orientation] { return session_.app.viewSide == orientation; });
    };
    side(Command::ViewWhite, ViewOrientation::White);
    side(Command::ViewBlack, ViewOrientation::Black);
    side(Command::ViewSideToMove, ViewOrientation::SideToMove);
    side(Command::ViewSideNotToMove, ViewOrientation::SideNotToMove);
    On(Command::SwapView, [this] { SwapView(session_); });
    On(
        Command::ShortAlgebraic, [this] { ToggleShortAlgebraic(session_); },
        [this] { return session_.settings.shortAlgebraic; });
    On(
        Command::MovesOnly, [this] { ToggleMovesOnly(session_); },
        [this] { return session_.settings.markedMovesOnly; });
    On(
        Command::Win9xOrdering, [this] { ToggleWin9xOrdering(session_); },
        [this] { return session_.settings.win9xOrdering; });
    On(
        Command::InternationalAsWell, [this] { ToggleInternational(session_); },
        [this] { return session_.app.internationalAsWell; });
    On(
        Command::ReversedKnights, [this] { ToggleReversedKnights(session_); },
        [this] { return session_.settings.reversedKnights; });
    // The mark is the reverse of the stored flag: with bitmapPieces true, a click makes it false,
    // SetVectorFace gets true and the command tests as checked.
    On(
        Command::VectorPieces,
        [this] {
            session_.settings.bitmapPieces = !session_.settings.bitmapPieces;
            board_->SetVectorFace(!session_.settings.bitmapPieces);
        },
        [this] { return !session_.settings.bitmapPieces; });
    On(Command::ToggleHints, [this] { ToggleHints(session_); });
    On(Command::Language, [this] {
        ChooseMoveLanguage();
        LanguageCommandDone(session_);
    });
    On(Command::PositionOnScreen,
       [this] { scrnPosnForm_->Execute(session_, [this] { ApplyScreenPosition(); }); });
    On(Command::LoadBitmaps, [this] { LoadBitmapsCommand(); });
}

void TChess::ChooseMoveLanguage() {
    lingoSelect_->Execute(session_);
}

void TChess::LoadBitmapsCommand() {
    // Without the clear, a second call would list the folders twice.
    directoryList_->clear();
    for (const std::string& folder :
         BoardSetFolders(std::filesystem::path(session_.app.startDirectory.Str())))
        directoryList_->addItem(FromPathText(folder));
    directoryList_->show();
    directoryList_->raise();
    directoryList_->setFocus();
}

void TChess::BoardSetChosen(const QString& folder) {
    const std::string name = QFile::encodeName(folder).toStdString();
    if (const auto failed = pictures_.Load(BoardSetPath(session_.app, name)))
        EndAfterPictureFailure(*failed);
    setUp_->DrawChoice();
    directoryList_->hide();
    // A board set chosen is a board set to be seen: its pictures take the pieces' place.
    session_.settings.bitmapPieces = true;
    board_->SetVectorFace(false);
    // This change does not come through the VectorPieces command, so its mark is taken off by
    // hand.
    ActionOf(Command::VectorPieces)->setChecked(false);
    Redraw();
    // The new set is in use whatever the answer; Yes also makes it the default.
    if (platform_.Confirm(kMakeBitmapsDefaultQuestion, Buttons::YesNo) == Answer::Yes)
        MakeBoardSetDefault(session_.app, name);
}

}  // namespace qor
