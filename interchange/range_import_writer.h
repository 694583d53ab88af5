// The game files of a range import, created in its new folder by one writer: the games
// imported side by side hand their files over, so that only one thread at a time adds names
// to the folder (threads that each create their own files wait on the folder's lock more
// than they write).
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
    // `ownThread`: files are written by a thread of the writer's own while the callers go on;
    // without it each Write writes before it returns. `written` (may be null) counts the
    // files done, written or not.
    GameFileWriter(const std::filesystem::path& folder, bool ownThread,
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
    std::thread thread_;
};

}  // namespace qor
