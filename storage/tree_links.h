// The check that the links read from a game file make one proper tree.
#pragma once

#include <vector>

#include "core/game_records.h"

namespace qor {

// True when the root has no parent and no sibling, and every node of `nodes` (the root
// among them) is reached exactly once from the root through FirstChild rings whose members
// all name their ring's owner as Parent and whose NextSibling links close back on the
// FirstChild. Every link must point to a node of `nodes` or be none. Runs without recursion
// and in time proportional to the number of nodes, whatever the links hold. Uses IsMate as
// a visit mark and leaves it 0 on every node.
bool LinksFormOneTree(MoveNode& root, const std::vector<MoveNode*>& nodes);

}  // namespace qor
