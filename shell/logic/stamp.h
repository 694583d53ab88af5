// Stamp game move (F8 and F10): the current move becomes the last game move, carries today
// as its sent date, and the game goes to the clipboard and the e-mail window.
#pragma once

#include <optional>
#include <string>

#include "core/session.h"
#include "shell/logic/game_text_clipboard.h"

namespace qor {

// The question asked before a stamp that would turn later game moves into a variation
// ("Make 2... Nc6 the last game move? 3. Bb5 and the 2 moves after it become a variation."),
// or nothing when the current move ends the game line or continues it.
std::optional<std::string> StampQuestion(const Session& session);

// When StampQuestion has a question, it is asked first (No the default) and anything but Yes
// leaves the game as it was. Then MarkGameToHere(currentNode); Sent := the first 6 characters
// of ShortDateText(0) (day and month); the days taken counted from the dates, for the move and
// for the move it answers, as the move details dialog counts them (a number the user typed
// stays); the game text in the given layout (F8 PGN, F10 correspondence) onto the clipboard and
// into the e-mail window; the default beep. At the start of the game there is no move to stamp:
// the warning beep, and the game line stays as it was.
void StampGameMove(Session& session, GameTextClipboard& texts, ClipboardGameText layout);

}  // namespace qor
