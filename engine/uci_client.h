// A client of one UCI engine that never blocks for long: each call sends what is due and
// Pump reads what the engine has said and moves the conversation on. The window pumps it
// when the engine's output is ready and on a timer; qor and the tests pump it in a loop
// (RunAnalysis in analysis_run.h).
//
// The conversation: "uci" until "uciok", the options Threads, Hash and MultiPV (those the
// engine offers, within its limits), "isready" until "readyok"; then per search "position
// fen ... moves ...", "go ...", the "info" lines, and "bestmove". A new search while one
// runs sends "stop" and waits for its "bestmove" first, so that no line of the old position
// is taken for the new one. Whatever comes out of turn is passed over. An engine that ends,
// or does not answer within its time, fails with a message, and is killed.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine_process.h"
#include "engine/uci_info.h"

namespace qor::engine {

struct EngineOptions {
    int threads = 1;
    int hashMb = 16;
    int lines = 1;  // MultiPV
    bool operator==(const EngineOptions&) const = default;
};

// How long the engine may take to answer, in milliseconds.
struct EngineTimeouts {
    int startMs = 5000;   // "uci" to "uciok"
    int answerMs = 3000;  // "isready" to "readyok", "stop" to "bestmove", the end of a timed search
    int quitMs = 500;     // "quit" to the end of the program
};

struct SearchLimit {
    enum class Kind : std::uint8_t { Infinite, Depth, MoveTime };
    Kind kind = Kind::Infinite;
    int value = 0;  // the depth or the milliseconds
};

// One position to analyse: the start of the game as FEN and the moves from there in the
// engine's notation, so that the engine knows the history (repetitions, the 50-move count).
struct SearchRequest {
    std::string startFen;
    std::vector<std::string> moves;
    SearchLimit limit;
};

// The latest report on one line of the search.
struct EngineLine {
    int multiPv = 1;
    int depth = 0;
    int selectiveDepth = 0;
    EngineScore score;  // from the side to move's point of view, as the engine gives it
    std::vector<std::string> pv;
};

class UciClient {
  public:
    enum class State : std::uint8_t {
        Idle,       // not started
        Starting,   // waiting for "uciok"
        Readying,   // waiting for "readyok"
        Ready,      // no search running
        Searching,  // a search runs
        Stopping,   // "stop" sent, waiting for "bestmove"
        Failed,     // see Failure()
        Closed,     // quit
    };

    UciClient() = default;
    ~UciClient();
    UciClient(const UciClient&) = delete;
    UciClient& operator=(const UciClient&) = delete;

    // Starts the program and sends "uci". False (and Failed) when it cannot start.
    bool Launch(const std::string& path, const EngineOptions& options,
                const EngineTimeouts& timeouts);

    // Analyses the position: at once when the engine is ready, after the running search has
    // stopped, or once the engine is ready. Nothing while Failed or Closed.
    void Analyse(const SearchRequest& request);
    // Stops the running search (its lines stay); also drops a search not yet started.
    void Stop();
    // Reads what has come (waiting up to waitMs for the first of it) and answers it; checks
    // the time the engine was given. True when something changed that a display shows.
    bool Pump(int waitMs);
    // "stop" and "quit", then the program is given quitMs to end before it is killed.
    void Quit();

    State CurrentState() const { return state_; }
    bool Busy() const { return state_ == State::Searching || state_ == State::Stopping; }
    const std::string& Failure() const { return failure_; }
    const std::string& EngineName() const { return name_; }
    // The lines of the current (or last) search, best first.
    std::vector<EngineLine> Lines() const;
    // The request the lines belong to.
    const SearchRequest& Analysed() const { return analysed_; }
    // Set when the last search ended with its "bestmove".
    const std::optional<BestMove>& Best() const { return best_; }
    // The nodes, speed and time of the last report that gave them.
    std::uint64_t Nodes() const { return nodes_; }
    std::uint64_t NodesPerSecond() const { return nps_; }
    int OutputDescriptor() const { return process_.OutputDescriptor(); }

  private:
    using Clock = std::chrono::steady_clock;

    void Send(const std::string& line);
    void Fail(const std::string& message);
    bool Take(const std::string& line);
    void TakeOption(const std::string& line);
    void SendOptions();
    void StartSearch();
    void Await(int ms, std::string what);
    int acceptedLines_ = 1;  // the MultiPV the engine was given

    EngineProcess process_;
    EngineOptions options_;
    EngineTimeouts timeouts_;
    State state_ = State::Idle;
    std::string failure_;
    std::string name_;
    struct OfferedOption {
        int min = 0;
        int max = 0;
        bool spin = false;
    };
    std::map<std::string, OfferedOption> offered_;
    std::optional<SearchRequest> pending_;
    SearchRequest analysed_;
    std::map<int, EngineLine> lines_;
    std::optional<BestMove> best_;
    std::uint64_t nodes_ = 0;
    std::uint64_t nps_ = 0;
    std::optional<Clock::time_point> deadline_;
    std::string awaited_;  // what the deadline waits for, for the message
    int awaitedMs_ = 0;
};

}  // namespace qor::engine
