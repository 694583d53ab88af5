// The game texts of the correspondence commands, from the renderers: PGN or the last move
// pairs, on the clipboard and, when asked, in the e-mail window.
#pragma once

#include "shell/logic/game_text_clipboard.h"

namespace qor {

class RenderedGameTexts final : public GameTextClipboard {
  public:
    // The text goes on the clipboard without a beep (the move details dialog refreshes it at
    // every key), and "Save Clip&board" is enabled.
    void Put(Session& session, ClipboardGameText text, bool pasteToEmail) override;
    // TSetClipForm's correspondence moves.
    int MovePairsItem(const Session& session) const override;
};

}  // namespace qor
