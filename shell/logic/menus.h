// The pop-up menu RightMouse (items, captions, enabled states, where it opens) and the
// toolbar buttons (left edges, hints, commands).
#pragma once

#include <string_view>
#include <vector>

#include "shell/logic/commands.h"

namespace qor {

struct PopupItem {
    std::string_view name;  // F1HELP1, F2Open1, ...
    std::string_view caption;
    Command command;
    bool enabled;
};

// The eighteen items in their order with the enabled states of RightMousePopup: "always"
// items are enabled, "with a game" items only when gameActive; an item whose command is
// not available, or may not run while a position is set up, is disabled either way.
std::vector<PopupItem> PopupMenuItems(const Session& session);

// Where RightMouse opens on the screen for a right press at (clickX, clickY) inside the
// clicked control: x = window left + clickX - 170 when clickX > 170, else + 170;
// y = (window top + clickY) modulo the window height.
struct ScreenPoint {
    int x = 0;
    int y = 0;
    bool operator==(const ScreenPoint&) const = default;
};
ScreenPoint PopupPosition(int windowLeft, int windowTop, int windowHeight, int clickX, int clickY);

// ToolBar: 632 x 33 at the top, hidden until a game is active; buttons 25 x 25 at top 4.
inline constexpr int kToolbarHeight = 33;
inline constexpr int kToolbarButtonTop = 4;
inline constexpr int kToolbarButtonSize = 25;
struct ToolbarButton {
    std::string_view name;
    int left;
    std::string_view hint;  // Windows-1252 ("différence", "«=»")
    Command command;
};
// The eleven buttons, Vartext first. The library button LibHit at the left end is not here.
const std::vector<ToolbarButton>& ToolbarButtons();

}  // namespace qor
