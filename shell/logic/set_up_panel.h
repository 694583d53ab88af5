// The set-up panel SetUp (right of the board) with File > Create and File > Import > FEN:
// building a start position by hand or from a FEN on the clipboard, checking it with OK and
// starting a new game from it, or leaving with Abort.
//
// The window keeps one SetUpPanel, passes it to these handlers and afterwards shows what it
// and the session say: the panel's visibility, its check boxes (session.setUp), the picture
// in SelectedImage (SelectedPicture), the menus (SetUpMenusFor, on top of WindowStateFor and
// WindowCaption as after every command) and the board (ComputeBoardDisplay draws the set-up
// board while setUpMode is on). Board clicks in set-up mode come from the move entry as
// PickOutcome::SetUpSquare and go to SetUpBoardClick.
#pragma once

#include <array>
#include <string_view>

#include "core/position_codes.h"
#include "core/session.h"
#include "shell/logic/commands.h"
#include "shell/logic/game_details.h"

namespace qor {

// Captions, labels and hints of the panel.
inline constexpr std::string_view kSetUpStartLabel = "Start";
inline constexpr std::string_view kChoiceHint = "Choose active item from here";
inline constexpr std::string_view kActiveItemLabel = "Active Item";
inline constexpr std::string_view kClickBoardLabel = "Click on the main board to use this item";
inline constexpr std::string_view kNoEnPassantLabel = "(assumes no e.p. allowed)";
inline constexpr std::string_view kWhiteMoveCaption = "White to move";
inline constexpr std::string_view kWhiteMoveHint = "Checked = White first";
inline constexpr std::string_view kWhiteOOCaption = "White can O-O";
inline constexpr std::string_view kWhiteOOOCaption = "White can O-O-O";
inline constexpr std::string_view kBlackOOCaption = "Black can O-O";
inline constexpr std::string_view kBlackOOOCaption = "Black can O-O-O";
inline constexpr std::string_view kSetUpAbortCaption = "Abort";
inline constexpr std::string_view kSetUpOkCaption = "OK";
inline constexpr std::string_view kAmendLabel = "Amend if incorrect";

// Choice: 96 x 288 pixels, 2 columns (White, Black) by 6 rows (pawn, rook, knight, bishop,
// queen, king) of 48-pixel cells; SelectedImage 48 x 48.
inline constexpr int kChoiceCell = 48;
inline constexpr int kChoiceColumns = 2;
inline constexpr int kChoiceRows = 6;

// What the panel adds to the window's state.
struct SetUpPanel {
    bool visible = false;
    // The File items New, Open, Create, Export, Import PGN, Text Search, Merge, Save, Save As
    // and the recent files are disabled while set-up runs.
    bool fileItemsDisabled = false;
    // The Edit, Move and Library menus are hidden and six View items disabled.
    bool menusHidden = false;
};

// The menu items the panel touches, by their commands (OpenRecentFile: all eight entries)
// and menus.
inline constexpr std::array kSetUpDisabledFileCommands = {
    Command::NewGame,       Command::OpenGame,   Command::SetUpPosition,
    Command::ImportPgnFile, Command::TextSearch, Command::Merge,
    Command::Save,          Command::SaveAs,     Command::OpenRecentFile};
inline constexpr std::array kSetUpDisabledMenus = {MenuId::Export};
inline constexpr std::array kSetUpHiddenMenus = {MenuId::Edit, MenuId::Move, MenuId::Library};
inline constexpr std::array kSetUpDisabledViewCommands = {
    Command::AnalysisDocument,    Command::Language,
    Command::ShortAlgebraic,      Command::MovesOnly,
    Command::InternationalAsWell, Command::LastFewToggle};
// Commands of the game position or its tree that have no menu item disabled above: they too
// wait until the position is set up.
inline constexpr std::array kSetUpPositionCommands = {
    Command::PlaySelected,       Command::PlaySelectedAsVariation, Command::NextGameMove,
    Command::OpenLatestReversed, Command::OpenNextNumbered,        Command::SaveWithSignal,
    Command::StampGamePgn,       Command::StampGameCorrespondence, Command::MaterialDifference,
    Command::PrintGame,          Command::MoveStatistics,          Command::Eco};

// Whether a command may run while a position is being set up: not when the panel disables
// or hides its menu item (File > New excepted: a new game ends set-up), nor when it works
// on the game position. Menus, keys, the pop-up
// menu and the toolbar all follow it (CommandEnabled).
bool AvailableWhileSettingUp(Command command);

// What the window applies to those items now. Everything comes back once set-up mode ends,
// also when File > New or an import ends it.
struct SetUpMenus {
    bool fileItemsEnabled = true;
    bool editMoveLibraryVisible = true;
    bool viewItemsEnabled = true;
};
SetUpMenus SetUpMenusFor(const Session& session, const SetUpPanel& panel);

// The start of both commands: the offer to save a modified game (a save asked for that does
// not happen keeps the game: false, nothing else done), a new game, the empty set-up board
// with White to move and no castling box checked, no file name, set-up mode, the panel shown
// and the menus of set-up.
bool EnterSetUp(Session& session, SetUpPanel& panel);

// File > Create: EnterSetUp, then delete-last-move disabled, a game open, redraw.
bool CreateClick(Session& session, SetUpPanel& panel);

// File > Import > FEN: the first line of the clipboard read into the set-up board. Refused
// lines show "Invalid FEN : " + line, "Missing/excess pieces" or "Clipboard setting?" and
// leave the empty board in set-up mode. The position is checked and accepted by OK.
// nullopt when the game was kept (see EnterSetUp).
std::optional<FenOutcome> FEN1Click(Session& session, SetUpPanel& panel);

// The piece a cell of Choice shows, and the picture index (light square) of any piece; an
// empty ActiveItem shows the empty light square.
PieceCode ChoicePiece(int column, int row);
int SelectedPicture(const Session& session);
int ChoicePicture(int column, int row);

// A click at (x, y) in Choice: its piece becomes ActiveItem. A point outside the cells does
// nothing.
void ChoiceMouseDown(Session& session, int x, int y);

// A left click on square (file, rank) in set-up mode. An empty square takes ActiveItem,
// refused with the warning beep for a pawn on rank 1 or 8 and for a second king of a colour;
// an occupied square is emptied and its piece becomes ActiveItem. Then redraw.
void SetUpBoardClick(Session& session, int file, int rank);

// The check boxes. WhiteMove also redraws (the board shows the side to move from it).
void WhiteMoveClick(Session& session, bool checked);
enum class CastlingBox { WhiteOO, WhiteOOO, BlackOO, BlackOOO };
void CastlingBoxClick(Session& session, CastlingBox box, bool checked);

// OK. Without both kings "Needs a King", with the side not to move in check "King can be
// taken": the panel stays up in set-up mode so that the position can be amended. Accepted
// (castling boxes amended, with "NB Castling checks amended" where needed): set-up mode
// ends, a new game starts from the position, the game details of a new game with today's
// start date go through the dialog, and the game is marked modified.
SetUpVerdict SetUpOKClick(Session& session, SetUpPanel& panel, GameDetailsEditor& editor);

// Abort: set-up mode ends and a new game starts from the initial position.
void SetUpAbortClick(Session& session, SetUpPanel& panel);

}  // namespace qor
