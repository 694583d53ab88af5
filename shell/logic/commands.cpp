#include "shell/logic/commands.h"

#include <array>

#include "core/fatal_error.h"

namespace qor {

namespace {

constexpr GameNeed kNone = GameNeed::None;
constexpr GameNeed kGame = GameNeed::Game;

// Availability says what this build provides; the commands of windows still to come stay
// false until they land, so their menu items are disabled and their keys only beep.
constexpr std::array kCommands = {
    CommandInfo{Command::PlaySelected, "PlaySelected", true, kNone},
    CommandInfo{Command::PlaySelectedAsVariation, "PlaySelectedAsVariation", true, kNone},
    CommandInfo{Command::StartOfGame, "Startofgame1", true, kGame},
    CommandInfo{Command::BackOneMove, "Back1move1", true, kGame},
    CommandInfo{Command::NextGameMove, "NextGame", true, kGame},
    CommandInfo{Command::EndOfGame, "EndOfGame", true, kGame},
    CommandInfo{Command::Backtrack, "Backtrack1", true, kGame},
    CommandInfo{Command::StartOfVariation, "Startofvariation", true, kGame},
    CommandInfo{Command::MarkGameToHere, "Gamemove", true, kGame},
    CommandInfo{Command::GameToVariation, "Gametovariation1", true, kGame},
    CommandInfo{Command::KillVariation, "KillVariation1", true, kGame},
    CommandInfo{Command::DeleteLastMove, "Deletelastmove1", true, kGame},
    CommandInfo{Command::Merge, "Merge", true, kGame},
    CommandInfo{Command::OpenLatestReversed, "F2CtrlOpenlatestreverseview1", true, kNone},
    CommandInfo{Command::OpenNextNumbered, "F1ShiftOpenfilewithnumberincremented1", true, kNone},
    CommandInfo{Command::StampGamePgn, "F8PGN", false, kGame},
    CommandInfo{Command::StampGameCorrespondence, "F10Gamemovecrudesetting1", false, kGame},
    CommandInfo{Command::NewGame, "New1", true, kNone},
    CommandInfo{Command::OpenGame, "Open", true, kNone},
    CommandInfo{Command::SaveWithSignal, "F3SaveGame1", true, GameNeed::GameNotAutoPlay},
    CommandInfo{Command::Save, "Save", true, kGame},
    CommandInfo{Command::SaveAs, "SaveAs", true, kGame},
    CommandInfo{Command::SetUpPosition, "Create", true, kNone},
    CommandInfo{Command::ImportFromClipboard, "ImportfromClipboard1", false, kNone},
    CommandInfo{Command::ImportPgnFile, "ImportfromPGNfile", false, kNone},
    CommandInfo{Command::ImportFen, "FEN1", true, kNone},
    CommandInfo{Command::ImportGenius, "ImportfromGenius1", false, kNone},
    CommandInfo{Command::ExportClipboard, "Clipboard1", false, kGame},
    CommandInfo{Command::ExportGenius, "ExportToGenius", false, kGame},
    CommandInfo{Command::DirectoryToPgn, "DirectorytoPGN1", false, kNone},
    CommandInfo{Command::SaveClipboard, "SaveClipboard", false, kNone},
    CommandInfo{Command::PrintGame, "NewPrint1", false, kGame},
    CommandInfo{Command::PrintSetup, "PrintSetup1", false, kNone},
    CommandInfo{Command::TextSearch, "TextSearch1", false, kNone},
    CommandInfo{Command::Exit, "Exit1", true, kNone},
    CommandInfo{Command::OpenRecentFile, "NFile1", true, kNone},
    CommandInfo{Command::GameDetails, "DetailsOfGame", true, kGame},
    CommandInfo{Command::MoveDetails, "DetailsOfMove", false, kGame},
    CommandInfo{Command::CopyBoardToClipboard, "CopyBoardtoClipboard1", false, kGame},
    CommandInfo{Command::CorrespondenceMovesCount, "SetClipboardMoves1", false, kNone},
    CommandInfo{Command::EmailWindow, "EmailWindow1", false, kNone},
    CommandInfo{Command::EmailWindowFromKey, "F6Emailwindow1", false, kGame},
    CommandInfo{Command::SignatureFile, "F6Shift1", false, kNone},
    CommandInfo{Command::ShortcutTexts, "F5Shortcuttexts1", false, kGame},
    CommandInfo{Command::LoadBitmaps, "Loadbitmaps", true, kNone},
    CommandInfo{Command::ViewWhite, "White1", true, kGame},
    CommandInfo{Command::ViewBlack, "Black1", true, kGame},
    CommandInfo{Command::ViewSideToMove, "SidetoMove1", true, kGame},
    CommandInfo{Command::ViewSideNotToMove, "SideNottoMove1", true, kGame},
    CommandInfo{Command::SwapView, "Swap", true, kGame},
    CommandInfo{Command::ShortAlgebraic, "ShortAlgebraic", true, kNone},
    CommandInfo{Command::MovesOnly, "MovesOnly1", true, kNone},
    CommandInfo{Command::Win9xOrdering, "Win95ordering1", true, kNone},
    CommandInfo{Command::InternationalAsWell, "Internationalaswell", true, kNone},
    CommandInfo{Command::ReversedKnights, "ReversedKnights", true, kNone},
    CommandInfo{Command::AnalysisDocument, "CreateDoc", false, kGame},
    CommandInfo{Command::Language, "Language1", true, kNone},
    CommandInfo{Command::LastFewToggle, "LastFew1", true, kGame},
    CommandInfo{Command::PositionOnScreen, "PositiononScreen1", true, kNone},
    CommandInfo{Command::MaterialDifference, "Differ", true, kGame},
    CommandInfo{Command::ToggleHints, "F9Suppresshint1", true, kNone},
    CommandInfo{Command::AutoPlay, "AutoPlayMenu", true, kGame},
    CommandInfo{Command::Ages, "Ages1", false, kNone},
    CommandInfo{Command::Results, "Results1", false, kNone},
    CommandInfo{Command::GamesSummary, "Gamessummary1", false, kNone},
    CommandInfo{Command::MoveStatistics, "Movestatistics1", false, kGame},
    CommandInfo{Command::Eco, "ECO1", false, kGame},
    CommandInfo{Command::Calendar, "Calendar2", true, kNone},
    CommandInfo{Command::Homepage, "Homepage1", true, kNone},
    CommandInfo{Command::LibraryCreate, "Create1", false, kNone},
    CommandInfo{Command::LibraryLoad, "Load1", false, kNone},
    CommandInfo{Command::LibraryLoadOnStartup, "LoadonStartup1", true, kNone},
    CommandInfo{Command::LibraryIgnore, "Ignore1", false, kNone},
    CommandInfo{Command::TextEditor, "Texteditor1", false, kNone},
    CommandInfo{Command::UnixToDos, "UnixtoDOSformat1", false, kNone},
    CommandInfo{Command::CompressDirectory, "CompressDirectory", true, kNone},
    CommandInfo{Command::BackupAll, "BackupAll", true, kNone},
    CommandInfo{Command::Restore, "Restore1", true, kNone},
    CommandInfo{Command::ChessHelp, "ChessHelp", true, kNone},
    CommandInfo{Command::DeutschHilfe, "DeutschHilfe1", true, kNone},
    CommandInfo{Command::About, "About1", true, kNone},
};

// The table is in enum order, so a command is found by its value.
constexpr bool TableInEnumOrder() {
    for (std::size_t i = 0; i < kCommands.size(); ++i) {
        if (static_cast<std::size_t>(kCommands[i].command) != i + 1) return false;
    }
    return static_cast<std::size_t>(Command::About) == kCommands.size();
}
static_assert(TableInEnumOrder(), "one row per command, in the order of the enum");

}  // namespace

const CommandInfo& InfoOf(Command command) {
    const auto index = static_cast<std::size_t>(command);
    if (index == 0 || index > kCommands.size()) throw FatalError("Unknown command");
    return kCommands[index - 1];
}

bool IsAvailable(Command command) {
    return command != Command::None && InfoOf(command).available;
}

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

bool CommandEnabled(const Session& session, Command command) {
    return IsAvailable(command) && NeedMet(session, InfoOf(command).need);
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
    state.infoMenuVisible = true;
    state.toolbarVisible = game;
    state.boardEnabled = game;
    state.labelsVisible = game;
    state.moveListVisible = game && !session.app.autoplayRunning;
    state.commentVisible = game;
    state.gameItemsEnabled = game;
    state.lastFewBoxVisible = game && session.settings.lastFewMoves;
    state.hintsOn = !session.settings.hintsOff;
    return state;
}

}  // namespace qor
