/*
 * Keeps one UCI client working on the position of the board's current node. Start launches a
 * client when none is usable and sends the first request; each Tick reads the engine's output and
 * then lets FollowBoard send a new request if the board has moved on. FollowBoard writes request_,
 * analysed_ and analysedNode_ together, and the reading side (ShownLines, State, AddLine)
 * interprets the engine's lines against these, not against the board.
 */
#include "shell/logic/engine_analysis.h"

#include "storage/server_game_record.h"

#include <algorithm>

#include "engine/engine_path.h"

namespace qor {

namespace {

using engine::UciClient;

// Compares only the start position and the moves; the third member, which FollowBoard leaves
// empty, plays no part.
bool SameRequest(const engine::SearchRequest& a, const engine::SearchRequest& b) {
    return a.startFen == b.startFen && a.moves == b.moves;
}

}  // namespace

EngineAnalysis::EngineAnalysis(Session& session) : session_(session) {}

EngineAnalysis::~EngineAnalysis() = default;

// A failed or closed client stays in client_ so that State can still report on it; Start is what
// replaces it.
bool EngineAnalysis::Usable() const {
    if (!client_) return false;
    const UciClient::State state = client_->CurrentState();
    return state != UciClient::State::Failed && state != UciClient::State::Closed;
}

void EngineAnalysis::Start() {
    if (Refused()) return;
    problem_.clear();
    wanted_ = true;
    if (!Usable()) {
        problem_.clear();
        client_.reset();
        analysing_ = false;
        const Settings::Engine& chosen = session_.settings.engine;
        const std::string path = engine::FindEnginePath(chosen.path);
        if (path.empty()) {
            problem_ = engine::kNoEngine;
            wanted_ = false;
            return;
        }
        engine::EngineOptions options;
        // Values out of range in the settings are pulled in: 0 threads becomes 1, and 0 lines
        // becomes 1 while 7 becomes 3.
        options.threads = std::max(1, chosen.threads);
        options.hashMb = std::max(1, chosen.hashMb);
        options.lines = std::clamp(chosen.lines, 1, static_cast<int>(kMostEngineLines));
        client_ = std::make_unique<UciClient>();
        // After a failed launch the client is kept and problem_ stays empty, so State takes its
        // status from the client.
        if (!client_->Launch(path, options, timeouts_)) {
            wanted_ = false;
            return;
        }
    }
    // Forced, because Stop leaves analysing_ set: on an unchanged board FollowBoard(false) would
    // return early and the search would not resume.
    FollowBoard(true);
}

// The refusal goes into problem_, which State puts before everything else, so no rows are shown
// until a later Start clears it. The client is only stopped, not destroyed, and can be used again.
bool EngineAnalysis::Refused() {
    const std::optional<std::string> refusal = EngineRefusalFor(session_);
    if (!refusal) return false;
    problem_ = "Not analysed: " + *refusal;
    wanted_ = false;
    analysing_ = false;
    if (client_) client_->Stop();
    return true;
}

// Clearing wanted_ keeps the next Tick from sending a new request. request_ and analysing_ are
// left alone, since ShownLines needs them to go on giving the lines.
void EngineAnalysis::Stop() {
    wanted_ = false;
    if (client_) client_->Stop();
}

void EngineAnalysis::Tick(int waitMs) {
    if (!client_) return;
    client_->Pump(waitMs);
    // An engine that has ended is not relaunched from here; that takes another Start.
    if (!Usable()) wanted_ = false;
    FollowBoard(false);
}

void EngineAnalysis::SettingsChanged() {
    if (!client_) return;
    // Read before the client goes, because Start must find no client in order to launch one with
    // the new settings. If no analysis was wanted, the launch waits for the next Start.
    const bool again = wanted_;
    client_->Quit();
    client_.reset();
    analysing_ = false;
    if (again) Start();
}

void EngineAnalysis::FollowBoard(bool always) {
    if (!wanted_ || !Usable()) return;
    const AppState& app = session_.app;
    if (!app.gameActive || app.setUpMode || app.currentNode == nullptr) return;
    // Both are compared: a node of another game may have the same address, and two nodes may share
    // a position reached by different moves.
    if (!always && analysing_ && app.currentNode == analysedNode_ && session_.position == analysed_)
        return;
    // Another game may be open now, one whose server allows no engines.
    if (Refused()) return;
    const engine::GamePath path = engine::PathToNode(session_.game, *app.currentNode);
    request_ = {path.startFen, path.moves, {}};
    analysed_ = path.position;
    analysedNode_ = app.currentNode;
    analysing_ = true;
    client_->Analyse(request_);
}

std::vector<engine::AnalysisLine> EngineAnalysis::ShownLines() const {
    std::vector<engine::AnalysisLine> lines;
    // The client's own request must match request_; otherwise moves meant for another position
    // would be checked against analysed_.
    if (!Usable() || !analysing_ || !SameRequest(client_->Analysed(), request_)) return lines;
    for (const engine::EngineLine& line : client_->Lines()) {
        if (lines.size() == kMostEngineLines) break;
        engine::AnalysisLine checked = engine::CheckLine(line, analysed_);
        // Lines without a move left after the check are dropped, so row numbers count only the
        // kept lines. State and AddLine both number them this way.
        if (!checked.moves.moves.empty()) lines.push_back(std::move(checked));
    }
    return lines;
}

EnginePanelState EngineAnalysis::State() const {
    EnginePanelState state;
    if (!problem_.empty()) {
        state.status = problem_;
        state.failed = true;
        return state;
    }
    if (!client_) {
        state.status = "Stopped";
        return state;
    }
    state.engineName = client_->EngineName();
    switch (client_->CurrentState()) {
        case UciClient::State::Failed:
            state.status = client_->Failure();
            state.failed = true;
            return state;
        case UciClient::State::Idle:
        case UciClient::State::Closed:
            state.status = "Stopped";
            return state;
        case UciClient::State::Starting:
        case UciClient::State::Readying:
            state.status = "Starting the engine";
            break;
        case UciClient::State::Searching:
        case UciClient::State::Stopping:
        case UciClient::State::Ready:
            state.status = wanted_ ? "Analysing" : "Stopped";
            // Whole thousands only: 1234567 nodes per second shows as "1234 kN/s", and 850 as "0
            // kN/s".
            if (client_->NodesPerSecond() > 0)
                state.status += ", " + std::to_string(client_->NodesPerSecond() / 1000) + " kN/s";
            break;
    }
    // After Stop this is false, yet the rows below are still filled as long as the client's state
    // reaches this point.
    state.running = wanted_;
    const bool shortAlgebraic = session_.settings.shortAlgebraic;
    for (const engine::AnalysisLine& line : ShownLines()) {
        EngineLineRow row{engine::ScoreText(line.whiteScore),
                          line.depth,
                          engine::ShownLine(line.moves.moves, analysed_.PlyCount, shortAlgebraic,
                                            session_.app.moveLanguage),
                          {},
                          engine::LineComment(line, client_->EngineName())};
        for (const engine::LineMove& move : line.moves.moves)
            row.uci.push_back(move.uci);
        state.rows.push_back(std::move(row));
    }
    return state;
}

int EngineAnalysis::OutputDescriptor() const {
    return Usable() ? client_->OutputDescriptor() : -1;
}

engine::VariationOutcome EngineAnalysis::AddLine(std::size_t row) {
    // Taken once, so that the range check and the access below see the same list.
    const std::vector<engine::AnalysisLine> lines = ShownLines();
    engine::VariationOutcome outcome;
    if (row >= lines.size()) {
        outcome.message = kNoEngineLine;
    } else {
        const engine::AnalysisLine& line = lines[row];
        std::vector<std::string> moves;
        for (const engine::LineMove& move : line.moves.moves)
            moves.push_back(move.uci);
        outcome = engine::AddLineAsVariation(session_, analysed_, moves,
                                             engine::LineComment(line, client_->EngineName()));
    }
    if (!outcome.added) session_.platform.ShowMessage(outcome.message);
    return outcome;
}

// Works from the row's own moves and comment without asking the client for its lines. A row
// without moves gets the same message as a row number out of range in AddLine.
engine::VariationOutcome EngineAnalysis::AddShownLine(const EngineLineRow& row) {
    engine::VariationOutcome outcome;
    if (row.uci.empty()) {
        outcome.message = kNoEngineLine;
    } else {
        outcome = engine::AddLineAsVariation(session_, analysed_, row.uci, row.comment);
    }
    if (!outcome.added) session_.platform.ShowMessage(outcome.message);
    return outcome;
}

}  // namespace qor
