// Operations on the one game tree: new game, playing and following moves, walks, marking
// the game line, removing and re-linking nodes.
#pragma once

#include <functional>
#include <string_view>

#include "core/session.h"

namespace qor {

using NodeVisitor = std::function<void(MoveNode&)>;

// Empties the tree and creates a fresh root; offers to save a modified game first unless
// bulk work is running.
void NewGame(Session& session, bool redraw);

// Plays one LegalMoveList entry from currentNode and makes its node current, creating the
// node when the entry's marker says it is new.
void AddOrFollowMove(Session& session, std::string_view entry);

// The child of currentNode with this long (or short) form; FatalError when there is none.
MoveNode& FindChild(Session& session, std::string_view text, bool byLong);

// Replays the path from the root to the node.
void GoToNode(Session& session, MoveNode& node, bool redraw);

// Children before parents, children in ring order from FirstChild. The visitor may free the
// node it is given. A start of nullptr does nothing.
void WalkPostOrder(MoveNode* start, const NodeVisitor& visitor);
// The same, not descending below maxDepth levels under the start node.
void WalkPostOrderToDepth(MoveNode* start, const NodeVisitor& visitor, int maxDepth);

void MarkGameToHere(Session& session, MoveNode& node);
void DemoteSubtree(MoveNode& node);
void RemoveSubtree(Session& session, MoveNode& node);
void Unlink(MoveNode& node);
void Normalise(Session& session);
MoveNode* NextGameChild(const MoveNode& node);
int CountNodes(Session& session);

}  // namespace qor
