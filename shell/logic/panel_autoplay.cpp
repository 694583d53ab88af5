/*
 * Steps through the stored game line, keeping the window's state in AutoPlayWindow and the running
 * and paused flags in the session. AutoPlayMenuClick begins at the start of the game, AutoPlayStep
 * follows one game move per call, and AutoPlayStop ends the run, called either by a step that
 * finds no further move or from Cancel. Interval and caption changes are only stored here for the
 * caller to apply.
 */
#include "shell/logic/panel_autoplay.h"

#include <cstdio>

#include "core/refresh.h"
#include "game/game_tree.h"

namespace qor {

// A main window at 100 that is 640 wide gives 100 + 640 - 174 = 566.
int AutoPlayWindowLeft(int mainWindowLeft, int mainWindowWidth) {
    return mainWindowLeft + mainWindowWidth - kAutoPlayWidth;
}

std::string RateText(int intervalMs) {
    char text[32];
    // The width of 4 is a minimum: 3200 gives "3.20 secs", but 10000 gives "10.00 secs".
    std::snprintf(text, sizeof text, "%4.2f secs", intervalMs / 1000.0);
    return text;
}

void AutoPlayMenuClick(Session& session, AutoPlayWindow& window, LastFewPanel& lastFew) {
    GoToStart(session);
    session.view->Redraw();
    window.timerInterval = kAutoPlayStartInterval;
    window.pauseCaption = kPauseCaption;
    session.app.autoplayRunning = true;
    session.app.autoplayPaused = false;
    // Must be read before the panel is shown below, or the stop could not hide a panel that was
    // hidden before.
    window.lastFewWasVisible = lastFew.visible;
    SetLastFewVisible(session, lastFew, true);
    window.open = true;
    window.validBoxVisible = false;
    window.movesTitleVisible = false;
}

bool AutoPlayStep(Session& session, AutoPlayWindow& window, LastFewPanel& lastFew) {
    AppState& app = session.app;
    if (!app.autoplayRunning) return false;
    if (app.autoplayPaused) return true;
    const MoveNode* current = app.currentNode;
    const MoveNode* first = current != nullptr ? current->FirstChild : nullptr;
    const MoveNode* child = first;
    while (child != nullptr && !child->IsGameMove) {
        child = child->NextSibling;
        // Siblings can form a ring, so coming back to the first child ends the search; otherwise a
        // ring without a game move would loop forever.
        if (child == first) child = nullptr;
    }
    if (child == nullptr) {
        AutoPlayStop(session, window, lastFew);
        return false;
    }
    AddOrFollowMove(session, "* " + child->LongMove.Str());
    session.view->Redraw();
    if (lastFew.visible) RefillLastFew(session, lastFew);
    return true;
}

void AutoPlayStop(Session& session, AutoPlayWindow& window, LastFewPanel& lastFew) {
    AppState& app = session.app;
    window.movesTitleVisible = true;  // closing TAutoplay in any way shows it again
    // Without this return a second stop would put the last-few panel back to its remembered
    // visibility, undoing a later toggle.
    if (!app.autoplayRunning && !window.open) return;
    window.open = false;
    window.timerInterval = kIdleTimerInterval;
    app.autoplayRunning = false;
    app.autoplayPaused = false;
    window.pauseCaption = kPauseCaption;
    RebuildLegalMoves(session);
    window.validBoxVisible = true;
    SetLastFewVisible(session, lastFew, window.lastFewWasVisible);
}

void AutoPlayCancelClick(Session& session, AutoPlayWindow& window, LastFewPanel& lastFew) {
    window.movesTitleVisible = true;
    AutoPlayStop(session, window, lastFew);
}

void AutoPlayFaster(Session& session, AutoPlayWindow& window) {
    if (window.timerInterval > kAutoPlayFastest) {
        window.timerInterval -= kAutoPlayRateStep;
    } else {
        session.platform.Sound(Beep::Warning);
    }
}

void AutoPlaySlower(Session& session, AutoPlayWindow& window) {
    // An interval of 9800 still steps to 10000, and the next click beeps.
    if (window.timerInterval <= kAutoPlaySlowestBeforeStep) {
        window.timerInterval += kAutoPlayRateStep;
    } else {
        session.platform.Sound(Beep::Warning);
    }
}

void AutoPlayPauseClick(Session& session, AutoPlayWindow& window) {
    if (window.pauseCaption == kPauseCaption) {
        session.app.autoplayPaused = true;
        window.pauseCaption = kResumeCaption;
    } else {
        session.app.autoplayPaused = false;
        window.pauseCaption = kPauseCaption;
    }
}

}  // namespace qor
