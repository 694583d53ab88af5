// The order in which the game listings and the analysis document show the tree: game
// moves first, then the shorter variations before the longer ones. The order is written
// into the tree itself (FirstChild and the sibling rings) and stays there.
#pragma once

#include "core/game_records.h"

namespace qor {

// Orders the tree below the root:
//  1. every game move becomes the FirstChild of its parent, with VariationSpan -1; every
//     variation gets VariationSpan 0;
//  2. below the first game move, a variation's VariationSpan becomes the number of moves
//     below it;
//  3. below the first game move, each sibling ring starts at its smallest VariationSpan (the
//     first such in ring order) and is then sorted by increasing VariationSpan, equal values
//     keeping their order. The alternatives to the first move and what lies below them are
//     left in their order;
//  4. BranchIndex along every ring: 0 for a game move at its head, else 1, then one more for
//     each following sibling.
// Safe on a game line of any length (no recursion per level).
void OrderVariations(MoveNode& root);

// The order the score pane and the PGN show, written into the tree: in every ring the move
// that continues the line (a game move's game child, else FirstChild) comes first, the
// others after it as they stood from FirstChild. VariationSpan -1 for game moves, 0 for
// the others, as OrderVariations sets them; no recursion per level.
void PutContinuationsFirst(MoveNode& root);

// The children of a node in ring order from FirstChild.
template <typename Visit>
void ForEachChild(const MoveNode& node, Visit&& visit) {
    MoveNode* const first = node.FirstChild;
    if (first == nullptr) return;
    MoveNode* child = first;
    do {
        MoveNode* const next = child->NextSibling;
        visit(*child);
        child = next;
    } while (child != nullptr && child != first);
}

}  // namespace qor
