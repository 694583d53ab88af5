// The move glyphs set in the window: Ctrl+1 to Ctrl+6 give the current move "!", "?", "!!",
// "??", "!?" or "?!" in place of the move glyph it had, Ctrl+0 takes its move glyphs away;
// the move-details dialog offers the same choice. The position signs and the other glyphs
// a game brought with it stay as they are.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "core/session.h"
#include "shell/logic/move_entry.h"

namespace qor {

// The choices of the dialog's list, by glyph number (0: none).
inline constexpr std::array<std::string_view, 7> kMoveGlyphChoices = {
    "(none)",     "! good move",         "? mistake",      "!! brilliant move",
    "?? blunder", "!? interesting move", "?! dubious move"};

// The move glyph of a node: the first of $1..$6 it has, 0 for none.
int MoveGlyphOf(const MoveNode& node);

// Gives the node the move glyph (1 to 6; 0 takes its move glyphs away). True when that
// changed the node.
bool PutMoveGlyph(MoveNode& node, int glyph);

// The glyph a key gives: Ctrl (alone) with a digit from 0 to 6, wherever the focus is;
// nullopt for every other key.
std::optional<int> GlyphOfKey(char digit, Modifiers modifiers);

// The key: the current move gets the glyph, the game is modified and the board and score
// are drawn again. False, with nothing done, at the start of the game, without a game, or
// while a position is set up.
bool SetMoveGlyph(Session& session, int glyph);

}  // namespace qor
