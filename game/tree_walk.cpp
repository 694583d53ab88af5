// Post-order walks and the operations built on them: counting, marking the game line,
// demoting, removing, unlinking and normalising.
#include <cassert>
#include <climits>
#include <vector>

#include "core/refresh.h"
#include "game/game_tree.h"

namespace qor {

namespace {

// One node whose children are being walked. The ring's entry point is noted when the frame
// is opened, so a visitor that frees nodes or moves FirstChild cannot make the walk loop.
struct WalkFrame {
    MoveNode* node;
    MoveNode* firstChild;  // where the ring began; the walk ends when it comes round again
    MoveNode* nextChild;   // next child to walk, nullptr when all are done
    int depth;
};

WalkFrame OpenFrame(MoveNode* node, int depth, int maxDepth) {
    MoveNode* first = depth < maxDepth ? node->FirstChild : nullptr;
    return {node, first, first, depth};
}

// The node before this one in its parent's ring (the node itself when it is alone).
MoveNode* Predecessor(MoveNode& node) {
    MoveNode* p = &node;
    while (p->NextSibling != &node) {
        p = p->NextSibling;
    }
    return p;
}

}  // namespace

void WalkPostOrderToDepth(MoveNode* start, const NodeVisitor& visitor, int maxDepth) {
    if (start == nullptr) return;
    // An explicit stack instead of recursion: one frame per level would overflow the call
    // stack on a long game line.
    std::vector<WalkFrame> stack;
    stack.push_back(OpenFrame(start, 0, maxDepth));
    while (!stack.empty()) {
        WalkFrame& top = stack.back();
        if (top.nextChild == nullptr) {
            MoveNode* done = top.node;
            stack.pop_back();
            visitor(*done);
            continue;
        }
        MoveNode* child = top.nextChild;
        // The sibling is read now, before the child (and so possibly the child itself) is
        // visited and freed.
        MoveNode* sibling = child->NextSibling;
        top.nextChild = sibling == top.firstChild ? nullptr : sibling;
        const int depth = top.depth + 1;
        stack.push_back(OpenFrame(child, depth, maxDepth));  // invalidates top
    }
}

void WalkPostOrder(MoveNode* start, const NodeVisitor& visitor) {
    WalkPostOrderToDepth(start, visitor, INT_MAX);
}

int CountNodes(Game& game) {
    int count = 0;
    WalkPostOrder(game.rootNode, [&count](MoveNode& node) {
        node.DocRow = -1;
        ++count;
    });
    return count;
}

int CountNodes(Session& session) {
    return CountNodes(session.game);
}

void MarkGameToHere(Game& game, MoveNode& node) {
    WalkPostOrder(game.rootNode, [](MoveNode& n) { n.IsGameMove = 0; });
    for (MoveNode* n = &node; n != nullptr; n = n->Parent) {
        n->IsGameMove = 1;
    }
}

void MarkGameToHere(Session& session, MoveNode& node) {
    MarkGameToHere(session.game, node);
    session.app.modified = true;
    RebuildLegalMoves(session);
}

void DemoteSubtree(MoveNode& node) {
    WalkPostOrder(&node, [](MoveNode& n) { n.IsGameMove = 0; });
}

void RemoveSubtree(Game& game, MoveNode& node) {
    MoveNode* const parent = node.Parent;
    assert(parent != nullptr && "the root is never removed");
    if (parent == nullptr) return;
    MoveNode* const successor = node.NextSibling;
    const bool alone = successor == &node;
    // The predecessor is found while the ring is still whole.
    MoveNode* const predecessor = alone ? nullptr : Predecessor(node);
    const bool wasFirst = parent->FirstChild == &node;

    WalkPostOrder(&node, [&game](MoveNode& n) {
        if (game.lastAddedNode == &n) game.lastAddedNode = nullptr;
        delete &n;
        --game.tree.NodeCount;
    });

    if (alone) {
        parent->FirstChild = nullptr;
    } else {
        predecessor->NextSibling = successor;
        if (wasFirst) parent->FirstChild = successor;
    }
}

void RemoveSubtree(Session& session, MoveNode& node) {
    const bool removable = node.Parent != nullptr;
    RemoveSubtree(session.game, node);
    if (!removable) return;
    session.app.modified = true;
    session.view->NodeCountChanged(session.tree.NodeCount);
}

void Unlink(MoveNode& node) {
    MoveNode* const parent = node.Parent;
    if (parent == nullptr) return;
    if (node.NextSibling == &node) {
        parent->FirstChild = nullptr;
        return;
    }
    MoveNode* const predecessor = Predecessor(node);
    predecessor->NextSibling = node.NextSibling;
    parent->FirstChild = predecessor;
}

void Normalise(Session& session) {
    Normalise(session.game);
}

void Normalise(Game& game) {
    MoveNode* const root = game.rootNode;
    WalkPostOrder(root, [root](MoveNode& n) {
        if (&n == root) return;
        if (n.IsGameMove) {
            n.Parent->FirstChild = &n;
            n.VariationSpan = -1;
        } else {
            n.VariationSpan = 0;
        }
    });
}

MoveNode* NextGameChild(const MoveNode& node) {
    MoveNode* const first = node.FirstChild;
    if (first == nullptr) return nullptr;
    MoveNode* child = first;
    do {
        child = child->NextSibling;
        if (child == nullptr) return nullptr;
        if (child->IsGameMove) return child;
    } while (child != first);
    return nullptr;
}

}  // namespace qor
