/*
 * Reorders a move tree in place by changing FirstChild, the sibling links and VariationSpan.
 * Children are copied into a vector, reordered there and linked back as a closed ring.
 * OrderVariations works in passes that build on each other: game moves to the front, spans
 * counted, rings sorted, then branches numbered.
 */
#include "interchange/variation_order.h"

#include <algorithm>
#include <vector>

#include "game/game_tree.h"

namespace qor {

namespace {

std::vector<MoveNode*> Ring(const MoveNode& parent) {
    std::vector<MoveNode*> ring;
    ForEachChild(parent, [&ring](MoveNode& child) { ring.push_back(&child); });
    return ring;
}

// The ring must not be empty. The last node links back to the first, and a single node links to
// itself.
void Relink(MoveNode& parent, const std::vector<MoveNode*>& ring) {
    for (std::size_t i = 0; i < ring.size(); ++i)
        ring[i]->NextSibling = ring[(i + 1) % ring.size()];
    parent.FirstChild = ring.front();
}

void SortChildren(MoveNode& parent) {
    std::vector<MoveNode*> ring = Ring(parent);
    if (ring.size() < 2) return;
    // The ring starts at its first smallest span, then a stable sort by span.
    const auto smallest = std::min_element(
        ring.begin(), ring.end(),
        [](const MoveNode* a, const MoveNode* b) { return a->VariationSpan < b->VariationSpan; });
    // The rotation decides the order of equals: spans a=2, b=0, c=2 turn to b, c, a and stay so,
    // while sorting alone would give b, a, c.
    std::rotate(ring.begin(), smallest, ring.end());
    std::stable_sort(ring.begin(), ring.end(), [](const MoveNode* a, const MoveNode* b) {
        return a->VariationSpan < b->VariationSpan;
    });
    Relink(parent, ring);
}

}  // namespace

void PutContinuationsFirst(MoveNode& root) {
    MoveNode* const rootNode = &root;
    WalkPostOrder(rootNode, [rootNode](MoveNode& n) {
        if (&n != rootNode) n.VariationSpan = n.IsGameMove ? -1 : 0;
        // Below a variation move the FirstChild already continues the line, so nothing is moved
        // there.
        if (!n.IsGameMove || n.FirstChild == nullptr) return;
        MoveNode* const main = NextGameChild(n);
        if (main == nullptr || main == n.FirstChild) return;
        std::vector<MoveNode*> ring{main};
        ForEachChild(n, [&ring, main](MoveNode& child) {
            if (&child != main) ring.push_back(&child);
        });
        Relink(n, ring);
    });
}

void OrderVariations(MoveNode& root) {
    MoveNode* const rootNode = &root;
    WalkPostOrder(rootNode, [rootNode](MoveNode& n) {
        if (&n == rootNode) return;
        if (n.IsGameMove) {
            // Only the ring's entry point moves; the sibling links, and so the cyclic order, stay.
            n.Parent->FirstChild = &n;
            n.VariationSpan = -1;
        } else {
            n.VariationSpan = 0;
        }
    });

    MoveNode* const firstGameMove =
        root.FirstChild != nullptr && root.FirstChild->IsGameMove ? root.FirstChild : nullptr;
    if (firstGameMove != nullptr) {
        // Children come before their parent, so a span is complete when it is added on: in a chain
        // of three variation moves the last has 0, the middle 1, the first 2. Parents that are
        // game moves are passed over and keep -1.
        WalkPostOrder(firstGameMove, [firstGameMove](MoveNode& n) {
            if (&n == firstGameMove) return;
            // A huge variation stops at the field's limit instead of turning negative.
            if (!n.Parent->IsGameMove)
                n.Parent->VariationSpan = static_cast<std::int16_t>(
                    std::min(n.Parent->VariationSpan + n.VariationSpan + 1, 32767));
        });
        // Sorting waits until the spans are final; -1 then keeps a game move ahead of its
        // variations.
        WalkPostOrder(firstGameMove, [](MoveNode& n) { SortChildren(n); });
    }

    std::vector<MoveNode*> pending{rootNode};
    while (!pending.empty()) {
        MoveNode* const node = pending.back();
        pending.pop_back();
        std::int16_t index = -1;
        ForEachChild(*node, [&](MoveNode& child) {
            index = index < 0 ? static_cast<std::int16_t>(child.IsGameMove ? 0 : 1)
                              : static_cast<std::int16_t>(index + 1);
            child.BranchIndex = index;
            pending.push_back(&child);
        });
    }
}

}  // namespace qor
