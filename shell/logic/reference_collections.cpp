/*
 * Turns the state of reference collections and their builds into text for a window, and runs one
 * build at a time on a worker thread. CollectionBuild shares its state with that thread: progress
 * and outcome pass under the mutex, while two atomic flags carry the cancel request and the end of
 * the work. The owner calls Start, polls Progress, and collects the result through TakeOutcome or
 * Wait, which join the thread and so make the object ready for another Start.
 */
#include "shell/logic/reference_collections.h"

#include <cmath>

#include "reference/reference_index.h"
#include "shell/logic/reference_pane.h"

namespace qor {

std::vector<CollectionLine> CollectionLines(const std::vector<reference::Collection>& collections) {
    std::vector<CollectionLine> lines;
    for (const reference::Collection& collection : collections) {
        CollectionLine line;
        line.name = collection.pgn.filename().string();
        line.folder = collection.pgn.parent_path().string();
        const reference::IndexCheck check =
            reference::CheckIndex(collection.pgn, collection.indexFolder);
        line.state = reference::StateText(check.state);
        // False for a missing PGN, as there is nothing to build from. Otherwise it stays true
        // unless the index checks as up to date and also opens.
        line.needsBuild = check.state != reference::IndexState::PgnMissing;
        if (!check.reason.empty() && check.state != reference::IndexState::Missing)
            line.state += ": " + check.reason;
        if (check.state == reference::IndexState::UpToDate) {
            const reference::OpenAnswer opened =
                reference::ReferenceIndex::Open(collection.indexFolder);
            if (opened.index) {
                line.games = GroupedNumber(opened.index->Info().games);
                line.needsBuild = false;
            } else {
                // The open found something the check did not, so its state replaces the earlier
                // text.
                line.state = reference::StateText(opened.check.state);
                if (!opened.check.reason.empty()) line.state += ": " + opened.check.reason;
            }
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string BuildProgressText(const reference::BuildProgress& progress) {
    std::string text = GroupedNumber(progress.games) + " games read";
    if (progress.gamesPerSecond > 0)
        text += ", " + GroupedNumber(std::llround(progress.gamesPerSecond)) + " games/s";
    if (progress.secondsLeft >= 0)
        text += ", " + GroupedNumber(std::llround(progress.secondsLeft)) + " s left";
    return text;
}

int BuildProgressPercent(const reference::BuildProgress& progress) {
    if (progress.bytesTotal <= 0) return 0;
    const double part =
        static_cast<double>(progress.bytesRead) / static_cast<double>(progress.bytesTotal);
    // Cut down, not rounded: 999 of 1,000 bytes gives 99, so 100 appears only once the whole file
    // is read.
    return static_cast<int>(std::clamp(part, 0.0, 1.0) * 100);
}

std::vector<std::string> BuildReportLines(const reference::BuildOutcome& outcome) {
    std::vector<std::string> lines = {reference::BuildSummary(outcome)};
    for (const reference::UnreadableGame& game : outcome.unreadable)
        lines.push_back(reference::UnreadableText(game));
    for (const std::string& reason : outcome.outcome.reasons)
        lines.push_back(reason);
    return lines;
}

CollectionBuild::~CollectionBuild() {
    // The worker uses members of this object, and destroying a joinable std::thread ends the
    // program, so the join must come first.
    cancel_.store(true);
    if (thread_.joinable()) thread_.join();
}

bool CollectionBuild::Start(const reference::Collection& collection, int depth) {
    if (thread_.joinable()) {
        // A finished build whose outcome was not taken still leaves the thread joinable; it is
        // joined here because assigning over a joinable std::thread calls std::terminate.
        if (!done_.load()) return false;
        thread_.join();
    }
    collection_ = collection;
    cancel_.store(false);
    done_.store(false);
    {
        const std::lock_guard lock(mutex_);
        progress_.reset();
    }
    thread_ = std::thread([this, depth] {
        reference::BuildRequest request;
        request.pgn = collection_.pgn;
        request.indexFolder = collection_.indexFolder;
        request.depth = depth;
        request.cancel = &cancel_;
        request.progress = [this](const reference::BuildProgress& progress) {
            const std::lock_guard lock(mutex_);
            progress_ = progress;
        };
        reference::BuildOutcome outcome = reference::BuildIndex(request);
        {
            const std::lock_guard lock(mutex_);
            outcome_ = std::move(outcome);
        }
        // Set last, so that a poller seeing it finds the outcome already stored.
        done_.store(true);
    });
    return true;
}

std::optional<reference::BuildProgress> CollectionBuild::Progress() const {
    const std::lock_guard lock(mutex_);
    return progress_;
}

std::optional<reference::BuildOutcome> CollectionBuild::TakeOutcome() {
    if (!thread_.joinable() || !done_.load()) return std::nullopt;
    thread_.join();
    const std::lock_guard lock(mutex_);
    return std::move(outcome_);
}

reference::BuildOutcome CollectionBuild::Wait() {
    if (!thread_.joinable()) return {};
    thread_.join();
    const std::lock_guard lock(mutex_);
    return std::move(outcome_);
}

}  // namespace qor
