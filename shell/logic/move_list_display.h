// What the move list ValidBox shows for the current LegalMoveList: its lines in the order
// of the sorted list box (game move, variations, new moves), the selected line, whether
// NextGame is shown and the MovesTitle text. The window's View::ShowMoveList calls
// ComputeMoveListDisplay and fills the list box in one update, in this order, unsorted.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/session.h"

namespace qor {

struct MoveListDisplay {
    // marker, blank, move (short or long form, in the game's language); with Win 9x ordering
    // a new move's marker shows as "_" instead of character 160.
    std::vector<std::string> items;
    std::optional<std::size_t> selected;  // the pending divergence move, if any
    bool nextGameVisible = false;
    std::string movesTitle;  // "20 valid moves", "1 valid move", "2 moves from g1", or ""
};

// Shows the move list (Show the move list steps 1-7). May check Win 9x ordering in the
// settings when the sorted order does not put the game move first. RebuildLegalMoves does
// not show the list while refreshSuspended, so neither does the window then.
MoveListDisplay ComputeMoveListDisplay(Session& session);

// The order of the sorted list box: byte order of the texts (character 160 and "_" after
// "*" and "?").
bool ListBoxLess(const std::string& a, const std::string& b);

}  // namespace qor
