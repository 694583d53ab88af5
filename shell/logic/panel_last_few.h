// The panel of the last few moves, LastFewBox with its list LastFew (F7, LastFewButton,
// View > Last Few Moves): up to the eight moves up to the current one, oldest first; a double
// click goes back to the position before the move clicked.
//
// The window keeps one LastFewPanel. Its `visible` is the truth for LastFewBox (auto play
// shows the box without touching the LastFew1 check mark); when the window applies
// WindowStateFor after a game opens, or the background click of the move entry, it passes the
// visibility to SetLastFewVisible. Its redraw calls RefillLastFew while the box is visible.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/session.h"

namespace qor {

inline constexpr std::string_view kLastFewCaption = "Latest - F7";
inline constexpr std::string_view kLastFewHint = "F7 toggles/Double click jump";
// Group box at 516, 162, 114 x 180, red font; the list 97 x 164 with items 20 high.
inline constexpr int kLastFewItemHeight = 20;
inline constexpr int kLastFewLines = 8;

struct LastFewPanel {
    bool visible = false;
    std::vector<std::string> lines;
    int pressedRow = -1;  // the row under the mouse at the last button press
};

// MovePrefix and DisplayText of up to eight nodes from currentNode up to (not including)
// the root, oldest first: "5. Nf3", "    Nc6".
std::vector<std::string> LastFewLines(const Session& session);

// The redraw while the box is visible.
void RefillLastFew(const Session& session, LastFewPanel& panel);

// Shows or hides the box; refilled when it becomes visible.
void SetLastFewVisible(const Session& session, LastFewPanel& panel, bool visible);

// F7, LastFewButton, LastFew1: the box changes its visibility, the LastFew1 check mark (the
// setting "F") follows it.
void ToggleLastFew(Session& session, LastFewPanel& panel);

// Any button pressed on LastFew at y (pixels from the top of the list): the row is
// remembered. The right button also opens the pop-up menu (the window does that).
void LastFewMouseDown(LastFewPanel& panel, int y);

// Double click: back to the position before the move of the remembered row (BackMoves of
// the number of lines from that row to the end). Nothing for the very first move of the game
// and for a row below the last line.
void LastFewDblClick(Session& session, const LastFewPanel& panel);

}  // namespace qor
