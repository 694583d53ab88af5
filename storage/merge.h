// File > Merge: the lines of another game file that the open game lacks are grafted on as
// variations.
//
// The open game is A, the chosen file B. B's nodes all become variation moves; walking both
// trees from their roots, each B line that A lacks moves under the A node where the two part
// (with fresh Ids above A's HighestId), and everything A already has is freed. The merged
// game keeps A's tree and B's header and game options, is named "Merged.qor" in B's folder
// and is marked modified.
//
// The current node afterwards: the node of the merged tree reached by B's game line, that is
// the position the loaded B ended on, which the board showed when the grafting began. The
// board is rebuilt to it (so the two always agree), then redrawn and the move list refreshed.
//
// A is left exactly as it was (tree, header, options, file name, modified mark) when no file
// is chosen, when B cannot be read, or when B starts from another position than A: the moves
// of one would mean nothing from the start of the other.
#pragma once

#include <string_view>

#include "core/session.h"

namespace qor {

inline constexpr std::string_view kMergeOpenTitle = "Source of new variations";
inline constexpr std::string_view kMergedFileName = "Merged.qor";
inline constexpr std::string_view kMergeStartDiffers =
    "Cannot merge - the games start from different positions";

// The command. Asks first to save a modified A ("Game in progress - Save current game?");
// Yes saves it, and a save that does not happen ends the command. On success shows
// B's name + " has been merged into " + A's name (or "?") + " to give \"Merged\"" and returns
// true.
bool MergeCommand(Session& session);

}  // namespace qor
