/*
 * Turns raw engine output into what the user sees. Moves pass through CheckEngineMoves, and the
 * position given must be the one the engine searched, since legality and the score's side are both
 * taken from it.
 */
#include "engine/analysis_line.h"

namespace qor::engine {

AnalysisLine CheckLine(const EngineLine& line, const Position& analysed) {
    AnalysisLine checked;
    checked.multiPv = line.multiPv;
    checked.depth = line.depth;
    checked.whiteScore = FromWhitesSide(line.score, analysed.SideToMove());
    checked.moves = CheckEngineMoves(analysed, line.pv);
    return checked;
}

std::string LineComment(const AnalysisLine& line, const std::string& engineName) {
    std::string comment = engineName.empty() ? std::string() : engineName + ": ";
    comment += ScoreText(line.whiteScore) + " depth " + std::to_string(line.depth);
    return comment;
}

// Checked as a line of one move; a refused word leaves moves empty.
std::optional<LineMove> CheckBestMove(const BestMove& best, const Position& analysed) {
    CheckedLine line = CheckEngineMoves(analysed, {best.move});
    if (line.moves.empty()) return std::nullopt;
    return line.moves.front();
}

}  // namespace qor::engine
