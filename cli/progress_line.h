// One line of progress on stderr for a long run of qor (import, export, library build, backup,
// compress, search): the items done, how many a second and the time left. It is drawn only
// when stderr is a terminal and the run has lasted a second, redrawn in place a few times a
// second and wiped at the end; into a file or a pipe it writes nothing at all.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "cli/commands.h"

namespace qor::cli {

// "1,234 of 10,000 games, 850 a second, 0:11 left"; without a total, the count and the rate;
// the rate and the time left only once a tenth of a second has passed.
std::string ProgressText(long done, std::optional<long> total, double seconds,
                         std::string_view items);

class ProgressLine {
  public:
    ProgressLine(CommandIo& io, std::string items, std::optional<long> total = std::nullopt);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // The counter the work adds to, from any thread.
    std::atomic<int>& Done() { return done_; }
    void SetTotal(long total) { total_ = total; }
    // Wipes the line for good, before the command prints its results.
    void Finish();

  private:
    void Draw(double seconds);

    CommandIo& io_;
    std::string items_;
    std::atomic<long> total_;  // below 0: unknown
    std::atomic<int> done_{0};
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    bool drawn_ = false;
    std::thread painter_;
};

// The game files of a folder and its subfolders, counted as the walks of the reports, the
// backup and the library builder take them: the total of their progress line.
long GameFilesBelow(const std::filesystem::path& folder);

}  // namespace qor::cli
