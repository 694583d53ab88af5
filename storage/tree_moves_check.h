// The check of every stored move of a freshly read tree against its position, so that no
// later visit of a node can end the program or show a position the rules never allow.
#pragma once

#include <string>

#include "core/session.h"

namespace qor {

struct TreeMovesCheck {
    bool gameLineFits = true;  // false: a move of the game line does not fit
    int leftOut = 0;           // nodes removed from the variations
};

// Walks the whole tree once, from the start of the game (GoToStart: the board is left there)
// down every line on copies of the position. A variation move fits when it is a legal move of
// its position (its stored long form, "#" read as "+", is the move list's entry for it) and
// no other child of the same node leads there first: a child that repeats the game child's
// move, or an earlier variation's, could never be reached, as moves are followed by their
// text. A move that fits but whose short form says another move (ShortFormFits) takes its
// long form as its short form. A variation move that does not fit is removed with everything
// below it. A game-line move that does not fit stops the walk with gameLineFits = false; the
// tree is whole, but parts of it are unchecked.
TreeMovesCheck CheckTreeMoves(Session& session);

// The message for moves left out: "1 variation move was left out: it does not fit its
// position", or n + " variation moves were left out: a move that does not fit its position
// goes with the moves after it".
std::string LeftOutMovesMessage(int leftOut);

}  // namespace qor
