// Reshaping the game tree from the current position: marking the game line, demoting the
// rest of it, removing variations (with the TKillVarForm choice) and deleting the last move.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/session.h"

namespace qor {

// TKillVarForm's texts.
inline constexpr std::string_view kKillVarCaption = "Select Variation to remove";
inline constexpr std::string_view kKillVarHint = "Click on variation to remove";

// Edit > Mark as game to here: the path to currentNode becomes the game line.
void MarkGameToHereCommand(Session& session);

// Edit > Game to variation: the game line ends at the current move, everything played after
// it becomes variation. "You are already at a variation position" on a variation move.
void GameToVariation(Session& session);

// The lines of the move list that begin with "?" (stored variations from this position), as
// ValidBox shows them (short or long form by the Short Algebraic option, in the move
// language) and in its sorted order.
std::vector<std::string> VariationLines(const Session& session);

// Edit > Kill variation. No variation: the message "No variations exist from this position".
// One: the question "Delete variation " + the line without its marker (OK, Cancel), then
// RemoveVariation. Several: nothing is done yet and the lines are returned; the window shows
// them in TKillVarForm's AvailVars, and a click on a line calls RemoveVariation with it and
// closes the dialog (Cancel just closes it). An empty result means the command is over.
std::vector<std::string> KillVariation(Session& session);

// Removes the child of currentNode that a displayed variation line stands for, with its
// subtree. When that is more than the one move, asks first "Starting from " + the move + ", "
// + count + " variation moves will be removed" (OK, Cancel). Then refresh. True when removed.
bool RemoveVariation(Session& session, std::string_view line);

// Edit > Delete last move (Shift+F9): back one move, then the node created last (which has
// no children) is taken out of the tree; lastAddedNode := none, refresh. Without one: "Can
// only delete one last move". Marks the game modified, since the file may hold the move.
void DeleteLastMove(Session& session);

}  // namespace qor
