// One line of an engine's analysis made ready for the user: its moves checked against our
// own rules, its score turned to White's side.
#pragma once

#include <optional>
#include <string>

#include "engine/engine_moves.h"
#include "engine/uci_client.h"

namespace qor::engine {

struct AnalysisLine {
    int multiPv = 1;
    int depth = 0;
    EngineScore whiteScore;
    CheckedLine moves;  // empty when not even the first move was legal
};

// The engine's line for the position it analysed.
AnalysisLine CheckLine(const EngineLine& line, const Position& analysed);

// The comment a line added to the game carries: "+0.35 depth 18", with the engine's name in
// front when it is known ("Stockfish 16: #3 depth 12").
std::string LineComment(const AnalysisLine& line, const std::string& engineName);

// The engine's best move in our short form ("Nf3", "O-O"), or nullopt when it is not a legal
// move of the position (or says there is none).
std::optional<LineMove> CheckBestMove(const BestMove& best, const Position& analysed);

}  // namespace qor::engine
