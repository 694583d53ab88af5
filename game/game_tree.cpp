// New game, playing and following moves, finding children and replaying a path.
#include "game/game_tree.h"

#include <string>
#include <vector>

#include "core/fatal_error.h"
#include "core/notation.h"
#include "core/refresh.h"
#include "core/working_position.h"

namespace qor {

namespace {

// Frees every node of the tree below and including the root.
void FreeTree(Game& game) {
    // Post-order hands over a node only after its whole subtree is gone, and with its sibling link
    // already read, so deleting it here leaves the walk nothing freed to touch.
    WalkPostOrder(game.rootNode, [&game](MoveNode& node) {
        delete &node;
        --game.tree.NodeCount;
    });
    game.rootNode = nullptr;
    game.currentNode = nullptr;
    game.lastAddedNode = nullptr;
}

// The castling state comes from game.position, so with a set-up start the root has to be made
// before that position is replaced. IsGameMove is 1 because a first child inherits the mark of its
// parent: this puts the first line played on the game line.
MoveNode* NewRoot(const Game& game) {
    auto* root = new MoveNode;
    root->Id = 1;
    root->IsGameMove = 1;
    root->CastlingState =
        game.tree.SetUpStart ? static_cast<std::uint8_t>(game.position.CastlingState) : 0;
    root->LongMove = "Start node";
    root->ShortMove = "Start";
    return root;
}

// The node goes into the ring of parent's children: as the lone first child, or directly
// after the first child.
void LinkChild(MoveNode& parent, MoveNode& node) {
    node.Parent = &parent;
    if (parent.FirstChild == nullptr) {
        parent.FirstChild = &node;
        // A lone child is its own successor, so a walk round the ring ends when it meets
        // FirstChild again.
        node.NextSibling = &node;
    } else {
        // The new node takes over the old successor before FirstChild is pointed at it; in the
        // other order the rest of the ring would be lost. Adding A, B and C in turn gives the ring
        // A, C, B, with A still FirstChild.
        node.NextSibling = parent.FirstChild->NextSibling;
        parent.FirstChild->NextSibling = &node;
    }
}

}  // namespace

void NewGame(Session& session, bool redraw) {
    AppState& app = session.app;
    if (!app.refreshSuspended && app.modified && !app.saveDeclined) {
        const Answer answer =
            session.platform.Confirm("Game in progress - Save current game?", Buttons::YesNo);
        if (answer == Answer::Yes) {
            if (session.saveGame) session.saveGame(session);
        } else {
            app.modified = false;
        }
    }

    StartNewTree(session.game);
    // StartNewTree touches only the game data, so the view learns of the new count here.
    session.view->NodeCountChanged(session.tree.NodeCount);
    GoToStart(session);
    if (redraw) session.view->Redraw();
    app.modified = false;
    app.saveDeclined = false;
    session.view->SetDeleteLastMoveEnabled(false);
}

void StartNewTree(Game& game) {
    FreeTree(game);
    game.rootNode = NewRoot(game);
    // Both counters already include the root, so the first move played gets Id 2.
    game.tree.HighestId = 1;
    game.tree.NodeCount = 1;
    game.lastAddedNode = nullptr;
    game.viewSide = ViewOrientation::White;
    game.currentNode = game.rootNode;
    game.position = StartPosition(game);
}

MoveNode& AddNewMoveNode(Game& game, const Move& move, std::string_view longForm,
                         std::string_view shortForm) {
    MoveNode& current = *game.currentNode;
    auto* node = new MoveNode;
    // RemoveSubtree lowers NodeCount but not HighestId, so within one tree the Id of a node it
    // removed is not given out again.
    node->Id = ++game.tree.HighestId;
    ++game.tree.NodeCount;
    // Has to be decided before LinkChild, which fills an empty FirstChild. Only the first
    // continuation of a game move is a game move: a second child of the same node gets 0, and so
    // does any child of a variation move.
    node->IsGameMove = current.FirstChild == nullptr ? current.IsGameMove : 0;
    LinkChild(current, *node);
    node->Played = move;
    node->LongMove = longForm;
    node->ShortMove = shortForm;
    game.lastAddedNode = node;

    // The move is applied with the Id of the node it starts from, as in GoToNode. The castling
    // state stored in the node is the one after the move, so it is read only once the move has
    // been made.
    ApplyMove(game.position, move, current.Id);
    node->CastlingState = static_cast<std::uint8_t>(game.position.CastlingState);
    game.currentNode = node;
    return *node;
}

MoveNode& AddNewMoveNode(Session& session, const Move& move, std::string_view longForm,
                         std::string_view shortForm) {
    MoveNode& node = AddNewMoveNode(session.game, move, longForm, shortForm);
    session.app.modified = true;
    session.view->NodeCountChanged(session.tree.NodeCount);
    session.view->SetDeleteLastMoveEnabled(true);
    return node;
}

Move MoveOfNode(const MoveNode& node, Colour sideToMove) {
    if (node.Played.IsSet()) return node.Played;
    return DecodeLongForm(node.LongMove.View(), sideToMove);
}

// A child that holds its move is compared directly; one made from texts has its long form read for
// the side to move, so differences in spelling alone do not matter. The search ends after one
// round of the ring, or at a null link.
MoveNode* ChildWithMove(const MoveNode& parent, const Move& move, Colour sideToMove) {
    MoveNode* const first = parent.FirstChild;
    MoveNode* child = first;
    while (child != nullptr) {
        if (child->Played.IsSet()) {
            if (child->Played == move) return child;
        } else if (ReadLongForm(child->LongMove.View(), sideToMove).move == move) {
            return child;
        }
        child = child->NextSibling;
        if (child == first) break;
    }
    return nullptr;
}

void FollowChild(Session& session, MoveNode& child) {
    // The side to move must be that of the position before the move, so the node's text is decoded
    // before ApplyMove changes the position.
    ApplyMove(session, MoveOfNode(child, session.position.SideToMove()));
    child.CastlingState = static_cast<std::uint8_t>(session.position.CastlingState);
    session.app.currentNode = &child;
}

void AddOrFollowMove(Session& session, std::string_view entry) {
    // The move text starts after the first two characters of the entry. The size test keeps substr
    // from throwing on an entry shorter than that.
    const std::string_view moveText = entry.size() > 2 ? entry.substr(2) : std::string_view{};
    const Move move = DecodeLongMove(session, entry);

    // The marker alone decides between adding and following: AddNewMoveNode links a node without
    // looking for a child that already has the move.
    if (!entry.empty() && entry[0] == kNewMoveMarker) {
        // The short form comes from the move list of the position before the move, so it is
        // taken before anything changes.
        const std::string shortForm = ShortFormOf(session, moveText);
        AddNewMoveNode(session, move, moveText, shortForm);
        return;
    }
    const MoveNode* current = session.app.currentNode;
    MoveNode* node =
        current != nullptr ? ChildWithMove(*current, move, session.position.SideToMove()) : nullptr;
    // Thrown before the move is applied, so a failed lookup leaves position and current node as
    // they were.
    if (node == nullptr) throw FatalError("L/Missing from tree - " + std::string(moveText));
    ApplyMove(session, move);
    node->CastlingState = static_cast<std::uint8_t>(session.position.CastlingState);
    session.app.currentNode = node;
}

MoveNode& FindChild(Session& session, std::string_view text, bool byLong) {
    if (const MoveNode* current = session.app.currentNode; current != nullptr) {
        if (byLong) {
            const Colour side = session.position.SideToMove();
            const LongFormReading reading = ReadLongForm(text, side);
            // A text that cannot be read as a move is not compared with the children; it ends in
            // the same FatalError as a move that none of them has.
            if (reading.fault == LongFormFault::None) {
                if (MoveNode* child = ChildWithMove(*current, reading.move, side)) return *child;
            }
        } else {
            MoveNode* const first = current->FirstChild;
            MoveNode* child = first;
            while (child != nullptr) {
                // Short forms must agree character for character, and the first match in ring
                // order is taken.
                if (child->ShortMove == text) return *child;
                child = child->NextSibling;
                if (child == first) break;
            }
        }
    }
    throw FatalError(std::string(byLong ? "L" : "S") + "/Missing from tree - " + std::string(text));
}

void GoToNode(Session& session, MoveNode& node, bool redraw) {
    std::vector<MoveNode*> path;
    // Stops short of the root, whose long form "Start node" is no move. For the root itself the
    // path stays empty, and GoToStart has done all the stepping needed.
    for (MoveNode* n = &node; n->Parent != nullptr; n = n->Parent) {
        path.push_back(n);
    }
    GoToStart(session);
    if (!path.empty()) {
        // Each node on the path is stepped onto by its own move, on the working position;
        // the board sees the position it ends in.
        WorkingPosition board(session.position);
        // The path was collected from the node upwards, so it is run backwards to play the moves
        // in game order. Each text is decoded with the side to move that the step before it has
        // left on the board.
        for (auto it = path.rbegin(); it != path.rend(); ++it) {
            MoveNode& step = **it;
            const int parentId = step.Parent->Id;
            if (step.Played.IsSet()) {
                board.Advance(step.Played, parentId);
            } else {
                board.AdvanceAny(DecodeLongForm(step.LongMove.View(), board.SideToMove()),
                                 parentId);
            }
            step.CastlingState = static_cast<std::uint8_t>(board.CastlingState());
            session.view->SetDeleteLastMoveEnabled(true);
        }
        session.position = board.ToPosition();
        session.app.currentNode = &node;
    }
    if (redraw) session.view->Redraw();
    // The move list belongs to the position and node reached, so it is rebuilt only after both are
    // set.
    RebuildLegalMoves(session);
}

}  // namespace qor
