/*
 * Runs one blocking analysis: launch, request, pump until a best move or a failure, then check the
 * results against the path's position and quit.
 */
#include "engine/analysis_run.h"

#include <chrono>

namespace qor::engine {

AnalysisReport RunAnalysis(const AnalysisRun& run, const GamePath& path) {
    AnalysisReport report;
    UciClient client;
    if (!client.Launch(run.enginePath, run.options, run.timeouts)) {
        report.failure = client.Failure();
        return report;
    }
    SearchRequest request{path.startFen, path.moves, run.limit};
    // An infinite search would not end by itself while the loop below waits for its best move, so
    // the default limit takes its place.
    if (request.limit.kind == SearchLimit::Kind::Infinite) request.limit = {};
    client.Analyse(request);

    const auto started = std::chrono::steady_clock::now();
    bool stopped = false;
    for (;;) {
        client.Pump(50);
        const UciClient::State state = client.CurrentState();
        if (state == UciClient::State::Failed) break;
        if (state == UciClient::State::Ready && client.Best()) break;
        // Time counts from the request, so a slow start uses up part of depthSearchMs. Stop is
        // sent once, and the loop then goes on until the best move is in.
        if (!stopped && run.depthSearchMs > 0 && state == UciClient::State::Searching &&
            std::chrono::steady_clock::now() - started >
                std::chrono::milliseconds(run.depthSearchMs)) {
            client.Stop();
            stopped = true;
        }
    }
    report.engineName = client.EngineName();
    if (client.CurrentState() == UciClient::State::Failed) {
        report.failure = client.Failure();
        return report;
    }
    for (const EngineLine& line : client.Lines()) {
        AnalysisLine checked = CheckLine(line, path.position);
        // A line can count in both lists: with an illegal third move its first two moves are kept
        // and the third word is reported.
        if (!checked.moves.illegalMove.empty())
            report.illegalMoves.push_back(checked.moves.illegalMove);
        if (!checked.moves.moves.empty()) report.lines.push_back(std::move(checked));
    }
    report.best = client.Best();
    if (report.best) report.bestMove = CheckBestMove(*report.best, path.position);
    client.Quit();
    return report;
}

}  // namespace qor::engine
