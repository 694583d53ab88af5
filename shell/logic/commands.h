// Every command of the main window (menus, keys, pop-up menu, toolbar) as one id, with one
// table that says which commands this build provides, which need an open game, and where
// and how each stands in the main menu. The window builds its menus from that table and runs
// each command through the one handler it binds to the id; a command that is not available
// is shown disabled in the menus and, reached by a key, sounds the warning beep and does
// nothing. How to add a command: see the table in commands.cpp.
#pragma once

#include <span>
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
    BackupFiles,  // BAKfiles1: hidden, only the settings file changes it
    FreeMemory,   // hidden for the whole run, does nothing
    OtherTasks,   // hidden for the whole run, does nothing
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
    VectorPieces,
    AnalysisDocument,
    Language,
    LastFewToggle,
    GameScore,    // the score pane beside the board
    OpeningTree,  // the reference collections' moves in the board's position, beside it
    PositionOnScreen,
    MaterialDifference,
    ToggleHints,
    AutoPlay,
    // Info menu.
    Ages,
    AwaitingMyMove,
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
    ReferenceCollections,
    // Tools menu.
    TextEditor,
    UnixToDos,
    CompressDirectory,
    BackupAll,
    Restore,
    EngineAnalysis,
    ServerAccounts,  // correspondence servers (Xfcc)
    FetchMyGames,
    SendMove,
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

// The menus of the main window. Import and Export are submenus of File; a submenu stands
// in its parent where its first item would stand.
enum class MenuId { None, File, Import, Export, Edit, Move, View, Info, Library, Tools, Help };

struct MenuInfo {
    MenuId menu;
    std::string_view name;  // File1, Import3, ...
    std::string_view caption;
    MenuId parent;  // None for the menus of the menu bar
};
// Every menu, in the order of the menu bar.
std::span<const MenuInfo> Menus();
const MenuInfo& MenuInfoOf(MenuId menu);

// How a command's menu item looks; the flags combine.
enum ItemFlags : unsigned {
    kPlainItem = 0,
    kCheckItem = 1,    // carries a check mark
    kRadioItem = 2,    // one of the exclusive check items of its menu (the orientations)
    kRuleAbove = 4,    // a separator line stands above the item
    kHiddenItem = 8,   // present but never shown
    kRecentList = 16,  // the eight recent-file items NFile1 .. NFile8 below the separator N12
};

struct CommandInfo {
    Command command;
    // The name of its menu item, "NFile" for the recent files NFile1 .. NFile8; a command
    // without a menu item is named after itself. For the window, logs and tests.
    std::string_view name;
    bool available;              // built in this version of the program
    GameNeed need;               // as reached by a key or the pop-up menu
    MenuId menu = MenuId::None;  // None: the command has no item in the main menu
    std::string_view caption;    // of the menu item, Windows-1252
    unsigned flags = kPlainItem;
};

// The one table: every Command except None has exactly one row, and the rows that have a
// menu item stand in the order of their items within each menu.
std::span<const CommandInfo> AllCommands();
const CommandInfo& InfoOf(Command command);
bool IsAvailable(Command command);

// A menu item, toolbar button or pop-up item for this command may be enabled now: the
// command is available, its game need is met, and no position is being set up unless the
// command may run meanwhile (AvailableWhileSettingUp).
bool CommandEnabled(const Session& session, Command command);

// Whether the board takes the keyboard after the command: every command that opens,
// creates or moves about in a game, so that the next move can be typed at once. The comment
// box takes the keys only when the user clicks or tabs into it.
bool BoardTakesKeysAfter(Command command);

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
    // With no game open the window is otherwise an empty grey area: a line says how to begin.
    bool startHintVisible = true;
};
inline constexpr std::string_view kStartHint =
    "To begin, choose File > New (F4) for a new game or File > Open (F2) for a game file, "
    "or start QOR Chess with a game file on the command line.";
MainWindowState WindowStateFor(const Session& session);

}  // namespace qor
