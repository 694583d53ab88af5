/*
 * Moves through the game tree by playing moves forwards, even when the user goes back. Backward
 * commands turn the path to the current node into a list of display texts, return to the start and
 * look up each entry among the children of the node reached, with PlyCount as the index of the
 * next entry. Forward commands search the child ring for the game move instead. Both play the
 * child found through FollowChild, which advances position and current node together, and redraw
 * and rebuild the move list after the last step.
 */
#include "game/navigation.h"

#include <string>

#include "core/fatal_error.h"
#include "core/notation.h"
#include "core/refresh.h"
#include "game/game_tree.h"

namespace qor {

namespace {

// A child ring longer than this is taken for a broken one.
constexpr int kMaxRingSteps = 800;

// Two half-moves share a number: indexes 18 and 19 both belong to move 10. Black's entry gets
// blanks for the digits, the dot and the space, four for move 10, so the moves line up.
std::string EntryText(std::size_t index, std::string_view move) {
    const std::string number = std::to_string(index / 2 + 1);
    std::string entry;
    if (index % 2 == 0) {
        entry = number + ". ";
    } else {
        entry.assign(2 + number.size(), ' ');
    }
    entry += move;
    return entry;
}

// The move part of a backtrack entry as PatternFromDisplay wants it: the text after the
// first blank and the blanks that follow it, with the blank that stands for the pawn or king
// letter put back in front of a pawn move or castling.
std::string MoveOfEntry(std::string_view entry) {
    // For "1. e4" the first blank is at 2 and the move at 3; the lower-case letter steps back one,
    // giving " e4". "2. Nf3" gives "Nf3" without a blank. A text with no blank is returned whole.
    std::size_t start = entry.find(' ');
    if (start == std::string_view::npos) return std::string(entry);
    while (start < entry.size() && entry[start] == ' ')
        ++start;
    if (start < entry.size()) {
        const char c = entry[start];
        if (((c >= 'a' && c <= 'z') || c == 'O') && start > 0) --start;
    }
    return std::string(entry.substr(start));
}

// MatchPattern is a prefix match, so " O-O" alone would also accept " O-O-O": the candidate
// must end where the pattern ends or go on with a suffix after a blank.
bool MatchesWholeMove(std::string_view pattern, std::string_view candidate) {
    if (!MatchPattern(pattern, candidate)) return false;
    // With the pattern " O-O" the candidate " O-O-O" has '-' at index 4 and is refused. The size
    // test comes first, so the index is used only when the candidate is longer than the pattern.
    return candidate.size() == pattern.size() || candidate[pattern.size()] == ' ';
}

// Plays the entry at index PlyCount: the child of currentNode whose long form the entry's
// pattern matches.
void ReplayEntry(Session& session, std::string_view entry) {
    // The entry is a display text, so it is turned back into a pattern for LongMove. With short
    // algebraic display this may match only the beginning of the long form; otherwise the two must
    // be equal. The first match in ring order is played.
    const std::string pattern = PatternFromDisplay(session, MoveOfEntry(entry), 0);
    const bool byPattern = session.settings.shortAlgebraic;
    const MoveNode* current = session.app.currentNode;
    MoveNode* first = current != nullptr ? current->FirstChild : nullptr;
    MoveNode* child = first;
    int steps = 0;
    while (child != nullptr && steps++ < kMaxRingSteps) {
        const std::string_view longMove = child->LongMove.View();
        if (byPattern ? MatchesWholeMove(pattern, longMove) : longMove == pattern) {
            FollowChild(session, *child);
            return;
        }
        child = child->NextSibling;
        if (child == first) break;
    }
    throw FatalError("Lost move : " + pattern);
}

// From the start, replays the list's entries while PlyCount is below the target.
void ReplayTo(Session& session, const BacktrackList& list, long target) {
    GoToStart(session);
    const long size = static_cast<long>(list.entries.size());
    if (target > size) target = size;
    // PlyCount is both counter and index, so each replayed entry has to raise it by one. With a
    // target of 3, entries 0 to 2 are played from a start at ply 0. A target of zero or less plays
    // nothing and leaves the game at its start.
    while (session.position.PlyCount < target) {
        const auto index = static_cast<std::size_t>(session.position.PlyCount);
        ReplayEntry(session, list.entries[index]);
    }
}

// A lone child links to itself, so a link that is merely not null does not prove a sibling.
bool HasOwnSiblings(const MoveNode& node) {
    return node.NextSibling != nullptr && node.NextSibling != &node;
}

}  // namespace

BacktrackList BuildBacktrackList(const Session& session) {
    BacktrackList list;
    const MoveNode* node = session.app.currentNode;
    int counter = session.position.PlyCount;
    std::vector<const MoveNode*> path;
    int firstVariation = -1;
    bool gameMoveMet = false;
    // Walks up from the current node for PlyCount steps. Variation moves count up from -1 until
    // the first game move resets the count to 1; from there each ancestor adds one, as the
    // ancestors of a game move are taken to be game moves too. Three game moves followed by two
    // variation moves run 0, 1, then 1, 2, 3, and index 3 is the first variation move.
    while (counter > 0 && node != nullptr) {
        --counter;
        path.push_back(node);
        if (node->IsGameMove && !gameMoveMet) {
            gameMoveMet = true;
            firstVariation = 1;
        } else {
            ++firstVariation;
        }
        node = node->Parent;
    }
    list.entries.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        const MoveNode& entryNode = *path[path.size() - 1 - i];
        list.entries.push_back(EntryText(i, DisplayText(session, entryNode)));
    }
    list.firstVariation = firstVariation;
    return list;
}

