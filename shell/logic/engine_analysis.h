// The rules of the engine analysis panel without its widgets: one engine, started with the
// settings of the settings file, analysing the position the board shows and following the
// board as the user moves about the game; up to three lines, each with its score from
// White's side, its depth and its moves in the user's notation and move language; and
// "Add line as variation".
//
// Nothing here waits: the window calls Tick when the engine has written something and on a
// timer, and the engine runs in its own process. An engine that cannot start, ends, or does
// not answer in time leaves its message in the status and no lines; the game is never
// touched but by AddLine.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/session.h"
#include "engine/analysis_line.h"
#include "engine/engine_variation.h"
#include "engine/uci_client.h"

namespace qor {

struct EngineLineRow {
    std::string score;  // "+0.35", "#-2"
    int depth = 0;
    std::string moves;  // "12. Nf3 Nc6 13. Bb5"
    // The line as the engine gave it, and the comment it takes into the game: what
    // AddShownLine adds, however the engine's lines have changed since it was shown.
    std::vector<std::string> uci;
    std::string comment;
};

struct EnginePanelState {
    std::string engineName;
    std::string status;    // what the engine is doing, or why it does nothing
    bool failed = false;   // the status is a fault
    bool running = false;  // analysing (the button offers Stop)
    std::vector<EngineLineRow> rows;
};

inline constexpr std::string_view kNoEngineLine = "There is no engine line to add";
inline constexpr std::size_t kMostEngineLines = 3;

class EngineAnalysis {
  public:
    explicit EngineAnalysis(Session& session);
    ~EngineAnalysis();
    EngineAnalysis(const EngineAnalysis&) = delete;
    EngineAnalysis& operator=(const EngineAnalysis&) = delete;

    // How long the engine may take to answer (tests give a silent engine little time).
    void SetTimeouts(const engine::EngineTimeouts& timeouts) { timeouts_ = timeouts; }

    // Starts the engine when it is not running (again after a fault) and analyses the board.
    void Start();
    // Stops the search; its lines stay on show.
    void Stop();
    // Reads what the engine has said (waiting up to waitMs) and follows the board.
    void Tick(int waitMs);
    // The engine settings changed: a running engine is started again with them.
    void SettingsChanged();

    // Puts the shown line `row` into the game as a variation at the current node. A refusal
    // is shown as a message.
    engine::VariationOutcome AddLine(std::size_t row);
    // Adds a line as it was shown (a row of an earlier State), whether or not the engine
    // still gives it or gives it in the same place.
    engine::VariationOutcome AddShownLine(const EngineLineRow& row);

    EnginePanelState State() const;
    // The descriptor that the engine's output arrives on; -1 when none runs.
    int OutputDescriptor() const;

  private:
    void FollowBoard(bool always);
    // True (the engine stopped, the reason shown) when the open game's server allows no
    // engines on it.
    bool Refused();
    std::vector<engine::AnalysisLine> ShownLines() const;
    bool Usable() const;

    Session& session_;
    engine::EngineTimeouts timeouts_;
    std::unique_ptr<engine::UciClient> client_;
    bool wanted_ = false;  // the user asked for analysis
    std::string problem_;  // why no engine could be started
    engine::SearchRequest request_;
    Position analysed_;
    const MoveNode* analysedNode_ = nullptr;
    bool analysing_ = false;  // request_ was sent
};

}  // namespace qor
