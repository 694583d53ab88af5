/*
 * Reads and replaces a move's glyph among its node's nags. GlyphOfKey turns a key into a number.
 * SetMoveGlyph puts a number on the current move through PutMoveGlyph.
 */
#include "shell/logic/move_glyphs.h"

#include "game/comment_marks.h"

namespace qor {

int MoveGlyphOf(const MoveNode& node) {
    for (std::uint8_t nag : node.Marks.nags) {
        if (IsMoveGlyph(nag)) return nag;
    }
    return 0;
}

bool PutMoveGlyph(MoveNode& node, int glyph) {
    if (glyph < 0 || glyph > 6 || node.Parent == nullptr) return false;
    // Kept for the comparison at the end: taking a lone glyph away and putting it back counts as
    // no change.
    const MoveMarks before = node.Marks;
    node.Marks.RemoveNags(IsMoveGlyph);
    // The move glyph stands first, as PGN writes it right after the move.
    if (glyph > 0) {
        // Glyph 2 on nags 1, 14 leaves 14 after the removal, then builds 2, 14.
        MoveMarks marks;
        marks.AddNag(glyph);
        for (std::size_t i = 0; i < node.Marks.NagCount(); ++i)
            marks.AddNag(node.Marks.nags[i]);
        node.Marks.nags = marks.nags;
    }
    return !(node.Marks == before);
}

std::optional<int> GlyphOfKey(char digit, Modifiers modifiers) {
    if (!modifiers.IsCtrlOnly() || digit < '0' || digit > '6') return std::nullopt;
    return digit - '0';
}

bool SetMoveGlyph(Session& session, int glyph) {
    AppState& app = session.app;
    if (!app.gameActive || app.setUpMode || app.currentNode == nullptr) return false;
    if (app.currentNode->Parent == nullptr) return false;
    if (PutMoveGlyph(*app.currentNode, glyph)) app.modified = true;
    session.view->Redraw();
    // True even when the glyph was already there.
    return true;
}

}  // namespace qor
