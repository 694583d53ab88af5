// One analysis from start to end, waiting for it: start the engine, search the position to a
// depth or for a time, quit. For qor and the tests; the window pumps its client itself.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/analysis_line.h"
#include "engine/uci_client.h"

namespace qor::engine {

struct AnalysisRun {
    std::string enginePath;
    EngineOptions options;
    EngineTimeouts timeouts;
    SearchLimit limit{SearchLimit::Kind::Depth, 12};
    // A search to a depth that has not ended by then is stopped and its lines taken as
    // they stand; 0 waits as long as the engine keeps going.
    int depthSearchMs = 0;
};

struct AnalysisReport {
    std::string failure;  // empty when the engine did its work
    std::string engineName;
    std::vector<AnalysisLine> lines;  // best first; only lines whose first move is legal
    std::optional<BestMove> best;
    std::optional<LineMove> bestMove;  // the best move when it is legal
    // The moves of lines cut short by an illegal move, as the engine sent them.
    std::vector<std::string> illegalMoves;
};

// Analyses the position the path leads to.
AnalysisReport RunAnalysis(const AnalysisRun& run, const GamePath& path);

}  // namespace qor::engine
