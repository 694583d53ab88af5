/*
 * Renders the open game as PGN or as its last move pairs, starting from the user's notation, and
 * hands the one text to the clipboard and, on request, the e-mail window.
 */
#include "shell/logic/rendered_game_texts.h"

#include <string>

#include "interchange/game_text.h"
#include "shell/logic/clipboard_dialog.h"
#include "shell/logic/eco_form.h"

namespace qor {

void RenderedGameTexts::Put(Session& session, ClipboardGameText text, bool pasteToEmail) {
    TextOptions options = NotationOf(session);
    options.correspondenceMoves = session.app.correspondenceMoves;
    options.comments = false;
    TextStyle style = TextStyle::Correspondence;
    if (text == ClipboardGameText::Pgn) {
        style = TextStyle::Newlines;
        options.pgn = true;
        // Only PGN gets the ECO code worked out here; the correspondence text keeps the eco option
        // as NotationOf gave it.
        options.eco = EcoCodeOfOpenGame(session);
    }
    const std::string rendered = RenderGameText(GameTextOf(session), style, options);
    session.platform.SetClipboardText(rendered);
    session.app.saveClipboardEnabled = true;
    if (pasteToEmail) session.platform.PasteIntoEmailWindow(rendered);
}

int RenderedGameTexts::MovePairsItem(const Session& session) const {
    return session.app.correspondenceMoves;
}

}  // namespace qor
