#include "core/session.h"

#include <vector>

namespace qor {

Session::~Session() {
    // Free the tree iteratively: a long game line must not exhaust the stack.
    std::vector<MoveNode*> pending;
    if (app.rootNode != nullptr) pending.push_back(app.rootNode);
    while (!pending.empty()) {
        MoveNode* node = pending.back();
        pending.pop_back();
        if (MoveNode* first = node->FirstChild) {
            MoveNode* child = first;
            do {
                pending.push_back(child);
                child = child->NextSibling;
            } while (child != nullptr && child != first);
        }
        delete node;
    }
}

}  // namespace qor
