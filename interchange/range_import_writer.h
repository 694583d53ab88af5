// The game files of a range import, created in its new folder by a writer with a few threads
// of its own: the games imported side by side hand their files over, so that only a few
// threads at a time add names to the folder (every thread creating its own files waits on
// the folder's lock more than it writes) while the games go on being read.
//
// Each file appears whole or not at all: it is written unnamed in the folder and then given
// its name, never over a file already there; where the file system cannot do that, it is
// written under a temporary name and renamed, as every other file of the program.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace qor {

struct GameFileOrder {
    int number = 0;     // of the game
    std::string name;   // of its file in the folder
    std::string bytes;  // the file's text
    long long plies = 0;
    bool whole = false;  // the game was read to its end
    std::string pgn;     // the game's PGN text, handed back when the file cannot be written
};

struct GameFileResult {
    int number = 0;
    std::string name;
    std::error_code error;  // empty when written
    std::string pgn;
};

struct GameFileTotals {
    int written = 0;
    int whole = 0;  // of those, the games read to their end
    long long plies = 0;
    std::vector<GameFileResult> failures;  // in the order tried
};

class GameFileWriter {
  public:
    // With `threads` of its own, the writer writes while the callers go on; with none, each
    // Write writes before it returns (then only one caller may write). `written` (may be
    // null) counts the files done, written or not.
    GameFileWriter(const std::filesystem::path& folder, unsigned threads,
                   std::atomic<int>* written = nullptr);
    GameFileWriter(const GameFileWriter&) = delete;
    GameFileWriter& operator=(const GameFileWriter&) = delete;
    ~GameFileWriter();

    // Hands a file over; waits while many are waiting to be written, so memory stays bounded.
    void Write(GameFileOrder order);
    // Waits until every file handed over is done: what was written, and what could not be.
    GameFileTotals Finish();

  private:
    void Run();
    std::error_code Create(const GameFileOrder& order) const;
    void Count(GameFileOrder& order, std::error_code error);

    std::filesystem::path folder_;
    int folderDescriptor_ = -1;
    std::atomic<int>* written_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<GameFileOrder> waiting_;
    GameFileTotals totals_;
    bool closing_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace qor
