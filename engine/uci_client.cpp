/*
 * Drives a child engine through the UCI conversation as a state machine. Launch sends the first
 * command; after that Pump reads the lines, and Take judges each by state_ and sends what comes
 * next. A request from Analyse sits in pending_ until the engine is ready, when StartSearch moves
 * it to analysed_ and clears the old results. Waits for an answer are timed by one deadline that
 * Pump checks, and a failed write, a closed output or a timeout all end in Fail. Launch has to
 * come first, and Pump must be called repeatedly, since nothing else reads the engine.
 */
#include "engine/uci_client.h"

#include <algorithm>

namespace qor::engine {

namespace {

// The name of an "option name ... type ..." line and its limits.
struct OptionLine {
    std::string name;
    bool spin = false;
    // Empty when the line gives no limit or one that IntegerOf cannot read; TakeOption then fills
    // it in.
    std::optional<int> min;
    std::optional<int> max;
};

// stoi stops at the first character that does not belong to the number, so "16MB" reads as 16 with
// used at 2 of 4 and is refused. Empty and out-of-range words make it throw, which also gives
// nothing.
std::optional<int> IntegerOf(std::string_view word) {
    try {
        std::size_t used = 0;
        const int value = std::stoi(std::string(word), &used);
        if (used != word.size()) return std::nullopt;
        return value;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The name is every word up to "type", joined by single blanks, because option names may contain
// blanks: "option name Move Overhead type spin min 0 max 5000" gives "Move Overhead", spin, 0 and
// 5000.
std::optional<OptionLine> ReadOptionLine(std::string_view line) {
    const std::vector<std::string_view> words = Words(line);
    if (words.size() < 3 || words[0] != "option" || words[1] != "name") return std::nullopt;
    OptionLine option;
    std::size_t i = 2;
    for (; i < words.size() && words[i] != "type"; ++i) {
        if (!option.name.empty()) option.name += ' ';
        option.name += words[i];
    }
    for (; i + 1 < words.size(); ++i) {
        if (words[i] == "type") option.spin = words[i + 1] == "spin";
        if (words[i] == "min") option.min = IntegerOf(words[i + 1]);
        if (words[i] == "max") option.max = IntegerOf(words[i + 1]);
    }
    return option;
}

// Values below 1 are raised to 1, so a Depth limit left at its default 0 becomes "go depth 1".
std::string GoCommand(const SearchLimit& limit) {
    switch (limit.kind) {
        case SearchLimit::Kind::Depth:
            return "go depth " + std::to_string(std::max(1, limit.value));
        case SearchLimit::Kind::MoveTime:
            return "go movetime " + std::to_string(std::max(1, limit.value));
        case SearchLimit::Kind::Infinite:
            break;
    }
    return "go infinite";
}

}  // namespace

UciClient::~UciClient() {
    Quit();
}

// True means only that the program runs and "uci" was written; the engine's answer is seen later
// by Pump. The options are just stored here, as SendOptions needs to know first what the engine
// offers.
bool UciClient::Launch(const std::string& path, const EngineOptions& options,
                       const EngineTimeouts& timeouts) {
    options_ = options;
    timeouts_ = timeouts;
    name_.clear();
    offered_.clear();
    lines_.clear();
    best_.reset();
    pending_.reset();
    failure_.clear();
    const std::string problem = process_.Start(path);
    if (!problem.empty()) {
        state_ = State::Failed;
        failure_ = "The engine could not be started: " + problem;
        return false;
    }
    state_ = State::Starting;
    Send("uci");
    // Send may have ended in Fail, which clears the deadline; it must not be set again for a dead
    // engine.
    if (state_ == State::Starting) Await(timeouts_.startMs, "\"uci\"");
    return state_ != State::Failed;
}

// Only one request waits at a time, so a newer one replaces an older one that has not started.
void UciClient::Analyse(const SearchRequest& request) {
    switch (state_) {
        case State::Starting:
        case State::Readying:
        case State::Stopping:
            pending_ = request;
            break;
        case State::Ready:
            pending_ = request;
            StartSearch();
            break;
        case State::Searching:
            pending_ = request;
            Send("stop");
            // The state is read again because a failed Send sets Failed, which Stopping would
            // overwrite.
            if (state_ == State::Searching) {
                state_ = State::Stopping;
                Await(timeouts_.answerMs, "\"stop\"");
            }
            break;
        case State::Idle:
        case State::Failed:
        case State::Closed:
            break;
    }
}

void UciClient::Stop() {
    // Dropped before the state check, so that a request waiting behind an earlier "stop" does not
    // start when "bestmove" arrives.
    pending_.reset();
    if (state_ != State::Searching) return;
    Send("stop");
    if (state_ == State::Searching) {
        state_ = State::Stopping;
        Await(timeouts_.answerMs, "\"stop\"");
    }
}

bool UciClient::Pump(int waitMs) {
    if (state_ == State::Idle || state_ == State::Failed || state_ == State::Closed) return false;
    // Never wait past the engine's time: a timeout is told when it falls due.
    if (deadline_) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(*deadline_ - Clock::now())
                .count();
        // With 80 ms left a wait of 200 becomes 80; past the deadline it is 0, and what has
        // already arrived is still read. waitMs must not be negative here, as clamp needs ordered
        // bounds.
        waitMs = static_cast<int>(std::clamp<long long>(left, 0, waitMs));
    }
    std::vector<std::string> received;
    const bool open = process_.ReadLines(waitMs, received);
    bool changed = false;
    for (const std::string& line : received) {
        if (state_ == State::Failed) break;
        // Take stands left of the || so that it runs for each line, even once changed is true.
        changed = Take(line) || changed;
    }
    if (state_ == State::Failed) return true;
    // Checked after the lines are taken, so a last "bestmove" still counts. The short wait gives
    // the program time to end, so that the message can say how.
    if (!open) {
        process_.WaitForExit(200);
        const std::string how = process_.ExitDescription();
        Fail("The engine has ended" + (how.empty() ? std::string() : " (" + how + ")"));
        return true;
    }
    // Checked after reading, so an answer that came in during this call has already cleared or
    // replaced the deadline.
    if (deadline_ && Clock::now() >= *deadline_) {
        // A quoted awaited_ names a command: "uci" gives: The engine did not answer "uci" within
        // 5000 ms. Otherwise it is the rest of the sentence, as StartSearch passes it.
        Fail(awaited_.starts_with("\"") ? "The engine did not answer " + awaited_ + " within " +
                                              std::to_string(awaitedMs_) + " ms"
                                        : "The engine did not " + awaited_);
        return true;
    }
    return changed;
}

void UciClient::Quit() {
    if (state_ == State::Idle || state_ == State::Closed) return;
    if (state_ != State::Failed && process_.Started()) {
        // Written directly and not through Send, so that an engine already gone does not turn
        // closing into a failure.
        if (Busy()) process_.WriteLine("stop");
        process_.WriteLine("quit");
        if (!process_.WaitForExit(timeouts_.quitMs)) process_.Kill();
    }
    process_.Kill();
    // Failed is kept, so the state still matches the message in Failure().
    if (state_ != State::Failed) state_ = State::Closed;
    deadline_.reset();
}

std::vector<EngineLine> UciClient::Lines() const {
    std::vector<EngineLine> lines;
    for (const auto& [number, line] : lines_)
        lines.push_back(line);
    return lines;
}

// A failed write is told only through state_, so callers look at it before they set a new state.
void UciClient::Send(const std::string& line) {
    if (state_ == State::Failed || state_ == State::Closed) return;
    if (!process_.WriteLine(line)) {
        process_.WaitForExit(200);
        const std::string how = process_.ExitDescription();
        Fail("The engine has ended" + (how.empty() ? std::string() : " (" + how + ")"));
    }
}

// The lines and the analysed request are left alone, so a display can go on showing the last
// results.
void UciClient::Fail(const std::string& message) {
    state_ = State::Failed;
    failure_ = message;
    pending_.reset();
    deadline_.reset();
    process_.Kill();
}

void UciClient::Await(int ms, std::string what) {
    deadline_ = Clock::now() + std::chrono::milliseconds(ms);
    awaited_ = std::move(what);
    awaitedMs_ = ms;
}

// Returns true when a display should refresh. The state decides which lines mean anything; others
// change nothing.
bool UciClient::Take(const std::string& line) {
    switch (state_) {
        case State::Starting: {
            const std::vector<std::string_view> words = Words(line);
            if (words.empty()) return false;
            if (words[0] == "id" && words.size() >= 3 && words[1] == "name") {
                // words[2] points into line, so the difference is its offset there. Cutting from
                // line keeps the blanks inside the name.
                const auto from = static_cast<std::size_t>(words[2].data() - line.data());
                name_ = line.substr(from, 64);
                while (!name_.empty() && (name_.back() == ' ' || name_.back() == '\t'))
                    name_.pop_back();
            } else if (words[0] == "option") {
                TakeOption(line);
            } else if (words[0] == "uciok") {
                // The options go out before "isready", so "readyok" also tells that the engine has
                // dealt with them.
                SendOptions();
                Send("isready");
                if (state_ == State::Failed) return true;
                state_ = State::Readying;
                Await(timeouts_.answerMs, "\"isready\"");
            }
            return false;
        }
        case State::Readying:
            if (Words(line) == std::vector<std::string_view>{"readyok"}) {
                state_ = State::Ready;
                // Cleared before StartSearch, which may set a deadline of its own.
                deadline_.reset();
                if (pending_) StartSearch();
                return true;
            }
            return false;
        case State::Searching:
        case State::Stopping: {
            if (std::optional<BestMove> best = ParseBestMoveLine(line)) {
                best_ = std::move(best);
                state_ = State::Ready;
                deadline_.reset();
                // With a request waiting, StartSearch clears best_ again, so a stopped search's
                // move stays only when no new search follows.
                if (pending_) StartSearch();
                return true;
            }
            const std::optional<InfoLine> info = ParseInfoLine(line);
            if (!info) return false;
            if (info->nodes) nodes_ = *info->nodes;
            if (info->nodesPerSecond) nps_ = *info->nodesPerSecond;
            const int number = info->multiPv.value_or(1);
            // Without both moves and a score the stored line stays as it was; only a node count is
            // then worth a refresh. Numbers above the MultiPV given are ignored.
            if (info->pv.empty() || !info->score || number > acceptedLines_)
                return info->nodes.has_value();
            EngineLine& kept = lines_[number];
            kept.multiPv = number;
            // A report without a depth keeps the one known before.
            kept.depth = info->depth.value_or(kept.depth);
            kept.selectiveDepth = info->selectiveDepth.value_or(kept.selectiveDepth);
            kept.score = *info->score;
            kept.pv = info->pv;
            return true;
        }
        case State::Idle:
        case State::Ready:
        case State::Failed:
        case State::Closed:
            break;
    }
    return false;
}

void UciClient::TakeOption(const std::string& line) {
    const std::optional<OptionLine> option = ReadOptionLine(line);
    if (!option || option->name.empty()) return;
    OfferedOption& offered = offered_[option->name];
    offered.spin = option->spin;
    // A missing minimum counts as 0 and a missing maximum as the minimum, so "min 1" alone allows
    // just 1.
    offered.min = option->min.value_or(0);
    offered.max = option->max.value_or(offered.min);
}

void UciClient::SendOptions() {
    // Stays 1 when the engine offers no MultiPV spin option.
    acceptedLines_ = 1;
    const std::pair<const char*, int> wanted[] = {
        {"Threads", options_.threads}, {"Hash", options_.hashMb}, {"MultiPV", options_.lines}};
    for (const auto& [name, value] : wanted) {
        const auto offered = offered_.find(name);
        if (offered == offered_.end() || !offered->second.spin) continue;
        // The inner max keeps the bounds ordered for clamp if the engine gives a maximum below its
        // minimum. Three lines wanted with limits 1 to 2 gives 2, and acceptedLines_ follows.
        const int given = std::clamp(value, offered->second.min,
                                     std::max(offered->second.min, offered->second.max));
        Send("setoption name " + std::string(name) + " value " + std::to_string(given));
        if (std::string_view(name) == "MultiPV") acceptedLines_ = std::max(1, given);
    }
}

// pending_ must hold a request and no search may be running.
void UciClient::StartSearch() {
    analysed_ = std::move(*pending_);
    pending_.reset();
    lines_.clear();
    best_.reset();
    nodes_ = 0;
    nps_ = 0;
    std::string position = "position fen " + analysed_.startFen;
    if (!analysed_.moves.empty()) {
        position += " moves";
        for (const std::string& move : analysed_.moves)
            position += " " + move;
    }
    Send(position);
    Send(GoCommand(analysed_.limit));
    if (state_ == State::Failed) return;
    state_ = State::Searching;
    if (analysed_.limit.kind == SearchLimit::Kind::MoveTime) {
        // A search of 2000 ms with the default answerMs gets 5000 ms in all. Depth and infinite
        // searches have no deadline, since their length is not known.
        Await(analysed_.limit.value + timeouts_.answerMs, "end its search in time");
    } else {
        deadline_.reset();
    }
}

}  // namespace qor::engine
