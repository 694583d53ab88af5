/*
 * Lets the user build a start position on a separate set-up board and begin a game from it.
 * EnterSetUp saves or drops the old game, prepares the empty board and raises the panel's flags;
 * the click handlers then edit session.setUp alone, leaving the game position untouched.
 * SetUpOKClick checks the result and turns it into a new game, and SetUpAbortClick discards it.
 * Both leave through LeaveSetUpPanel before calling NewGame, so set-up mode is already off when
 * the new game starts.
 */
#include "shell/logic/set_up_panel.h"

#include <algorithm>

#include "core/refresh.h"
#include "game/game_tree.h"
#include "shell/logic/board_display.h"
#include "shell/logic/date_texts.h"
#include "storage/file_commands.h"

namespace qor {

namespace {

void LeaveSetUpPanel(Session& session, SetUpPanel& panel) {
    panel.visible = false;
    panel.fileItemsDisabled = false;
    panel.menusHidden = false;
    session.app.setUpMode = false;
}

}  // namespace

bool AvailableWhileSettingUp(Command command) {
    // Generic because the lists differ in length and hold either menus or commands.
    const auto holds = [](const auto& list, auto value) {
        return std::find(list.begin(), list.end(), value) != list.end();
    };
    // A new game ends set-up, as the imports do: F4 stays live while File > New is disabled.
    if (command == Command::NewGame) return true;
    const MenuId menu = InfoOf(command).menu;
    return !holds(kSetUpHiddenMenus, menu) && !holds(kSetUpDisabledMenus, menu) &&
           !holds(kSetUpDisabledFileCommands, command) &&
           !holds(kSetUpDisabledViewCommands, command) && !holds(kSetUpPositionCommands, command);
}

SetUpMenus SetUpMenusFor(const Session& session, const SetUpPanel& panel) {
    SetUpMenus menus;
    // The mode is tested before the panel's flags, so flags still raised after File > New or an
    // import has ended set-up no longer disable anything.
    if (!session.app.setUpMode) return menus;
    menus.fileItemsEnabled = !panel.fileItemsDisabled;
    menus.editMoveLibraryVisible = !panel.menusHidden;
    menus.viewItemsEnabled = !panel.menusHidden;
    return menus;
}

bool EnterSetUp(Session& session, SetUpPanel& panel) {
    if (!OfferToSaveGame(session)) return false;
    // Cleared before NewGame, as in SetUpAbortClick, so that an earlier set-up start does not
    // carry over into this game.
    session.tree.SetUpStart = false;
    NewGame(session, false);
    // CastlingState 0, White to move, no castling box, no file name, no last move, set-up
    // mode with SetUpStart, the empty board, no active item and no king placed.
    PrepareSetUpState(session);
    panel.visible = true;
    panel.fileItemsDisabled = true;
    panel.menusHidden = true;
    session.view->SetCaption(WindowCaption(session));
    return true;
}

bool CreateClick(Session& session, SetUpPanel& panel) {
    if (!EnterSetUp(session, panel)) return false;
    session.view->SetDeleteLastMoveEnabled(false);
    session.setUp.whiteKingPlaced = false;
    session.setUp.blackKingPlaced = false;
    session.app.gameActive = true;
    session.view->Redraw();
    return true;
}

std::optional<FenOutcome> FEN1Click(Session& session, SetUpPanel& panel) {
    if (!EnterSetUp(session, panel)) return std::nullopt;
    return ImportFenFromClipboard(session);
}

// Relies on the piece codes running from 1 to 6 for White and 7 to 12 for Black in the order of
// the rows. Column 0, row 0 gives 1, the white pawn; column 1, row 5 gives 5 + 1 + 6 = 12, the
// black king. The range is not checked here, so callers must pass a cell that exists.
PieceCode ChoicePiece(int column, int row) {
    return static_cast<PieceCode>(row + 1 + (column == 1 ? 6 : 0));
}

int ChoicePicture(int column, int row) {
    return PictureIndex(ChoicePiece(column, row), false);
}

int SelectedPicture(const Session& session) {
    return PictureIndex(session.setUp.activeItem, false);
}

void ChoiceMouseDown(Session& session, int x, int y) {
    // Negative points must go before the division, which rounds toward zero: x = -10 would give
    // column 0 and pick a piece. A click at (60, 150) gives column 1, row 3, the black bishop.
    if (x < 0 || y < 0) return;
    const int column = x / kChoiceCell;
    const int row = y / kChoiceCell;
    if (column >= kChoiceColumns || row >= kChoiceRows) return;
    session.setUp.activeItem = ChoicePiece(column, row);
}

void SetUpBoardClick(Session& session, int file, int rank) {
    if (file < 1 || file > 8 || rank < 1 || rank > 8) return;
    SetUpState& setUp = session.setUp;
    const PieceCode here = setUp.board.At(file, rank);
    // With no active item, a click on an empty square just writes Empty again and redraws.
    if (here == piece::Empty) {
        const PieceCode item = setUp.activeItem;
        const bool pawnOnEdge =
            (item == piece::WhitePawn || item == piece::BlackPawn) && (rank == 1 || rank == 8);
        const bool secondKing = (item == piece::WhiteKing && setUp.whiteKingPlaced) ||
                                (item == piece::BlackKing && setUp.blackKingPlaced);
        // A refused piece leaves the board and the active item as they were, so the next click can
        // try another square.
        if (pawnOnEdge || secondKing) {
            session.platform.Sound(Beep::Warning);
            return;
        }
        setUp.board.Put(file, rank, item);
        if (item == piece::WhiteKing) setUp.whiteKingPlaced = true;
        if (item == piece::BlackKing) setUp.blackKingPlaced = true;
    } else {
        // The king flags must follow the board: without this a king that was lifted would count as
        // a second one and could not be put down again.
        if (here == piece::WhiteKing) setUp.whiteKingPlaced = false;
        if (here == piece::BlackKing) setUp.blackKingPlaced = false;
        setUp.board.Put(file, rank, piece::Empty);
        // The lifted piece becomes the active item, so one click on a piece and another on an
        // empty square move it.
        setUp.activeItem = here;
    }
    session.view->Redraw();
}

void WhiteMoveClick(Session& session, bool checked) {
    session.setUp.whiteMove = checked;
    session.view->Redraw();
}

void CastlingBoxClick(Session& session, CastlingBox box, bool checked) {
    SetUpState& setUp = session.setUp;
    switch (box) {
        case CastlingBox::WhiteOO:
            setUp.whiteOO = checked;
            break;
        case CastlingBox::WhiteOOO:
            setUp.whiteOOO = checked;
            break;
        case CastlingBox::BlackOO:
            setUp.blackOO = checked;
            break;
        case CastlingBox::BlackOOO:
            setUp.blackOOO = checked;
            break;
    }
}

SetUpVerdict SetUpOKClick(Session& session, SetUpPanel& panel, GameDetailsEditor& editor) {
    AppState& app = session.app;
    const SetUpCheck check = CheckSetUp(session);
    // A refused position stays on the panel to be amended: hiding it would leave set-up mode
    // with no piece chooser and the Edit and Move menus gone.
    if (check.verdict != SetUpVerdict::Accepted) return check.verdict;

    LeaveSetUpPanel(session, panel);
    // The start flag and the castling state, as amended by CheckSetUp, must be in place before
    // NewGame builds the game from them.
    session.tree.SetUpStart = true;
    session.position.CastlingState = check.castlingState;
    NewGame(session, /*redraw=*/true);
    RebuildLegalMoves(session);

    app.gameActive = true;
    app.gameFileName = "";
    app.daysPresent = false;
    session.view->SetCaption(WindowCaption(session));
    ResetHeaderForNewGame(session);
    // The date and the library exclusion follow the header reset, so that the reset cannot undo
    // them, and precede the dialog, which then starts from them.
    session.header.StartDate = SystemShortDate(session.platform.Today());
    session.header.ExcludedFromLibrary = 1;
    RunGameDetails(session, editor);

    // Set after the new game and the dialog, so nothing they do to the flag can leave this unsaved
    // game looking unmodified.
    app.modified = true;
    session.view->Redraw();
    RebuildLegalMoves(session);
    return SetUpVerdict::Accepted;
}

// Asks no save question: EnterSetUp already asked it about the previous game, and the position on
// the panel is meant to be thrown away.
void SetUpAbortClick(Session& session, SetUpPanel& panel) {
    LeaveSetUpPanel(session, panel);
    session.tree.SetUpStart = false;
    NewGame(session, false);
    RebuildLegalMoves(session);
    session.view->SetCaption(WindowCaption(session));
    session.view->Redraw();
}

}  // namespace qor
