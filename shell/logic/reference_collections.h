// Library > Reference collections: the PGN files registered as reference collections, the
// state of each one's index, and a build of one running beside the window with its progress
// and a way to cancel it. The window shows the lines and polls the build.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "reference/collection.h"

namespace qor {

struct CollectionLine {
    std::string name;        // the PGN's file name
    std::string folder;      // the PGN's folder
    std::string games;       // "12,345", or "" when the index cannot be opened
    std::string state;       // "up to date", "stale: ...", "missing", ...
    bool needsBuild = true;  // missing, stale, grown, damaged or foreign, and the PGN is there
};

// One line per collection: its index checked against its PGN, and opened for the count of
// games when it is up to date.
std::vector<CollectionLine> CollectionLines(const std::vector<reference::Collection>& collections);

// "120,000 games read, 45,000 games/s, 12 s left".
std::string BuildProgressText(const reference::BuildProgress& progress);
// 0 to 100, by the bytes read.
int BuildProgressPercent(const reference::BuildProgress& progress);

// What a finished build tells the user: its summary, then each game left out ("Game 17
// (line 340): ...") and the index's other reasons.
std::vector<std::string> BuildReportLines(const reference::BuildOutcome& outcome);

// A build of one collection's index on a thread of its own.
class CollectionBuild {
  public:
    CollectionBuild() = default;
    ~CollectionBuild();  // cancels a running build and waits for it
    CollectionBuild(const CollectionBuild&) = delete;
    CollectionBuild& operator=(const CollectionBuild&) = delete;

    // Starts building; false when a build is running already.
    bool Start(const reference::Collection& collection, int depth = reference::kDefaultDepth);
    bool Running() const { return thread_.joinable() && !done_.load(); }
    bool Started() const { return thread_.joinable(); }
    void Cancel() { cancel_.store(true); }
    // The last progress the builder reported, if any yet.
    std::optional<reference::BuildProgress> Progress() const;
    // Once the build has ended: its outcome (given once; the build can then start again).
    std::optional<reference::BuildOutcome> TakeOutcome();
    // Waits for the build to end and gives its outcome.
    reference::BuildOutcome Wait();
    const reference::Collection& Building() const { return collection_; }

  private:
    reference::Collection collection_;
    std::thread thread_;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> done_{false};
    mutable std::mutex mutex_;
    std::optional<reference::BuildProgress> progress_;
    reference::BuildOutcome outcome_;
};

}  // namespace qor
