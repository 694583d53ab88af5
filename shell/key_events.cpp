/*
 * Turns Qt key codes and modifier flags into the key map's own types by fixed lookup, keeping no
 * state between calls.
 */
#include "shell/key_events.h"

namespace qor {

std::optional<Key> MapKey(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return std::nullopt;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return Key::Enter;
        case Qt::Key_Escape:
            return Key::Escape;
        case Qt::Key_Backspace:
            return Key::Backspace;
        case Qt::Key_PageUp:
            return Key::PageUp;
        case Qt::Key_PageDown:
            return Key::PageDown;
        case Qt::Key_End:
            return Key::End;
        case Qt::Key_Home:
            return Key::Home;
        case Qt::Key_Left:
            return Key::Left;
        case Qt::Key_Right:
            return Key::Right;
        case Qt::Key_Up:
            return Key::Up;
        case Qt::Key_Down:
            return Key::Down;
        default:
            break;
    }
    // Works by offset, so F1 to F12 must stay consecutive and in order in Key: Qt::Key_F5 lies 4
    // past Qt::Key_F1 and becomes Key::F1 + 4.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (qtKey - Qt::Key_F1));
    // Letters, digits and F13 upwards end here. They get a real value rather than nullopt, so the
    // caller can tell an unassigned key from one to be ignored.
    return Key::Other;
}

Modifiers MapModifiers(Qt::KeyboardModifiers modifiers) {
    Modifiers result;
    result.shift = modifiers.testFlag(Qt::ShiftModifier);
    result.ctrl = modifiers.testFlag(Qt::ControlModifier);
    result.alt = modifiers.testFlag(Qt::AltModifier);
    return result;
}

}  // namespace qor
