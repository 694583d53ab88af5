// Commands of the main window that are plain logic: New game, the save with the red
// "Saving" signal and the timer, hints, start of game, Homepage, About, the help items.
// Dialogs are reached through the small editor interface of game_details.h.
#pragma once

#include <string>
#include <string_view>

#include "core/session.h"
#include "shell/logic/game_details.h"

namespace qor {

// New1Click, F4 and the pop-up item: setUpMode and SetUpStart cleared; NewGame with redraw
// (its save question); gameActive; no file name; White at the bottom; the header of a new
// game; unless reuseDetails the start date is today in the system's short date form;
// ExcludedFromLibrary set; the game details dialog (RunGameDetails); redraw; RebuildLegalMoves.
// The window applies WindowStateFor and WindowCaption afterwards. (The import from the
// clipboard is a later version.)
void NewGameCommand(Session& session, GameDetailsEditor& editor);

// The timer's intervals in milliseconds.
inline constexpr int kTimerInterval = 60000;
inline constexpr int kSavingTimerInterval = 1000;

// F3 and F3SaveGame1: only with a game and auto play not running. savingShown := true (the
// window shows the red "Saving" label while it is set), the Save command
// (session.saveGame). Returns the timer interval to set, or 0 when nothing was done.
int SaveWithSignal(Session& session);

struct TimerTickResult {
    bool hideSaving = false;  // hide the "Saving" label
    int newInterval = 0;      // 0: leave the interval as it is
    bool autoPlayStep = false;
};
// TimerTimer: ends the "Saving" signal; then, unless auto play is paused, asks for one
// auto-play step while auto play runs.
TimerTickResult TimerTick(Session& session);

// F9: hints of BoardImage and ValidBox on or off (kept in the settings as "H").
void ToggleHints(Session& session);

// Start of game (Home, Move > Start of game): GoToStart, RebuildLegalMoves, redraw.
void StartOfGameCommand(Session& session);

// Loadonstartup1Click: toggles the setting.
void ToggleLoadOnStartup(Session& session);

// The program's home-page address, a build setting (QOR_HOMEPAGE_ADDRESS).
std::string_view HomePageAddress();

// Homepage1Click: the address on the clipboard and the message
// "QOR Homepage is (url in clipboard) " + address. (The e-mail window paste comes with it.)
void HomepageCommand(Session& session);

// The About box's "Copy address to clipboard": the address on the clipboard, default beep.
void CopyHomepageAddress(Session& session);

// DeutschHilfe1Click: "Bitte suchen README.TXT : Deutsche.hlp".
void DeutschHilfeCommand(Session& session);

// ChessHelp, F1HELP1: help topic 1.
void ChessHelpCommand(Session& session);

}  // namespace qor
