// Stamp game move (F8 and F10): the current move becomes the last game move, carries today
// as its sent date, and the game goes to the clipboard and the e-mail window.
#pragma once

#include "core/session.h"
#include "shell/logic/game_text_clipboard.h"

namespace qor {

// MarkGameToHere(currentNode); Sent := the first 6 characters of ShortDateText(0) (day and
// month); the days taken counted from the dates, for the move and for the move it answers,
// as the move details dialog counts them (a number the user typed stays); the game text in the
// given layout (F8 PGN, F10 correspondence) onto the clipboard and into the e-mail window; the
// default beep. At the start of the game there is no move to stamp: the warning beep, and the game
// line stays as it was.
void StampGameMove(Session& session, GameTextClipboard& texts, ClipboardGameText layout);

}  // namespace qor
