// Operations on the one game tree: new game, playing and following moves, walks, marking
// the game line, removing and re-linking nodes.
//
// Nodes come from the node pool by new and go back by delete; tree.NodeCount and
// tree.HighestId follow every allocation and release, and the view hears of each change of
// the count. No operation recurses per tree level, so a game line of any length is safe.
#pragma once

#include <functional>
#include <string_view>

#include "core/session.h"

namespace qor {

using NodeVisitor = std::function<void(MoveNode&)>;

// Empties the tree and creates a fresh root; offers to save a modified game first unless
// bulk work is running or the command's save question was already answered No
// (saveDeclined, which it clears with modified). With a set-up start the root takes its castling
// state from session.position.CastlingState, where the set-up (or the file reader) has put it.
void NewGame(Session& session, bool redraw);

// A fresh tree for a game of its own: the old nodes freed, a new root (with a set-up start it
// takes the castling state of game.position, where the set-up or the reader has put it), the
// game at its start and orientation White. Nothing is asked or shown.
void StartNewTree(Game& game);

// Plays one LegalMoveList entry from currentNode and makes its node current, creating the
// node when the entry's marker says it is new. The move list must be that of the current
// position (the short form of a new node is looked up in it).
void AddOrFollowMove(Session& session, std::string_view entry);

// Plays a move known to be legal from currentNode as a new child node with the given long
// and short forms and makes it current, as AddOrFollowMove does for a new entry; for callers
// that name moves without the LegalMoveList (bulk imports).
MoveNode& AddNewMoveNode(Session& session, const Move& move, std::string_view longForm,
                         std::string_view shortForm);
// The same on a game of its own: the node, the counters and the move on game.position, with
// nothing shown and nothing marked modified.
MoveNode& AddNewMoveNode(Game& game, const Move& move, std::string_view longForm,
                         std::string_view shortForm);

// The child of currentNode whose move this long form names (a known mate's "#" or a missing
// check sign change nothing), or whose short form is this text. FatalError "L/Missing from tree - "
// or "S/Missing from tree - " followed by the text when there is none.
MoveNode& FindChild(Session& session, std::string_view text, bool byLong);

// The move of a node, made where `sideToMove` is to move: the move it holds, or for a node
// made from its texts alone the move its LongMove names. FatalError "Invalid move ..." or
// "Invalid promotion" for a long form that names none.
Move MoveOfNode(const MoveNode& node, Colour sideToMove);
// The first child, in ring order from FirstChild, whose move is `move`; nullptr when none is.
MoveNode* ChildWithMove(const MoveNode& parent, const Move& move, Colour sideToMove);
// Plays the move of a child of currentNode and makes the child current.
void FollowChild(Session& session, MoveNode& child);

// Replays the path from the root to the node, then refreshes the move list.
void GoToNode(Session& session, MoveNode& node, bool redraw);

// Children before parents, children in ring order from FirstChild. A node's NextSibling is
// read before the node is visited, so the visitor may free the node it is given. A visitor
// may also move a parent's FirstChild within its ring: each ring ends where it began.
// A start of nullptr does nothing.
void WalkPostOrder(MoveNode* start, const NodeVisitor& visitor);
// The same, descending only from nodes less than maxDepth levels below the start: nodes
// deeper than maxDepth are not visited.
void WalkPostOrderToDepth(MoveNode* start, const NodeVisitor& visitor, int maxDepth);

// The path from the root to the node becomes the game line, everything else variation; the
// ring order stays. Sets modified and refreshes.
void MarkGameToHere(Session& session, MoveNode& node);
// The same on a game of its own, nothing shown.
void MarkGameToHere(Game& game, MoveNode& node);
// IsGameMove := 0 on the node and all its descendants.
void DemoteSubtree(MoveNode& node);
// Unlinks a non-root node from its parent's ring and frees its whole subtree. currentNode
// must not lie in that subtree; lastAddedNode becomes nullptr if it does. Sets modified.
void RemoveSubtree(Session& session, MoveNode& node);
// The same on a game of its own, nothing shown.
void RemoveSubtree(Game& game, MoveNode& node);
// Takes a node out of its parent's ring without freeing it; the predecessor becomes the
// parent's FirstChild. The node's own links are left as they were.
void Unlink(MoveNode& node);
// Every game child becomes the FirstChild of its parent (VariationSpan -1, variations 0).
void Normalise(Session& session);
void Normalise(Game& game);
// The game child of the node, searched from after FirstChild round to FirstChild itself;
// nullptr when no child is a game move.
MoveNode* NextGameChild(const MoveNode& node);
// The number of nodes in the tree; sets DocRow to -1 on each.
int CountNodes(Session& session);
int CountNodes(Game& game);

}  // namespace qor
