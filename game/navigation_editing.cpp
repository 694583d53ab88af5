/*
 * Changes the tree around currentNode and rebuilds the legal move list after each change, because
 * the variation commands read their candidates from that list's markers. KillVariation collects
 * the displayed lines and either handles a single one itself or hands several back to the caller.
 * RemoveVariation then turns a line back into a stored move form to find its node. Removal needs
 * currentNode outside the subtree being freed, so DeleteLastMove moves the board away first.
 */
#include "game/navigation_editing.h"

#include <algorithm>

#include "core/notation.h"
#include "core/refresh.h"
#include "game/game_tree.h"
#include "game/navigation.h"

namespace qor {

namespace {

// The list box sorts by byte value; char is signed here, so compare as unsigned.
bool ByteLess(const std::string& a, const std::string& b) {
    // Where char is signed, a byte such as 0xE9 would be negative and sort before "A"; as unsigned
    // it sorts after "z".
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

bool InSubtree(const MoveNode* node, const MoveNode& top) {
    for (; node != nullptr; node = node->Parent) {
        if (node == &top) return true;
    }
    return false;
}

// The top node is counted too, so 1 means a move without continuations.
int SubtreeSize(MoveNode& node) {
    int count = 0;
    WalkPostOrder(&node, [&count](MoveNode&) { ++count; });
    return count;
}

}  // namespace

void MarkGameToHereCommand(Session& session) {
    if (session.app.currentNode == nullptr) return;
    MarkGameToHere(session, *session.app.currentNode);
}

void GameToVariation(Session& session) {
    MoveNode* current = session.app.currentNode;
    if (current == nullptr) return;
    if (!current->IsGameMove) {
        session.platform.ShowMessage("You are already at a variation position");
        return;
    }
    session.app.modified = true;
    DemoteSubtree(*current);
    // DemoteSubtree clears the flag on the current node as well, so it is set again afterwards to
    // keep this move as the end of the game line.
    current->IsGameMove = 1;
    RebuildLegalMoves(session);
}

std::vector<std::string> VariationLines(const Session& session) {
    const LegalMoveList& list = session.app.legalMoves;
    const bool shortForm = session.settings.shortAlgebraic;
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < list.longList.size(); ++i) {
        // The long list decides which entries are variations; the short list is read at the same
        // index, with the long entry as fallback. Sorting then breaks the link to those indexes,
        // so callers identify a line by its text.
        const std::string& entry = list.longList[i];
        if (entry.empty() || entry[0] != '?') continue;
        const std::string& shown =
            shortForm && i < list.shortList.size() ? list.shortList[i] : entry;
        lines.push_back(Translate(session, shown));
    }
    std::sort(lines.begin(), lines.end(), ByteLess);
    return lines;
}

std::vector<std::string> KillVariation(Session& session) {
    std::vector<std::string> lines = VariationLines(session);
    if (lines.empty()) {
        session.platform.ShowMessage("No variations exist from this position");
        return {};
    }
    if (lines.size() == 1) {
        const std::string question = "Delete variation " + lines.front().substr(1);
        if (session.platform.Confirm(question, Buttons::OkCancel, MessageKind::Warning) ==
            Answer::Ok) {
            RemoveVariation(session, lines.front());
        }
        // Empty after OK and after Cancel alike: the question has been settled and the caller has
        // no choice left to offer.
        return {};
    }
    return lines;
}

bool RemoveVariation(Session& session, std::string_view line) {
    // The offset 2 covers the marker and the blank in front of the move; the same two characters
    // are cut off before either search.
    const std::string pattern = PatternFromDisplay(session, line, 2);
    MoveNode* child = nullptr;
    if (session.settings.shortAlgebraic) {
        std::string shortForm = ShortFromLong(session, pattern, 2).substr(2);
        // A variation known to end in mate shows "#"; the stored short form has "+".
        std::replace(shortForm.begin(), shortForm.end(), '#', '+');
        // FindChild throws when nothing matches, so a line that fits no child ends the command
        // before anything is removed.
        child = &FindChild(session, shortForm, false);
    } else {
        child = &FindChild(session, std::string_view(pattern).substr(2), true);
    }
    const int count = SubtreeSize(*child);
    // A single move is removed without this question. A move with two replies counts 3 and asks
    // first.
    if (count != 1) {
        const std::string question = "Starting from " + DisplayText(session, *child) + ", " +
                                     std::to_string(count) + " variation moves will be removed";
        if (session.platform.Confirm(question, Buttons::OkCancel, MessageKind::Warning) !=
            Answer::Ok) {
            return false;
        }
    }
    // The child hangs below currentNode, so currentNode cannot lie in the freed subtree, as
    // RemoveSubtree requires.
    RemoveSubtree(session, *child);
    RebuildLegalMoves(session);
    return true;
}

void DeleteLastMove(Session& session) {
    AppState& app = session.app;
    MoveNode* node = app.lastAddedNode;
    if (node == nullptr) {
        session.platform.ShowMessage("Can only delete one last move");
        return;
    }
    // This steps back from wherever the board stands, which need not be the node made last; the
    // check below covers a board still inside its subtree.
    BackMoves(session, 1);
    // The node made last has no children, so one move back has left it; should the board
    // still stand inside its subtree, go to its parent before it goes.
    if (InSubtree(app.currentNode, *node) && node->Parent != nullptr) {
        GoToNode(session, *node->Parent, true);
    }
    RemoveSubtree(session, *node);
    app.lastAddedNode = nullptr;
    // The move may already be in the saved file: taking it back is a change to save.
    app.modified = true;
    // BackMoves rebuilt the list while the node still existed, so it is built again to stop
    // offering the removed move as a stored one.
    RebuildLegalMoves(session);
}

}  // namespace qor
