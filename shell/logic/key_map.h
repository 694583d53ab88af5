// The key map of the main window (FormKeyDown; ValidBox sends its keys to the same place).
// A table-driven decision: key plus modifiers plus comment-box focus gives what to do with
// the key and which command to run. The window then runs the command itself.
//
// Modifier rules, compared as a whole: Alt alone ignores the key; Ctrl alone allows only
// Enter and F2; Shift alone allows only F2, F5, F6, F9 and F10; any other combination, or
// none, gives the plain meaning. While the comment box has the focus only Page Up, Page Down
// and F2 to F12 reach the map; every other key goes to the comment.
#pragma once

#include <string_view>

#include "shell/logic/commands.h"
#include "shell/logic/move_entry.h"

namespace qor {

enum class Key {
    Enter,
    Escape,
    Backspace,
    PageUp,
    PageDown,
    End,
    Home,
    Left,
    Right,
    Up,
    Down,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Other,  // letters, digits and every other key
};

enum class KeyDisposition {
    PassOn,              // not for the map: the focused control gets the key, no sound
    QuestionBeepPassOn,  // not in the map: the question beep, then the key goes on (F1 too:
                         // the window's help handling then opens topic kMainWindowHelpTopic)
    Consumed,            // the map took the key; run `command` unless it is None
};

struct KeyDecision {
    KeyDisposition disposition = KeyDisposition::PassOn;
    Command command = Command::None;
    // The command exists in the map but this build does not provide it: the warning beep,
    // and nothing else happens.
    bool notAvailable = false;
    bool operator==(const KeyDecision&) const = default;
};

inline constexpr int kMainWindowHelpTopic = 1;

// The command a key means under the modifier rules, before the game checks; None when the
// map does not hold the key for that modifier state.
Command MappedCommand(Key key, Modifiers modifiers);

// The whole decision. A mapped command whose game need is not met (no game, or F3 during
// auto play), or that may not run while a position is set up, is consumed with
// Command::None. A mapped command that is not available gives
// notAvailable (consumed, Command::None). Does not sound the beeps: the window sounds the
// question beep for QuestionBeepPassOn and the warning beep for notAvailable, or calls
// SoundKeyBeep.
KeyDecision DecideKey(const Session& session, Key key, Modifiers modifiers, bool commentFocused);

// The beep a decision asks for, through session.platform.
void SoundKeyBeep(Session& session, const KeyDecision& decision);

}  // namespace qor
