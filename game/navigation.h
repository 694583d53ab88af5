// Moving about in the game tree: back one or more moves, the backtrack list and its dialog,
// back to the last branching, to the end of the game line and one game move forward.
//
// The position is never stepped backwards: going back rebuilds it from the start and
// replays the moves up to the target, each found again among the children of the node
// reached so far.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/session.h"

namespace qor {

// TBackTrakForm's texts.
inline constexpr std::string_view kBacktrackCaption = "RIDUzure - Backtracking";
inline constexpr std::string_view kBacktrackLabel = "Backtrack to before ...";
inline constexpr std::string_view kBacktrackHint =
    "Click on a move  to select the position  before it - first variation move hghlighted";

// One text per half-move from the start of the game to currentNode, in game order. Entry i
// is the move from PlyCount i to i + 1: White's reads "12. " and the move as displayed,
// Black's the same width of blanks and the move ("1. e4", "   e5", "2. Nf3", "    Nf6" from
// move 10 on). In a game set up with Black to move, entry 0 holds the root and is never
// replayed.
struct BacktrackList {
    std::vector<std::string> entries;
    // The first entry that is not a game move (the number of game moves on the path); equal
    // to entries.size() when all are game moves, the last index when none is.
    int firstVariation = -1;
};

BacktrackList BuildBacktrackList(const Session& session);

// The entry the backtrack dialog selects when it opens: the first variation move of the
// path, or none on a pure game line (and on an empty list).
std::optional<std::size_t> BacktrackSelection(const BacktrackList& list);

// Goes back n half-moves from currentNode: from the start, the entries of the backtrack list
// are replayed up to n before its end; then redraw and refresh. At the root only the warning
// beep. n of 0 or less replays up to the current position again. FatalError "Lost move : " +
// pattern when an entry matches no child.
void BackMoves(Session& session, int n);

// A click or double click on entry k of the backtrack dialog (built from the current node
// when it opened): the position before move k, redraw, refresh. The window then closes the
// dialog; Cancel closes it and calls nothing.
void BacktrackTo(Session& session, const BacktrackList& list, std::size_t k);

// Start of variation: back to the position before the first move of the current branch
// (the nearest node up the path that has siblings); the move list selects that move while
// it is shown (app.pendingDivergenceMove, cleared again afterwards). A line without a
// branching, or the root, only beeps.
void StartOfVariation(Session& session);

// End of game: from the start, follows the game child of each node to the last game move,
// then redraw and refresh. A child ring that does not close within 800 steps (or breaks off)
// is FatalError "Bad tree structure at ID = " + Id of the node whose children it holds.
void EndOfGame(Session& session);

// Page Down and the NextGame button: plays the game child of currentNode. The window moves
// the selection of ValidBox to its first line before calling. Messages "No moves recorded"
// (no children) and "No more game moves" (no game child).
void NextGameMove(Session& session);

}  // namespace qor
