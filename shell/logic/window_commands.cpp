/*
 * Carries out main-window commands on the session and leaves the widgets to the caller.
 * SaveWithSignal and TimerTick work as a pair through savingShown: the save sets it and asks for a
 * short interval, and the next tick clears it and asks for the long one again. Commands that
 * change the position also rebuild the legal moves, which would otherwise belong to the position
 * before.
 */
#include "shell/logic/window_commands.h"

#include "core/refresh.h"
#include "game/game_tree.h"
#include "shell/logic/board_display.h"
#include "shell/logic/date_texts.h"
#include "shell/logic/key_map.h"
#include "storage/file_commands.h"

#ifndef QOR_HOMEPAGE_ADDRESS
#define QOR_HOMEPAGE_ADDRESS "https://qor-chess.org/"
#endif

namespace qor {

void NewGameCommand(Session& session, GameDetailsEditor& editor) {
    AppState& app = session.app;
    // A save that was asked for and did not happen keeps the game instead of discarding it.
    if (!OfferToSaveGame(session)) return;

    // Nothing is changed before the save question is settled, so a cancelled command leaves the
    // session as it was.
    app.setUpMode = false;
    session.tree.SetUpStart = false;
    app.importRunning = false;
    NewGame(session, /*redraw=*/true);

    app.gameActive = true;
    app.gameFileName = "";
    app.viewSide = ViewOrientation::White;
    // The caption is built after the file name is cleared, so that it does not show the previous
    // game's file.
    session.view->SetCaption(WindowCaption(session));
    ResetHeaderForNewGame(session);

    app.daysPresent = false;
    // With reuseDetails on, the start date is left as ResetHeaderForNewGame set it.
    if (!app.reuseDetails) {
        session.header.StartDate = SystemShortDate(session.platform.Today());
    }
    session.header.ExcludedFromLibrary = 1;
    RunGameDetails(session, editor);

    session.view->Redraw();
    RebuildLegalMoves(session);
}

int SaveWithSignal(Session& session) {
    AppState& app = session.app;
    if (!app.gameActive || app.autoplayRunning) return 0;
    app.savingShown = true;
    if (session.saveGame) session.saveGame(session);
    // For example, a save returns 1000; the tick one second later hides the label and returns
    // 60000.
    return kSavingTimerInterval;
}

TimerTickResult TimerTick(Session& session) {
    AppState& app = session.app;
    TimerTickResult result;
    if (app.savingShown) {
        result.newInterval = kTimerInterval;
        result.hideSaving = true;
        app.savingShown = false;
    }
    // Tested after the signal is ended, so the "Saving" label goes away even while auto play is
    // paused.
    if (app.autoplayPaused) return result;
    result.autoPlayStep = app.autoplayRunning;
    return result;
}

void ToggleHints(Session& session) {
    session.settings.hintsOff = !session.settings.hintsOff;
}

void StartOfGameCommand(Session& session) {
    if (session.app.rootNode == nullptr) return;
    GoToStart(session);
    RebuildLegalMoves(session);
    session.view->Redraw();
}

void ToggleLoadOnStartup(Session& session) {
    session.settings.loadLibraryOnStartup = !session.settings.loadLibraryOnStartup;
}

std::string_view HomePageAddress() {
    return QOR_HOMEPAGE_ADDRESS;
}

void HomepageCommand(Session& session) {
    const std::string address(HomePageAddress());
    // Set before the message, which tells the user that the address is already there.
    session.platform.SetClipboardText(address);
    session.platform.ShowMessage("QOR Homepage is (url in clipboard) " + address);
}

void CopyHomepageAddress(Session& session) {
    session.platform.SetClipboardText(HomePageAddress());
    session.platform.Sound(Beep::Default);
}

void DeutschHilfeCommand(Session& session) {
    session.platform.ShowMessage("Bitte suchen README.TXT : Deutsche.hlp");
}

void ChessHelpCommand(Session& session) {
    session.platform.ShowHelp(kMainWindowHelpTopic);
}

}  // namespace qor
