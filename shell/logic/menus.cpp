/*
 * Builds the data behind a right-click menu and a button strip, leaving the drawing and the
 * running of commands to the caller. PopupMenuItems goes through a fixed table of rows and works
 * out the enabled state afresh on each call from the session, so the caller needs a new list
 * whenever the game or set-up state may have changed. PopupPosition is plain arithmetic on window
 * and click coordinates. ToolbarButtons hands out one constant list and looks at no state.
 */
#include "shell/logic/menus.h"

#include <array>

#include "shell/logic/set_up_panel.h"

namespace qor {

namespace {

// The texts are views of string literals, so the items copied from a row stay valid after the row
// table and the returned vector are out of the picture.
struct PopupRow {
    std::string_view name;
    std::string_view caption;
    Command command;
    bool withGame;  // enabled only with a game; otherwise always
};

// The order here is the order of the menu. Leading blanks indent the Ctrl and Shift variants under
// their key, and "&&" shows as a single "&" in a Windows menu caption.
constexpr std::array kPopupRows = {
    PopupRow{"F1HELP1", "F1 = HELP", Command::ChessHelp, false},
    PopupRow{"F2Open1", "F2 = Open", Command::OpenGame, false},
    PopupRow{"F2CtrlOpenlatestreverseview1", "   F2/Ctrl = Open latest && reverse view",
             Command::OpenLatestReversed, true},
    PopupRow{"F1ShiftOpenfilewithnumberincremented1",
             "   F2/Shift = Open file with number incremented", Command::OpenNextNumbered, true},
    PopupRow{"F3SaveGame1", "F3 = Save game", Command::SaveWithSignal, true},
    PopupRow{"F4Newgame1", "F4 = New game", Command::NewGame, false},
    PopupRow{"F5Shortcuttexts1", "F5 = Shortcut  texts", Command::ShortcutTexts, true},
    PopupRow{"F5ShiftECO", "   F5/Shift = ECO value", Command::Eco, true},
    PopupRow{"F6Emailwindow1", "F6 = Email window", Command::EmailWindowFromKey, true},
    PopupRow{"F6Shift1", "   F6/Shift = SIG file", Command::SignatureFile, false},
    PopupRow{"F7Lastfewtoggle1", "F7 = Last few toggle", Command::LastFewToggle, true},
    PopupRow{"F8PGN", "F8 = Game Move (PGN to Clip)", Command::StampGamePgn, true},
    PopupRow{"F9Suppresshint1", "F9 = Suppress hint", Command::ToggleHints, false},
    PopupRow{"F9ShiftDeletelastmove1", "   F9/Shift = Delete last move", Command::DeleteLastMove,
             true},
    PopupRow{"F10Gamemovecrudesetting1", "F10 = Game move (simple setting)",
             Command::StampGameCorrespondence, true},
    PopupRow{"F10Shiftmovestoclipboard1", "   F10/Shift = # moves to clipboard",
             Command::CorrespondenceMovesCount, false},
    PopupRow{"F11Gamedetails1", "F11 = Game details", Command::GameDetails, true},
    PopupRow{"F12Movedetails1", "F12 = Move details", Command::MoveDetails, true},
};

}  // namespace

std::vector<PopupItem> PopupMenuItems(const Session& session) {
    std::vector<PopupItem> items;
    items.reserve(kPopupRows.size());
    for (const PopupRow& row : kPopupRows) {
        // Three conditions must hold together. A withGame row such as F3 is off without a game
        // even if its command is available, and a row without withGame, such as F4, can still be
        // switched off by set-up mode.
        const bool enabled = IsAvailable(row.command) &&
                             (!row.withGame || session.app.gameActive) &&
                             (!session.app.setUpMode || AvailableWhileSettingUp(row.command));
        items.push_back(PopupItem{row.name, row.caption, row.command, enabled});
    }
    return items;
}

// The menu opens 170 to one side of the click: with windowLeft 100, clickX 170 gives 440, while
// clickX 300 gives 230.
ScreenPoint PopupPosition(int windowLeft, int windowTop, int windowHeight, int clickX, int clickY) {
    ScreenPoint point;
    point.x = windowLeft + clickX + (clickX > 170 ? -170 : 170);
    const int y = windowTop + clickY;
    // The remainder wraps a low click back up: top 200, clickY 700 and height 600 give 900 % 600 =
    // 300. A height of zero would divide by zero, so y is then left as it is.
    point.y = windowHeight > 0 ? y % windowHeight : y;
    return point;
}

// Left edges step by 33 within a group and by 40 between groups (355 to 395, 494 to 534); a new
// button has to fit that grid, and the last one already ends at 625 of 632. The list is built on
// the first call and the reference stays valid afterwards. In the hints a hex escape takes in
// every hex digit after it, so a letter from A to F must not follow one directly.
const std::vector<ToolbarButton>& ToolbarButtons() {
    // Hints are Windows-1252: "é" is 0xE9, "«" 0xAB and "»" 0xBB.
    static const std::vector<ToolbarButton> buttons = {
        {"Vartext", 256, "Alphabetic display of Analysis", Command::AnalysisDocument},
        {"Differ", 289, "Vive la diff\xE9rence", Command::MaterialDifference},
        {"LastFewButton", 322, "Display recent moves", Command::LastFewToggle},
        {"Swap", 355, "Exchange view, White \xAB=\xBB Black or To \xAB=\xBB Not to Play",
         Command::SwapView},
        {"Back1", 395, "Single move back", Command::BackOneMove},
        {"BackTree", 428, "Back to last divergence", Command::StartOfVariation},
        {"BackTrack", 461, "Back to an earlier position", Command::Backtrack},
        {"EndGame", 494, "End of the moves marked as Game", Command::EndOfGame},
        {"MakeGame", 534, "Make them Game moves up to this point", Command::MarkGameToHere},
        {"Killvars", 567, "Remove Variations from here on", Command::KillVariation},
        {"GameToVar", 600, "Convert Game to Variation status only from now on",
         Command::GameToVariation},
    };
    return buttons;
}

}  // namespace qor
