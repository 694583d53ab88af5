// Auto play (Move > Auto play): the game line stepped through on the main window's timer,
// with the small modal window TAutoplay for the rate, Pause and Cancel.
//
// The window keeps one AutoPlayWindow. After each call it sets the timer's interval to
// `timerInterval`, shows or closes TAutoplay by `open` (placed at AutoPlayWindowLeft, shown
// modally; the timer keeps firing), sets the labels Rate (RateText) and the Pause caption,
// and shows ValidBox and MovesTitle by their flags. TimerTick (window_commands.h) says when
// a step is due; the window then calls AutoPlayStep.
//
// Auto play only follows moves that are already stored, so it leaves the game's modified
// mark as it was.
#pragma once

#include <string>
#include <string_view>

#include "core/session.h"
#include "shell/logic/panel_last_few.h"

namespace qor {

inline constexpr std::string_view kAutoPlayCaption = "Auto play";
inline constexpr std::string_view kFasterLabel = "Faster";
inline constexpr std::string_view kSlowerLabel = "Slower";
inline constexpr std::string_view kPauseCaption = "Pause";
inline constexpr std::string_view kResumeCaption = "Resume";
inline constexpr int kAutoPlayHelpTopic = 28;
inline constexpr int kAutoPlayWidth = 174;
inline constexpr int kAutoPlayHeight = 79;

inline constexpr int kAutoPlayStartInterval = 3000;  // ms
inline constexpr int kAutoPlayRateStep = 200;
inline constexpr int kAutoPlayFastest = 200;
inline constexpr int kAutoPlaySlowestBeforeStep = 9999;  // above this Slower only beeps
inline constexpr int kIdleTimerInterval = 60000;

struct AutoPlayWindow {
    bool open = false;
    int timerInterval = kIdleTimerInterval;
    std::string pauseCaption = std::string(kPauseCaption);
    bool validBoxVisible = true;
    bool movesTitleVisible = true;
    bool lastFewWasVisible = false;  // LastFewBox before the start, given back at the stop
};

// The left edge of TAutoplay so that its right edge meets the main window's.
int AutoPlayWindowLeft(int mainWindowLeft, int mainWindowWidth);

// "3.00 secs": the interval in seconds with two decimals in four characters, " secs".
std::string RateText(int intervalMs);

// AutoPlayMenuClick: GoToStart and redraw, the interval 3000 ms, autoplayRunning, LastFewBox
// remembered and shown, the window opened, ValidBox and MovesTitle hidden.
void AutoPlayMenuClick(Session& session, AutoPlayWindow& window, LastFewPanel& lastFew);

// A timer tick while running and not paused: plays the game child of currentNode (searched
// from FirstChild) and redraws, or stops when there is none. False once auto play has stopped.
bool AutoPlayStep(Session& session, AutoPlayWindow& window, LastFewPanel& lastFew);

// The stop: the window closed, the timer back to 60000 ms, autoplayRunning and autoplayPaused
// cleared, the refresh with ValidBox shown, LastFewBox as before the start. Closing TAutoplay
// in any other way calls this too; a second call does nothing.
void AutoPlayStop(Session& session, AutoPlayWindow& window, LastFewPanel& lastFew);

// Cancel: MovesTitle shown, then the stop.
void AutoPlayCancelClick(Session& session, AutoPlayWindow& window, LastFewPanel& lastFew);

// SpinButton1: up is Faster (200 ms shorter, at 200 ms or less the warning beep), down is
// Slower (200 ms longer up to 10000 ms, above 9999 ms the warning beep).
void AutoPlayFaster(Session& session, AutoPlayWindow& window);
void AutoPlaySlower(Session& session, AutoPlayWindow& window);

// Pause, and the Esc key: with the caption "Pause" pauses and shows "Resume"; otherwise
// resumes and shows "Pause". The position does not change.
void AutoPlayPauseClick(Session& session, AutoPlayWindow& window);

}  // namespace qor
