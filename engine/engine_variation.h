// Putting an engine's line into the game tree as a variation at the current node.
//
// The line never becomes the game: a move that is new at its place enters as a variation
// move, even below the last game move. Where the line begins with moves the tree already
// has (the game move, or a stored variation), those are followed and the line goes on as a
// variation from the first move the tree lacks; that first new move carries the score and
// depth in its comment. The board stays at the node it showed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/game.h"
#include "core/session.h"

namespace qor::engine {

struct VariationOutcome {
    bool added = false;
    MoveNode* firstNew = nullptr;  // the first node made, when added
    int newMoves = 0;
    std::string message;  // why nothing was added; empty when added
};

inline constexpr std::string_view kLineForAnotherPosition =
    "The engine line belongs to another position";
inline constexpr std::string_view kLineWithoutLegalMove = "The engine line has no legal move";
inline constexpr std::string_view kLineAlreadyInGame = "The engine line is already in the game";

// Adds the moves (the engine's notation) of a line found for `analysed`, which must be the
// position the board shows at the current node; the moves are checked once more against it,
// and only the legal ones from the start enter the tree. The game stays at its node.
VariationOutcome AddLineAsVariation(Game& game, const Position& analysed,
                                    const std::vector<std::string>& uciMoves,
                                    std::string_view comment);
// The same on the window's game, which is then marked modified and shown again.
VariationOutcome AddLineAsVariation(Session& session, const Position& analysed,
                                    const std::vector<std::string>& uciMoves,
                                    std::string_view comment);

}  // namespace qor::engine
