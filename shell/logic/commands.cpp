/*
 * Holds the main window's menus and commands as constant tables and answers questions about them.
 * Each command has one row, found through an index that is built and checked at compile time.
 * CommandEnabled combines that row with the session's state to say whether a command may run now,
 * while WindowStateFor derives from the same session which parts of the window show. Nothing here
 * runs a command or changes the session, so callers have to ask again after the session has
 * changed.
 */
#include "shell/logic/commands.h"

#include <array>

#include "core/fatal_error.h"
#include "shell/logic/set_up_panel.h"

namespace qor {

namespace {

// Short names for the two common needs, so that a table row stays readable. The third need,
// GameNotAutoPlay, is written out in full in the one row that uses it, SaveWithSignal.
constexpr GameNeed kNone = GameNeed::None;
constexpr GameNeed kGame = GameNeed::Game;

constexpr MenuId kFile = MenuId::File;
constexpr MenuId kImport = MenuId::Import;
constexpr MenuId kExport = MenuId::Export;
constexpr MenuId kEdit = MenuId::Edit;
constexpr MenuId kMove = MenuId::Move;
constexpr MenuId kView = MenuId::View;
constexpr MenuId kInfo = MenuId::Info;
constexpr MenuId kLibrary = MenuId::Library;
constexpr MenuId kTools = MenuId::Tools;
constexpr MenuId kHelp = MenuId::Help;
// Has two uses: as the parent in a MenuInfo row it marks a top-level menu, and as the menu in a
// CommandInfo row it marks a command without a menu item.
constexpr MenuId kNoMenu = MenuId::None;

// Each row gives the id, the name, the caption and the parent menu. Import and Export name File as
// their parent and so are submenus of it; the others stand at the top level. The ampersand in a
// caption precedes the letter that serves as its access key. The array's size is deduced from the
// rows, so adding one needs no count to be changed.
constexpr std::array kMenus = {
    MenuInfo{kFile, "File1", "&File", kNoMenu},
    MenuInfo{kImport, "Import3", "&Import", kFile},
    MenuInfo{kExport, "Export1", "&Export", kFile},
    MenuInfo{kEdit, "Edit1", "&Edit", kNoMenu},
    MenuInfo{kMove, "Move1", "&Move", kNoMenu},
    MenuInfo{kView, "View1", "&View", kNoMenu},
    MenuInfo{kInfo, "Info1", "&Info", kNoMenu},
    MenuInfo{kLibrary, "Library1", "&Library", kNoMenu},
    MenuInfo{kTools, "Tools1", "&Tools", kNoMenu},
    MenuInfo{kHelp, "Help1", "&Help", kNoMenu},
};

// Adding a command to the main window:
//   1. its id in Command (commands.h);
//   2. one row here: {id, name, available, game need, menu, caption, flags}, placed among
//      the rows of its menu where its item is to stand (menu kNoMenu and no caption for a
//      command reached only by a key, a button or the pop-up menu);
//   3. one handler in the window: On(Command::..., ...) in the Bind...Commands function of
//      its concern (shell/chess_window_*_commands.cpp).
// A key for it goes into key_map.cpp, a pop-up item into menus.cpp, a toolbar button there
// too. Availability says what this build provides; the commands of windows still to come
// stay false until they land, so their menu items are disabled and their keys only beep.
constexpr std::array kCommands = {
    // File menu.
    CommandInfo{Command::NewGame, "New1", true, kNone, kFile, "&New    F4"},
    CommandInfo{Command::OpenGame, "Open", true, kNone, kFile, "&Open    F2"},
    CommandInfo{Command::SetUpPosition, "Create", true, kNone, kFile, "&Create"},
    CommandInfo{Command::ImportFromClipboard, "ImportfromClipboard1", true, kNone, kImport,
                "&Clipboard"},
    CommandInfo{Command::ImportPgnFile, "ImportfromPGNfile", true, kNone, kImport, "&PGN file(s)"},
    CommandInfo{Command::ImportFen, "FEN1", true, kNone, kImport, "&FEN"},
    CommandInfo{Command::ImportGenius, "ImportfromGenius1", true, kNone, kImport,
                "&Genius (version1-4)"},
    CommandInfo{Command::ExportClipboard, "Clipboard1", true, kGame, kExport, "&Clipboard"},
    CommandInfo{Command::ExportGenius, "ExportToGenius", true, kGame, kExport, "&Genius"},
    CommandInfo{Command::DirectoryToPgn, "DirectorytoPGN1", true, kNone, kExport,
                "&Directory to PGN"},
    CommandInfo{Command::Merge, "Merge", true, kGame, kFile, "&Merge"},
    CommandInfo{Command::Save, "Save", true, kGame, kFile, "&Save", kRuleAbove},
    CommandInfo{Command::SaveAs, "SaveAs", true, kGame, kFile, "Save &As"},
    CommandInfo{Command::SaveClipboard, "SaveClipboard", true, kNone, kFile, "Save Clip&board"},
    CommandInfo{Command::PrintGame, "NewPrint1", true, kGame, kFile, "&Print Game", kRuleAbove},
    CommandInfo{Command::PrintSetup, "PrintSetup1", true, kNone, kFile, "Print Set&up"},
    CommandInfo{Command::BackupFiles, "BAKfiles1", true, kNone, kFile, "BA&K backup files",
                kCheckItem | kHiddenItem},
    CommandInfo{Command::TextSearch, "TextSearch1", true, kNone, kFile, "&Text Search"},
    CommandInfo{Command::FreeMemory, "Freememory1", true, kNone, kFile, "&Free memory",
                kHiddenItem},
    CommandInfo{Command::OtherTasks, "Running", true, kNone, kFile, "&Other Tasks", kHiddenItem},
    CommandInfo{Command::OpenRecentFile, "NFile", true, kNone, kFile, "", kRecentList},
    CommandInfo{Command::Exit, "Exit1", true, kNone, kFile, "E&xit", kRuleAbove},
    // Edit menu.
    CommandInfo{Command::MarkGameToHere, "Gamemove", true, kGame, kEdit, "&Mark as game to here"},
    CommandInfo{Command::KillVariation, "KillVariation1", true, kGame, kEdit, "&Kill Variation"},
    CommandInfo{Command::GameToVariation, "Gametovariation1", true, kGame, kEdit,
                "&Game to variation"},
    CommandInfo{Command::DeleteLastMove, "Deletelastmove1", true, kGame, kEdit,
                "Delete &last move   Shift/F9"},
    CommandInfo{Command::GameDetails, "DetailsOfGame", true, kGame, kEdit, "Game &details     F11",
                kRuleAbove},
    CommandInfo{Command::MoveDetails, "DetailsOfMove", true, kGame, kEdit, "Mo&ve details     F12"},
    CommandInfo{Command::CopyBoardToClipboard, "CopyBoardtoClipboard1", true, kGame, kEdit,
                "Copy to Clip&board", kRuleAbove},
    CommandInfo{Command::CorrespondenceMovesCount, "SetClipboardMoves1", true, kNone, kEdit,
                "&Set # Clipboard moves   Shift/F10"},
    CommandInfo{Command::EmailWindow, "EmailWindow1", true, kNone, kEdit, "&Email Window    F6"},
    CommandInfo{Command::LoadBitmaps, "Loadbitmaps", true, kNone, kEdit, "&Load bitmaps",
                kRuleAbove},
    // Move menu.
    CommandInfo{Command::BackOneMove, "Back1move1", true, kGame, kMove, "Back &1 move"},
    CommandInfo{Command::Backtrack, "Backtrack1", true, kGame, kMove, "&Backtrack"},
    CommandInfo{Command::StartOfVariation, "Startofvariation", true, kGame, kMove,
                "Start of &variation"},
    CommandInfo{Command::EndOfGame, "EndOfGame", true, kGame, kMove, "&End of game"},
    CommandInfo{Command::StartOfGame, "Startofgame1", true, kGame, kMove, "&Start of game"},
    CommandInfo{Command::AutoPlay, "AutoPlayMenu", true, kGame, kMove, "&Auto play", kRuleAbove},
    // View menu.
    CommandInfo{Command::ViewWhite, "White1", true, kGame, kView, "&White", kRadioItem},
    CommandInfo{Command::ViewBlack, "Black1", true, kGame, kView, "&Black", kRadioItem},
    CommandInfo{Command::ViewSideToMove, "SidetoMove1", true, kGame, kView, "Side to &Move",
                kRadioItem},
    CommandInfo{Command::ViewSideNotToMove, "SideNottoMove1", true, kGame, kView,
                "Side &Not to Move", kRadioItem},
    CommandInfo{Command::ShortAlgebraic, "ShortAlgebraic", true, kNone, kView, "&Short Algebraic ",
                kCheckItem | kRuleAbove},
    CommandInfo{Command::MovesOnly, "MovesOnly1", true, kNone, kView, "&* && ? Moves Only",
                kCheckItem},
    CommandInfo{Command::Win9xOrdering, "Win95ordering1", true, kNone, kView, "Win &9x ordering",
                kCheckItem},
    CommandInfo{Command::InternationalAsWell, "Internationalaswell", true, kNone, kView,
                "&International (as well)", kCheckItem},
    CommandInfo{Command::ReversedKnights, "ReversedKnights", true, kNone, kView,
                "&Reversed Knights", kCheckItem},
    CommandInfo{Command::VectorPieces, "VectorPieces", true, kNone, kView, "&Vector Pieces",
                kCheckItem},
    CommandInfo{Command::AnalysisDocument, "CreateDoc", true, kGame, kView, "&Analysis",
                kRuleAbove},
    CommandInfo{Command::Language, "Language1", true, kNone, kView, "&Language"},
    CommandInfo{Command::LastFewToggle, "LastFew1", true, kGame, kView, "Last &Few Moves  F7",
                kCheckItem},
    CommandInfo{Command::GameScore, "GameScore1", true, kNone, kView, "&Game score", kCheckItem},
    CommandInfo{Command::OpeningTree, "OpeningTree1", true, kNone, kView, "&Opening tree",
                kCheckItem},
    CommandInfo{Command::PositionOnScreen, "PositiononScreen1", true, kNone, kView,
                "&Position on Screen"},
    // Info menu.
    CommandInfo{Command::Ages, "Ages1", true, kNone, kInfo, "&Ages"},
    CommandInfo{Command::AwaitingMyMove, "Awaitingmymove1", true, kNone, kInfo,
                "A&waiting my move"},
    CommandInfo{Command::Results, "Results1", true, kNone, kInfo, "&Results"},
    CommandInfo{Command::GamesSummary, "Gamessummary1", true, kNone, kInfo, "&Games summary"},
    CommandInfo{Command::MoveStatistics, "Movestatistics1", true, kGame, kInfo, "Move &statistics",
                kRuleAbove},
    CommandInfo{Command::Eco, "ECO1", true, kGame, kInfo, "&ECO"},
    CommandInfo{Command::Calendar, "Calendar2", true, kNone, kInfo, "&Calendar",
                kCheckItem | kRuleAbove},
    CommandInfo{Command::Homepage, "Homepage1", true, kNone, kInfo, "&Homepage"},
    // Library menu.
    CommandInfo{Command::LibraryCreate, "Create1", true, kNone, kLibrary, "&Create"},
    CommandInfo{Command::LibraryLoad, "Load1", true, kNone, kLibrary, "&Load"},
    CommandInfo{Command::LibraryLoadOnStartup, "LoadonStartup1", true, kNone, kLibrary,
                "Load on &Startup", kCheckItem},
    CommandInfo{Command::LibraryIgnore, "Ignore1", true, kNone, kLibrary, "&Ignore", kCheckItem},
    CommandInfo{Command::ReferenceCollections, "ReferenceCollections1", true, kNone, kLibrary,
                "&Reference collections", kRuleAbove},
    // Tools menu.
    CommandInfo{Command::TextEditor, "Texteditor1", true, kNone, kTools, "&Text editor"},
    CommandInfo{Command::UnixToDos, "UnixtoDOSformat1", true, kNone, kTools, "&Unix to DOS format"},
    CommandInfo{Command::CompressDirectory, "CompressDirectory", true, kNone, kTools,
                "&Compress Directory"},
    CommandInfo{Command::BackupAll, "BackupAll", true, kNone, kTools, "&Backup"},
    CommandInfo{Command::Restore, "Restore1", true, kNone, kTools, "&Restore"},
    CommandInfo{Command::EngineAnalysis, "Engineanalysis1", true, kGame, kTools, "&Engine analysis",
                kRuleAbove},
    CommandInfo{Command::ServerAccounts, "ServerAccounts1", true, kNone, kTools, "Server &accounts",
                kRuleAbove},
    CommandInfo{Command::FetchMyGames, "FetchMyGames1", true, kNone, kTools, "&Fetch my games"},
    CommandInfo{Command::SendMove, "SendMove1", true, kGame, kTools, "&Send move"},
    // Help menu.
    CommandInfo{Command::ChessHelp, "ChessHelp", true, kNone, kHelp, "&Chess Help    F1"},
    CommandInfo{Command::DeutschHilfe, "DeutschHilfe1", true, kNone, kHelp, "&Deutsch Hilfe"},
    CommandInfo{Command::About, "About1", true, kNone, kHelp, "&About"},
    // Reached by keys, the pop-up menu, the toolbar or a control of the window only; named
    // after the command, as their controls have names of their own.
    CommandInfo{Command::PlaySelected, "PlaySelected", true, kNone, kNoMenu, ""},
    CommandInfo{Command::PlaySelectedAsVariation, "PlaySelectedAsVariation", true, kNone, kNoMenu,
                ""},
    CommandInfo{Command::NextGameMove, "NextGameMove", true, kGame, kNoMenu, ""},
    CommandInfo{Command::OpenLatestReversed, "OpenLatestReversed", true, kNone, kNoMenu, ""},
    CommandInfo{Command::OpenNextNumbered, "OpenNextNumbered", true, kNone, kNoMenu, ""},
    CommandInfo{Command::StampGamePgn, "StampGamePgn", true, kGame, kNoMenu, ""},
    CommandInfo{Command::StampGameCorrespondence, "StampGameCorrespondence", true, kGame, kNoMenu,
                ""},
    CommandInfo{Command::SaveWithSignal, "SaveWithSignal", true, GameNeed::GameNotAutoPlay, kNoMenu,
                ""},
    CommandInfo{Command::EmailWindowFromKey, "EmailWindowFromKey", true, kGame, kNoMenu, ""},
    CommandInfo{Command::SignatureFile, "SignatureFile", true, kNone, kNoMenu, ""},
    CommandInfo{Command::ShortcutTexts, "ShortcutTexts", true, kGame, kNoMenu, ""},
    CommandInfo{Command::SwapView, "SwapView", true, kGame, kNoMenu, ""},
    CommandInfo{Command::MaterialDifference, "MaterialDifference", true, kGame, kNoMenu, ""},
    CommandInfo{Command::ToggleHints, "ToggleHints", true, kNone, kNoMenu, ""},
};

// The enumerators run from 1 to the number of rows and each has one row: then a command
// finds its row through this index.
constexpr std::array<std::size_t, kCommands.size() + 1> IndexByCommand() {
    // One slot more than there are rows, because command values start at 1 and index the array
    // directly; slot 0 stays unused. The braces set every slot to 0, which the duplicate test
    // below relies on.
    std::array<std::size_t, kCommands.size() + 1> index{};
    for (std::size_t i = 0; i < kCommands.size(); ++i) {
        const auto value = static_cast<std::size_t>(kCommands[i].command);
        // The range tests must stand before index[value], or a bad value would read outside the
        // array. A slot that is no longer 0 means a second row for the same command. No separate
        // search for a missing row is needed: N different values that all lie in 1..N fill every
        // slot. Since the result initialises a constexpr variable, reaching the throw stops the
        // build instead of raising anything at run time.
        if (value == 0 || value > kCommands.size() || index[value] != 0)
            throw "every command has exactly one row";
        // Stores the row number plus one, so that 0 can mean a free slot. The NewGame row is at i
        // = 0 and is stored as 1; InfoOf subtracts the one again and reaches kCommands[0].
        index[value] = i + 1;
    }
    return index;
}
// It is constexpr so that the check in IndexByCommand runs in every build. A plain const variable
// would not require evaluation at compile time, and a wrong table could then surface only when the
// program starts.
constexpr auto kRowOfCommand = IndexByCommand();

}  // namespace

// The span refers to a table that lives as long as the program, so callers may keep it. The rows
// come in the order written above.
std::span<const MenuInfo> Menus() {
    return kMenus;
}

// A linear search is enough for so short a table. MenuId::None has no row and ends in the
// FatalError, so a caller walking up through parents must stop at None before asking here.
const MenuInfo& MenuInfoOf(MenuId menu) {
    for (const MenuInfo& info : kMenus) {
        if (info.menu == menu) return info;
    }
    throw FatalError("Unknown menu");
}

// Includes the commands without a menu item, whose menu is None and whose caption is empty; code
// that builds menus from this list has to pass over them.
std::span<const CommandInfo> AllCommands() {
    return kCommands;
}

const CommandInfo& InfoOf(Command command) {
    const auto value = static_cast<std::size_t>(command);
    // The index has one element more than the table, so the valid values are 1 up to size() - 1.
    // Zero is tested separately because its slot holds 0, and subtracting one from that would wrap
    // round to a huge row number.
    if (value == 0 || value >= kRowOfCommand.size()) throw FatalError("Unknown command");
    return kCommands[kRowOfCommand[value] - 1];
}

bool IsAvailable(Command command) {
    // The test for None must come first: None has no row, so InfoOf would throw for it, whereas
    // here the answer is simply false.
    return command != Command::None && InfoOf(command).available;
}

// Looks at gameActive alone and knows nothing of set-up mode, which CommandEnabled tests
// separately. The switch has no default, so a compiler can warn when a new need is added without a
// case; the final return refuses a value outside the enumeration.
bool NeedMet(const Session& session, GameNeed need) {
    switch (need) {
        case GameNeed::None:
            return true;
        case GameNeed::Game:
            return session.app.gameActive;
        case GameNeed::GameNotAutoPlay:
            return session.app.gameActive && !session.app.autoplayRunning;
    }
    return false;
}

// Three conditions must hold together: the build provides the command, its need is met, and set-up
// mode is off or allows the command. With no game open, for example, ExportGenius is available but
// needs a game, so the answer is false, while NewGame has no need and passes.
bool CommandEnabled(const Session& session, Command command) {
    // Save Clipboard waits for a text copy.
    if (command == Command::SaveClipboard && !session.app.saveClipboardEnabled) return false;
    // The order matters for None: IsAvailable returns false first, and InfoOf, which would throw,
    // is not reached.
    return IsAvailable(command) && NeedMet(session, InfoOf(command).need) &&
           (!session.app.setUpMode || AvailableWhileSettingUp(command));
}

MainWindowState WindowStateFor(const Session& session) {
    MainWindowState state;
    // Set-up mode shows the board and toolbar even before a game is open: a FEN import
    // that fails from the no-game state stays on the panel, with its board to edit.
    const bool game = session.app.gameActive || session.app.setUpMode;
    state.gameOpen = game;
    state.viewMenuVisible = game;
    state.editMenuVisible = game;
    state.moveMenuVisible = game;
    // Shown without a game too, because several Info commands, such as Ages and Results, have no
    // game need.
    state.infoMenuVisible = true;
    state.toolbarVisible = game;
    state.boardEnabled = game;
    state.labelsVisible = game;
    // Auto play hides the move list only; the board, the labels and the comment stay visible while
    // it runs.
    state.moveListVisible = game && !session.app.autoplayRunning;
    state.commentVisible = game;
    state.gameItemsEnabled = game;
    // The setting alone is not enough: without a game or set-up mode the box stays hidden, and the
    // setting keeps its value for the next game.
    state.lastFewBoxVisible = game && session.settings.lastFewMoves;
    // The setting is stored the other way round, as hints off, hence the negation. It does not
    // depend on a game being open.
    state.hintsOn = !session.settings.hintsOff;
    // The exact opposite of the board's visibility, so the hint and the board never show together;
    // entering set-up mode removes the hint even when no game is open.
    state.startHintVisible = !game;
    return state;
}

// Decides by the command alone, without the session, so the answer is the same whether the command
// changed anything or was cancelled. It lists commands that play or step through moves, edit the
// line or bring in another game, and some that open a window, such as GameDetails and Ages.
bool BoardTakesKeysAfter(Command command) {
    switch (command) {
        case Command::PlaySelected:
        case Command::PlaySelectedAsVariation:
        case Command::StartOfGame:
        case Command::BackOneMove:
        case Command::NextGameMove:
        case Command::EndOfGame:
        case Command::Backtrack:
        case Command::StartOfVariation:
        case Command::MarkGameToHere:
        case Command::GameToVariation:
        case Command::KillVariation:
        case Command::DeleteLastMove:
        case Command::Merge:
        case Command::OpenLatestReversed:
        case Command::OpenNextNumbered:
        case Command::NewGame:
        case Command::OpenGame:
        case Command::ImportFromClipboard:
        case Command::ImportPgnFile:
        case Command::ImportFen:
        case Command::ImportGenius:
        case Command::OpenRecentFile:
        case Command::GameDetails:
        case Command::AwaitingMyMove:
        case Command::TextSearch:
        case Command::Ages:
        case Command::FetchMyGames:
            return true;
        // Commands not named above answer false, among them saving, the view options and AutoPlay.
        // A newly added command also lands here without any warning from the compiler, so whoever
        // adds one has to decide whether it belongs in the list.
        default:
            return false;
    }
}

}  // namespace qor
