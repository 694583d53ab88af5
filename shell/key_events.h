// Qt's keys and modifier flags in the terms of the main window's key map.
#pragma once

#include <Qt>
#include <optional>

#include "shell/logic/key_map.h"

namespace qor {

// The key map's name for a Qt key. nullopt for the keys that only shape other keys or move
// the focus (Shift, Ctrl, Alt, Meta, AltGr, Caps Lock, Num Lock, Tab): they never reach the
// map, so holding Shift for Shift+F2 makes no sound.
std::optional<Key> MapKey(int qtKey);

// Shift, Ctrl and Alt as held; the keypad flag and Meta do not count.
Modifiers MapModifiers(Qt::KeyboardModifiers modifiers);

}  // namespace qor
