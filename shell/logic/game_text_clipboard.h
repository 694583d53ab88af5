// What the correspondence commands (move details, the stamps F8 and F10) ask of the game-text
// renderers: the game on the clipboard in one of two layouts, and the setting of how many
// move pairs the correspondence layout takes.
#pragma once

#include "core/session.h"

namespace qor {

enum class ClipboardGameText {
    Pgn,             // style Newlines with the PGN switch, no comments
    Correspondence,  // the last move pairs, no comments
};

class GameTextClipboard {
  public:
    virtual ~GameTextClipboard() = default;
    // Renders the open game onto the clipboard; with pasteToEmail also into the e-mail
    // window at its caret.
    virtual void Put(Session& session, ClipboardGameText text, bool pasteToEmail) = 0;
    // The correspondence-moves setting: 0 "Just the last move", k (1 to 5) k + 2 move pairs.
    virtual int MovePairsItem(const Session& session) const = 0;
};

}  // namespace qor
