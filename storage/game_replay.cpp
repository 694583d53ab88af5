/*
 * Replays stored moves over a loaded game tree, matching each one against the legal moves of its
 * position before it is played. The game line is played on a separate WorkingPosition, and the
 * session receives the position and current node once the walk ends. The walk for old files moves
 * the session itself through the tree, because it checks moves and derives short forms from the
 * session's state. It therefore needs the session at a node's parent, with the legal move list
 * rebuilt, before that node is handled.
 */
#include "storage/game_replay.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/notation.h"
#include "core/refresh.h"
#include "core/working_position.h"
#include "game/game_tree.h"

namespace qor {

namespace {

// The stored long form with a mate sign read as the check it is.
std::string AsStored(std::string_view longMove) {
    std::string text(longMove);
    std::replace(text.begin(), text.end(), '#', '+');
    return text;
}

// The node's move when it is a legal move of the position: the move it holds, or for a node
// made from its texts alone the legal move whose long form it stores.
std::optional<Move> LegalMoveOfNode(const WorkingPosition& board, const MoveNode& node,
                                    std::vector<LegalMove>& room) {
    // A set move is judged alone; the stored text is not consulted even when the move is illegal.
    if (node.Played.IsSet()) {
        if (board.IsLegal(node.Played)) return node.Played;
        return std::nullopt;
    }
    const LongFormReading reading = ReadLongForm(node.LongMove.View(), board.SideToMove());
    if (reading.fault != LongFormFault::None) return std::nullopt;
    const Move& m = reading.move;
    // Two squares can fit several legal moves, such as promotions to different pieces, so the loop
    // below compares the whole text.
    board.MovesBetween(m.FromFile, m.FromRank, m.ToFile, m.ToRank, room);
    const std::string wanted = AsStored(node.LongMove.View());
    for (const LegalMove& legal : room)
        if (LongForm(legal) == wanted) return legal.move;
    return std::nullopt;
}

bool InMoveList(const Session& session, std::string_view longMove) {
    const std::string wanted = AsStored(longMove);
    for (const std::string& entry : session.app.legalMoves.longList) {
        // The first two characters of an entry are not part of the compared text. The size test
        // keeps substr in range and means an empty stored move never matches.
        if (entry.size() > 2 && std::string_view(entry).substr(2) == wanted) return true;
    }
    return false;
}

// Plays the node's move from its parent, the current node, and tells whether that led to
// the node.
bool StepOnto(Session& session, MoveNode& node) {
    FollowChild(session, node);
    return session.app.currentNode == &node;
}

}  // namespace

bool ReplayGameLine(Session& session) {
    GoToStart(session);
    RebuildLegalMoves(session);
    WorkingPosition board(session.position);
    MoveNode* reached = session.app.currentNode;
    std::vector<LegalMove> room;
    bool plays = true;
    for (;;) {
        MoveNode* child = NextGameChild(*reached);
        if (child == nullptr) break;
        const std::optional<Move> move = LegalMoveOfNode(board, *child, room);
        if (!move) {
            plays = false;
            break;
        }
        // Must come before reached moves on, since it takes the parent's Id, and before the
        // castling state is read, which is the one after the child's move.
        board.Advance(*move, reached->Id);
        child->CastlingState = static_cast<std::uint8_t>(board.CastlingState());
        session.view->SetDeleteLastMoveEnabled(true);
        reached = child;
    }
    // Done on failure too, so position and current node agree on the last move that could be
    // played. The move list then remains the one built at the start.
    session.position = board.ToPosition();
    session.app.currentNode = reached;
    if (!plays) return false;
    session.view->Redraw();
    RebuildLegalMoves(session);
    return true;
}

bool ComputeShortFormsOfOldFile(Session& session) {
    AppState& app = session.app;
    session.view->Progress("Pre 1.3 format change", 0, 100);
    const bool wasSuspended = app.refreshSuspended;
    app.refreshSuspended = true;
    GoToStart(session);

    // The old order, kept without recursion: a node; a variation move's children next; then,
    // when its siblings are included, the rest of its ring, each without siblings; last a
    // game move's children.
    struct Visit {
        MoveNode* node;
        bool withSiblings;
        // The step to take when this visit is next on top of the stack; sibling is its place in
        // the ring.
        int stage = 0;
        MoveNode* sibling = nullptr;
    };
    std::vector<Visit> stack{{app.rootNode, true}};
    const MoveNode* previous = nullptr;
    int counter = 0;
    bool fits = true;
    while (fits && !stack.empty()) {
        // A push may reallocate the stack and invalidate this reference, so each case updates
        // stage and sibling before pushing.
        Visit& visit = stack.back();
        MoveNode* node = visit.node;
        switch (visit.stage) {
            case 0: {
                visit.stage = 1;
                if (node->Parent != nullptr) {
                    // When the parent was the last node stepped onto, the session already stands
                    // there and only the move list needs rebuilding.
                    if (previous != node->Parent) {
                        GoToNode(session, *node->Parent, false);
                    } else {
                        RebuildLegalMoves(session);
                    }
                    if (!InMoveList(session, node->LongMove)) {
                        fits = false;
                        break;
                    }
                    node->ShortMove = ShortFormOf(session, AsStored(node->LongMove));
                    if (++counter % 10 == 0) {
                        // With HighestId 200, the 50th move shows 25. The lower bound avoids
                        // division by zero, the upper one caps the display at 100.
                        const int highest = std::max(1, session.tree.HighestId);
                        session.view->Progress("Pre 1.3 format change",
                                               std::min(100, counter * 100 / highest), 100);
                        session.platform.ProcessPendingEvents();
                    }
                    if (!StepOnto(session, *node)) {
                        fits = false;
                        break;
                    }
                }
                previous = node;
                if (!node->IsGameMove && node->FirstChild != nullptr)
                    stack.push_back({node->FirstChild, true});
                break;
            }
            case 1:
                visit.stage = 2;
                visit.sibling = visit.withSiblings ? node->NextSibling : nullptr;
                break;
            case 2:
                // Ends at a null link or back at the starting node: from A in a ring A, B, C, it
                // pushes B, then C, then stops.
                if (visit.sibling != nullptr && visit.sibling != node) {
                    MoveNode* next = visit.sibling;
                    visit.sibling = next->NextSibling;
                    stack.push_back({next, false});
                } else {
                    visit.stage = 3;
                }
                break;
            case 3:
                visit.stage = 4;
                if (node->IsGameMove && node->FirstChild != nullptr)
                    stack.push_back({node->FirstChild, true});
                break;
            default:
                stack.pop_back();
                break;
        }
    }
    // Reached on failure as well, because the loop ends through fits; a caller that had already
    // suspended refreshing keeps it suspended.
    app.refreshSuspended = wasSuspended;
    return fits;
}

}  // namespace qor
