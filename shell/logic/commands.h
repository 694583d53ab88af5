// Every command of the main window (menus, keys, pop-up menu, toolbar) as one id, with one
// table that says which commands this build provides and which need an open game. The Qt
// side maps its actions to these ids; a command that is not available is shown disabled in
// the menus and, reached by a key, sounds the warning beep and does nothing.
#pragma once

#include <string_view>

#include "core/session.h"

namespace qor {

enum class Command {
    None,
    // Playing from the move list (Enter, click on a ValidBox line).
    PlaySelected,
    PlaySelectedAsVariation,
    // Navigation and editing of the tree.
    StartOfGame,
    BackOneMove,
    NextGameMove,
    EndOfGame,
    Backtrack,
    StartOfVariation,
    MarkGameToHere,
    GameToVariation,
    KillVariation,
    DeleteLastMove,
    Merge,
    OpenLatestReversed,
    OpenNextNumbered,
    StampGamePgn,
    StampGameCorrespondence,
    // File menu.
    NewGame,
    OpenGame,
    SaveWithSignal,  // F3 and the pop-up item: the save with the red "Saving" label
    Save,
    SaveAs,
    SetUpPosition,
    ImportFromClipboard,
    ImportPgnFile,
    ImportFen,
    ImportGenius,
    ExportClipboard,
    ExportGenius,
    DirectoryToPgn,
    SaveClipboard,
    PrintGame,
    PrintSetup,
    TextSearch,
    Exit,
    OpenRecentFile,  // NFile1 .. NFile8; the entry number travels beside the id
    // Edit menu.
    GameDetails,
    MoveDetails,
    CopyBoardToClipboard,
    CorrespondenceMovesCount,  // TSetClipForm, Shift+F10
    EmailWindow,
    EmailWindowFromKey,  // F6: the same window, behind the game check
    SignatureFile,
    ShortcutTexts,
    LoadBitmaps,
    // View menu and toolbar.
    ViewWhite,
    ViewBlack,
    ViewSideToMove,
    ViewSideNotToMove,
    SwapView,
    ShortAlgebraic,
    MovesOnly,
    Win9xOrdering,
    InternationalAsWell,
    ReversedKnights,
    AnalysisDocument,
    Language,
    LastFewToggle,
    PositionOnScreen,
    MaterialDifference,
    ToggleHints,
    AutoPlay,
    // Info menu.
    Ages,
    Results,
    GamesSummary,
    MoveStatistics,
    Eco,
    Calendar,
    Homepage,
    // Library menu.
    LibraryCreate,
    LibraryLoad,
    LibraryLoadOnStartup,
    LibraryIgnore,
    // Tools menu.
    TextEditor,
    UnixToDos,
    CompressDirectory,
    BackupAll,
    Restore,
    // Help menu.
    ChessHelp,
    DeutschHilfe,
    About,
};

// Whether a command needs an open game (gameActive) before it does anything.
enum class GameNeed {
    None,
    Game,             // gameActive
    GameNotAutoPlay,  // gameActive and auto play not running (F3)
};

// Whether the session meets that need now.
bool NeedMet(const Session& session, GameNeed need);

struct CommandInfo {
    Command command;
    std::string_view name;  // the handler's or menu item's name, for logs and tests
    bool available;         // built in this version of the program
    GameNeed need;          // as reached by a key or the pop-up menu
};

// The one table: every Command except None has exactly one row.
const CommandInfo& InfoOf(Command command);
bool IsAvailable(Command command);

// A menu item, toolbar button or pop-up item for this command may be enabled now: the
// command is available and its game need is met.
bool CommandEnabled(const Session& session, Command command);

// The two states of the main window (no game / game open), for the Qt side to apply after
// start-up and after every command that may open a game. Set-up mode counts as game open.
// The only way back to no game is Abort on a set-up begun with no game open.
struct MainWindowState {
    bool gameOpen = false;
    // Menus File, Library, Tools and Help are always shown; Info too.
    bool viewMenuVisible = false;
    bool editMenuVisible = false;
    bool moveMenuVisible = false;
    bool infoMenuVisible = true;
    bool toolbarVisible = false;  // shown and enabled together
    bool boardEnabled = false;    // the board is blank while disabled
    bool labelsVisible = false;   // coordinate labels, NextMove, NextMove2, IDMover, MovesTitle
    bool moveListVisible = false;
    bool commentVisible = false;
    // Items that need a game: Save, Save As, Export Clipboard and Genius, Merge, Print Game,
    // Move statistics and ECO. Each is enabled only when also available (CommandEnabled).
    bool gameItemsEnabled = false;
    bool lastFewBoxVisible = false;  // exactly when LastFew1 is checked, with a game
    bool hintsOn = true;             // ShowHint of BoardImage and ValidBox
};
MainWindowState WindowStateFor(const Session& session);

}  // namespace qor
