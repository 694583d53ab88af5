#include "storage/tree_links.h"

namespace qor {

bool LinksFormOneTree(MoveNode& root, const std::vector<MoveNode*>& nodes) {
    if (root.Parent != nullptr || root.NextSibling != nullptr) return false;
    // Loaded nodes all have IsMate 0 until the board is shown, so it can mark visits here.
    bool proper = true;
    std::size_t reached = 1;
    root.IsMate = 1;
    std::vector<MoveNode*> pending{&root};
    while (proper && !pending.empty()) {
        MoveNode* owner = pending.back();
        pending.pop_back();
        MoveNode* const first = owner->FirstChild;
        if (first == nullptr) continue;
        // Each step marks a node not seen before, so the ring walk ends within the node count.
        MoveNode* child = first;
        do {
            if (child == nullptr || child->Parent != owner || child->IsMate != 0) {
                proper = false;
                break;
            }
            child->IsMate = 1;
            ++reached;
            pending.push_back(child);
            child = child->NextSibling;
        } while (child != first);
    }
    for (MoveNode* node : nodes)
        node->IsMate = 0;
    root.IsMate = 0;
    return proper && reached == nodes.size();
}

}  // namespace qor
