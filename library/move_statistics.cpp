#include "library/move_statistics.h"

#include "core/notation.h"
#include "game/game_tree.h"

namespace qor {

namespace {

struct Counts {
    int game = 0;
    int variation = 0;
};

Counts CountBelow(MoveNode* start) {
    Counts counts;
    WalkPostOrder(start, [&counts](MoveNode& node) {
        if (node.IsGameMove) {
            ++counts.game;
        } else {
            ++counts.variation;
        }
    });
    return counts;
}

std::string CountText(const Counts& counts) {
    return std::to_string(counts.game) + " game and " + std::to_string(counts.variation) +
           " variation moves";
}

}  // namespace

MoveStatistics CountMoves(const Session& session) {
    MoveStatistics statistics;
    MoveNode* const root = session.app.rootNode;
    MoveNode* const current = session.app.currentNode;
    Counts whole = CountBelow(root);
    // The root counts as a game move; it is not one of the moves.
    if (root != nullptr) --whole.game;
    statistics.overall = "Total : " + CountText(whole);

    Counts after = CountBelow(current);
    std::string move = "Start";
    if (current != nullptr) {
        if (current->IsGameMove) {
            --after.game;
        } else {
            --after.variation;
        }
        if (current != root) {
            // A pawn move's short form keeps a blank where a piece letter would stand.
            move = Translate(session, current->ShortMove.View());
            move.erase(0, move.find_first_not_of(' '));
        }
    }
    statistics.at = "After " + move + " : " + CountText(after);
    return statistics;
}

}  // namespace qor