std::optional<std::size_t> BacktrackSelection(const BacktrackList& list) {
    if (list.firstVariation < 0) return std::nullopt;
    const auto index = static_cast<std::size_t>(list.firstVariation);
    // On a pure game line of four moves firstVariation is 4, one past the last entry, so nothing
    // is selected.
    if (index >= list.entries.size()) return std::nullopt;
    return index;
}

void BackMoves(Session& session, int n) {
    AppState& app = session.app;
    if (app.currentNode == nullptr || app.currentNode == app.rootNode) {
        session.platform.Sound(Beep::Warning);
        return;
    }
    // Built before ReplayTo, which leaves the current node the path is read from. The signed
    // subtraction lets an n larger than the list go negative, which ends at the start; six entries
    // and n of 2 replay the first four.
    const BacktrackList list = BuildBacktrackList(session);
    ReplayTo(session, list, static_cast<long>(list.entries.size()) - n);
    session.view->Redraw();
    RebuildLegalMoves(session);
}

void BacktrackTo(Session& session, const BacktrackList& list, std::size_t k) {
    ReplayTo(session, list, static_cast<long>(k));
    session.view->Redraw();
    RebuildLegalMoves(session);
}

void StartOfVariation(Session& session) {
    AppState& app = session.app;
    const MoveNode* node = app.currentNode;
    if (node == nullptr) return;
    int count = 0;
    // The count includes the branching node itself, so BackMoves lands before its move: two moves
    // beyond the branching give a count of 3.
    while (true) {
        ++count;
        if (node == app.rootNode || node->Parent == nullptr || HasOwnSiblings(*node)) break;
        node = node->Parent;
    }
    // Set before BackMoves, because the move list is rebuilt inside that call.
    app.pendingDivergenceMove = node->LongMove.Str();
    if (node == app.rootNode || node->Parent == nullptr) {
        session.platform.Sound(Beep::Warning);
    } else {
        BackMoves(session, count);
    }
    app.pendingDivergenceMove.clear();
}

void EndOfGame(Session& session) {
    AppState& app = session.app;
    GoToStart(session);
    RebuildLegalMoves(session);
    while (true) {
        const MoveNode* current = app.currentNode;
        MoveNode* first = current->FirstChild;
        if (first == nullptr) break;
        MoveNode* gameChild = nullptr;
        MoveNode* child = first;
        int steps = 0;
        // Starts at the child after FirstChild and tests FirstChild last; a lone child is reached
        // at once through its link to itself.
        do {
            child = child->NextSibling;
            if (child == nullptr || ++steps > kMaxRingSteps) {
                throw FatalError("Bad tree structure at ID = " + std::to_string(current->Id));
            }
            if (child->IsGameMove) {
                gameChild = child;
                break;
            }
        } while (child != first);
        // The game line may end at a node that still has variations, and the replay stops there.
        if (gameChild == nullptr) break;
        FollowChild(session, *gameChild);
    }
    session.view->Redraw();
    RebuildLegalMoves(session);
}

void NextGameMove(Session& session) {
    const MoveNode* current = session.app.currentNode;
    if (current == nullptr || current->FirstChild == nullptr) {
        session.platform.ShowMessage("No moves recorded");
        return;
    }
    MoveNode* first = current->FirstChild;
    MoveNode* child = first;
    int steps = 0;
    while (!child->IsGameMove) {
        child = child->NextSibling;
        // Coming round to FirstChild means that no child is a game move. Unlike in EndOfGame, a
        // broken or overlong ring gives the same message here, not a FatalError.
        if (child == nullptr || child == first || ++steps > kMaxRingSteps) {
            session.platform.ShowMessage("No more game moves");
            return;
        }
    }
    FollowChild(session, *child);
    session.view->Redraw();
    RebuildLegalMoves(session);
}

}  // namespace qor
