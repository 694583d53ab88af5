// What the logic tells the window that shows it. The desktop implements these; the default
// does nothing, so tests and the command-line tool run without a window.
#pragma once

#include <string_view>

namespace qor {

class View {
  public:
    virtual ~View() = default;
    // Draw the board, its labels and captions again.
    virtual void Redraw() {}
    // Refill the move list from the current LegalMoveList.
    virtual void ShowMoveList() {}
    // Show the comment of the current move in the comment box.
    virtual void ShowComment() {}
    virtual void SetDeleteLastMoveEnabled(bool /*enabled*/) {}
    // The tree's node count changed (the hidden " nodes in use" label).
    virtual void NodeCountChanged(int /*count*/) {}
    // A step of a long job, for a progress display.
    virtual void Progress(std::string_view /*caption*/, int /*done*/, int /*total*/) {}
    // The long job is over: hide its progress display.
    virtual void HideProgress() {}
    // The main window's caption ("QOR Chess : " and the game file, and the like).
    virtual void SetCaption(std::string_view /*caption*/) {}
};

}  // namespace qor
