// What the board marks besides the pieces: the two squares of the move that led to the
// position shown, the square of a picked piece and the squares that piece can reach. Only
// the screen shows them; the clipboard picture and the printout show the bare board.
#pragma once

#include <optional>
#include <vector>

#include "core/session.h"

namespace qor {

struct BoardHighlights {
    std::vector<Square> lastMove;   // from- and to-square of the current move; none at the start
    std::optional<Square> picked;   // the picked piece's square
    std::vector<Square> reachable;  // where the picked piece can go, in the list's order
    bool operator==(const BoardHighlights&) const = default;
};

// Nothing while a position is set up or no game is open.
BoardHighlights HighlightsFor(const Session& session);

}  // namespace qor
