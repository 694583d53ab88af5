// Moves between the engine's notation ("e2e4", "e7e8q", castling as the king's move "e1g1")
// and our own. What an engine sends is checked move by move against our own legal moves; the
// first move that is not legal where it stands ends the line, so nothing the engine invents
// can reach a game.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/game.h"
#include "core/position.h"
#include "core/session.h"

namespace qor::engine {

// One legal move of a line with its texts as the game tree stores them.
struct LineMove {
    Move move;
    std::string longForm;   // "Ng1-f3", " e7-e8 =Q +"
    std::string shortForm;  // "Nf3", " e8 =Q +"
    std::string uci;        // "g1f3", "e7e8q"
    bool mates = false;     // the move gives checkmate: shown with "#" for its "+"
};

struct CheckedLine {
    std::vector<LineMove> moves;  // the legal moves from the start, in order
    std::string illegalMove;      // the first move that is not legal, as sent; empty if none
    Position end;                 // the position after the legal moves
};

// The engine's moves played from the position as far as they are legal.
CheckedLine CheckEngineMoves(const Position& start, const std::vector<std::string>& uciMoves);

// The move in the engine's notation.
std::string UciText(const Move& move);

// The engine's view of a game: the FEN of its start and the moves from there to the node,
// in the engine's notation. The start is the set-up position or the initial one.
struct GamePath {
    std::string startFen;
    std::vector<std::string> moves;
    Position position;  // the position after the moves
};
GamePath PathToNode(const Game& game, const MoveNode& node);

// How a move of a line is shown: the short or the long form (by the Short Algebraic
// option), in the move language, without the blank a pawn move starts with.
std::string ShownMove(const LineMove& move, bool shortAlgebraic, MoveLanguage language);

// The short form as a PGN token: "Nf3", "e8=Q+", "exd6", "O-O", "Qxf7#".
std::string SanText(const LineMove& move);

// The moves with their numbers, counted from the start of the game at ply `startPly` (the
// ply count of the position before the first move): "12. Nf3 Nc6 13. Bb5", "12... Nc6 13. Bb5".
std::string ShownLine(const std::vector<LineMove>& moves, int startPly, bool shortAlgebraic,
                      MoveLanguage language);

}  // namespace qor::engine
