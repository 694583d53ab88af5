// The glyph keys of the main window: Ctrl+1 to Ctrl+6 and Ctrl+0 on the current move.
#include <QKeyEvent>

#include "shell/chess_window.h"
#include "shell/key_events.h"
#include "shell/logic/move_glyphs.h"

namespace qor {

bool TChess::HandleGlyphKey(QKeyEvent* event) {
    const int key = event->key();
    if (key < Qt::Key_0 || key > Qt::Key_9) return false;
    const std::optional<int> glyph =
        GlyphOfKey(static_cast<char>('0' + (key - Qt::Key_0)), MapModifiers(event->modifiers()));
    if (!glyph) return false;
    if (!SetMoveGlyph(session_, *glyph)) session_.platform.Sound(Beep::Warning);
    return true;
}

}  // namespace qor
