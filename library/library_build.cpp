#include "library/library_build.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "core/fatal_error.h"
#include "core/notation.h"
#include "core/refresh.h"
#include "game/game_tree.h"
#include "library/hash_side_file.h"
#include "library/library_key.h"
#include "library/library_switch.h"
#include "library/position_hash.h"
#include "library/position_library.h"
#include "platform/headless_platform.h"
#include "storage/game_file.h"
#include "storage/scan_game_files.h"
#include "storage/text_file.h"

namespace qor {

namespace fs = std::filesystem;

namespace {

// One node whose children are being walked, with the position before its move.
struct WalkFrame {
    const MoveNode* node;
    const MoveNode* firstChild;
    const MoveNode* nextChild;
    int depth;
    Position before;
    std::uint64_t hashBefore;
};

void MakeMove(Position& position, const MoveNode& node, std::string& entry) {
    entry.assign(node.IsGameMove ? "* " : "? ");
    entry += node.LongMove.View();
    ApplyMove(position, DecodeLongMoveIn(position, entry), node.Parent->Id);
}

std::string StartFolderOf(const fs::path& folder) {
    std::error_code error;
    std::string text = fs::absolute(folder, error).lexically_normal().string();
    // The size test keeps a lone "/" whole; "/data/games/" becomes "/data/games".
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

}  // namespace

void CollectGamePositions(Game& game, std::int32_t gameNumber, int maxDepth,
                          std::vector<LibraryEntry>& out, std::vector<std::uint64_t>* hashes) {
    const MoveNode* root = game.rootNode;
    if (root == nullptr) return;
    game.currentNode = game.rootNode;
    Position& position = game.position;
    position = StartPosition(game);
    std::vector<WalkFrame> stack;
    // A depth far beyond any game must not reserve for levels that never come.
    stack.reserve(static_cast<std::size_t>(std::clamp(maxDepth, 0, 256)) + 1);
    auto open = [maxDepth](const MoveNode* node, int depth) {
        const MoveNode* first = depth < maxDepth ? node->FirstChild : nullptr;
        return WalkFrame{node, first, first, depth, {}, 0};
    };
    stack.push_back(open(root, 0));
    std::string entry;
    // The strong hash follows the moves made and taken back, as the position does.
    std::uint64_t hash = hashes != nullptr ? PositionHash(position) : 0;
    while (!stack.empty()) {
        WalkFrame& top = stack.back();
        if (top.nextChild == nullptr) {
            if (top.node != root) {
                const std::int32_t id = top.node->IsGameMove ? top.node->Id : -top.node->Id;
                out.push_back({gameNumber, id, ComputeLibraryKey(position).Packed()});
                if (hashes != nullptr) hashes->push_back(hash);
                position = top.before;  // takes the move back
                hash = top.hashBefore;
            }
            stack.pop_back();
            continue;
        }
        const MoveNode* child = top.nextChild;
        const MoveNode* sibling = child->NextSibling;
        top.nextChild = sibling == top.firstChild ? nullptr : sibling;
        WalkFrame frame = open(child, top.depth + 1);
        frame.before = position;
        frame.hashBefore = hash;
        MakeMove(position, *child, entry);
        if (hashes != nullptr) hash = PositionHashAfter(frame.before, hash, position);
        stack.push_back(frame);  // invalidates top
    }
}

std::unordered_map<std::int32_t, std::uint64_t> ReplayedNodeHashes(const std::string& path) {
    std::unordered_map<std::int32_t, std::uint64_t> byNode;
    HeadlessPlatform quiet;
    Session session(quiet);
    if (path.size() > decltype(AppState::gameFileName)::Capacity()) return byNode;
    session.app.refreshSuspended = true;
    session.app.gameFileName = path;
    if (!LoadGame(session, false)) return byNode;
    std::vector<LibraryEntry> entries;
    std::vector<std::uint64_t> hashes;
    try {
        // Every depth: the library's depth is not known here, and the walk is cheap.
        CollectGamePositions(session.game, 1, std::numeric_limits<int>::max(), entries, &hashes);
    } catch (const FatalError&) {
        return byNode;
    }
    byNode.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        byNode.emplace(entries[i].nodeId, hashes[i]);
    return byNode;
}

std::string LibraryCreatedMessage(int games, std::int64_t positions) {
    return LibraryInformation(games, positions) + "  Reload RIDUzure";
}

LibraryGameReading LibraryPositionsOf(Game& game, std::string_view storedPath, int maxDepth) {
    LibraryGameReading reading;
    reading.text = MakeGameText(storedPath, game.header.Result, game.header.IPlayed);
    if (reading.text.size() > kGameTextCapacity) {
        reading.reason = "its path is too long for the library";
    } else {
        try {
            CollectGamePositions(game, 0, maxDepth, reading.entries, &reading.hashes);
            reading.outcome = LibraryGameReading::Outcome::Included;
        } catch (const FatalError&) {
            reading.reason = "a stored move cannot be played";
        }
    }
    if (reading.outcome != LibraryGameReading::Outcome::Included) {
        reading.text.clear();
        reading.entries.clear();
        reading.hashes.clear();
    }
    return reading;
}

LibraryGameReading ReadGameForLibrary(Session& session, const fs::path& file,
                                      const fs::path& startFolder, int maxDepth) {
    AppState& app = session.app;
    LibraryGameReading reading;
    const std::string path = file.string();
    app.refreshSuspended = true;
    NewGame(session, false);
    // The reader takes the name from gameFileName, which holds what the system opens.
    const bool fits = path.size() <= decltype(AppState::gameFileName)::Capacity();
    app.gameFileName = path;
    if (!fits) {
        reading.reason = "its name is too long";
    } else if (!LoadGame(session, false)) {
        reading.reason = "it cannot be read";
    } else if (session.header.ExcludedFromLibrary) {
        reading.outcome = LibraryGameReading::Outcome::Excluded;
    } else {
        const std::string relative = file.lexically_relative(startFolder).string();
        reading = LibraryPositionsOf(session.game, relative.empty() ? path : relative, maxDepth);
    }
    app.modified = false;
    return reading;
}

namespace {

// An entry of the scan: a game file, or an entry named like one that is none.
struct ScannedEntry {
    fs::path path;
    std::string oddness;  // what the entry is when it is no game file
};

// A game file read on a worker, with what its reading showed.
struct WorkerReading {
    LibraryGameReading reading;
    std::vector<RecordedMessage> messages;
    // The reader wanted to save the file (a file of an old layout is brought up to date):
    // only the caller's session can, so the file is read again there.
    bool wantsSave = false;
    // The file's time just after it was read, for an included game.
    std::optional<DateTime> modificationTime;
    std::exception_ptr failure;
};

// A session of its own for reading game files off the caller's thread: what the reading
// shows is kept for the caller, and a save the reader asks for is only noted.
struct ReadingSession {
    ReadingSession() : session(quiet) {
        session.saveGame = [this](Session&) {
            wantsSave = true;
            return true;
        };
    }
    HeadlessPlatform quiet;
    Session session;
    bool wantsSave = false;
};

// Reads the game files of the scan on worker threads while the scan goes on, and hands the
// readings out in the order of the scan. The caller's thread reads too while the next file
// it wants is not read yet, so that it does not sleep and wake for every file. The workers
// run at most a bounded number of files ahead of the one taken, and what is taken is
// dropped, so that only that many readings are held at once.
class ParallelReader {
  public:
    // The times of the files come from the platform, which answers from any thread.
    ParallelReader(Platform& times, const fs::path& startFolder, int maxDepth, int jobs)
        : times_(times),
          startFolder_(startFolder),
          maxDepth_(maxDepth),
          lookAhead_(static_cast<std::size_t>(jobs) * 64) {
        // The caller's thread is one of the readers. Threads the system will not start are
        // done without: the caller's thread reads whatever nobody else takes.
        try {
            for (int j = 1; j < jobs; ++j)
                workers_.emplace_back([this] { Work(); });
        } catch (const std::system_error&) {
        }
    }
    ParallelReader(const ParallelReader&) = delete;
    ParallelReader& operator=(const ParallelReader&) = delete;
    ~ParallelReader() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        moreWork_.notify_all();
        for (std::thread& worker : workers_)
            worker.join();
    }

    // Only the caller's thread adds and takes; the workers read the items they claim.
    void Add(ScannedEntry entry) {
        bool wake = false;
        {
            const std::lock_guard lock(mutex_);
            items_.emplace_back().entry = std::move(entry);
            // Idle workers are woken for a batch, not for every entry.
            wake = idle_ > 0 && Unclaimed() >= kBatch;
        }
        if (wake) moreWork_.notify_one();
    }
    void EndOfEntries() {
        {
            const std::lock_guard lock(mutex_);
            ended_ = true;
        }
        moreWork_.notify_all();
    }
    // Whether entries were added that are not taken yet, and whether the next one is read.
    bool AnyLeft() const { return !items_.empty(); }
    bool NextIsRead() const {
        return !items_.empty() && items_.front().done.load(std::memory_order_acquire);
    }
    // The next entry and its reading, once it is read.
    std::pair<ScannedEntry, WorkerReading> TakeNext() {
        Item& front = items_.front();
        while (!front.done.load(std::memory_order_acquire)) {
            Item* unclaimed = nullptr;
            {
                const std::lock_guard lock(mutex_);
                if (Unclaimed() > 0) unclaimed = &items_[next_++ - taken_];
            }
            if (unclaimed == nullptr) {
                front.done.wait(false, std::memory_order_acquire);
                break;
            }
            Read(*unclaimed, own_);
        }
        std::pair<ScannedEntry, WorkerReading> taken{std::move(front.entry),
                                                     std::move(front.reading)};
        bool wake = false;
        {
            const std::lock_guard lock(mutex_);
            items_.pop_front();
            ++taken_;
            wake = idle_ > 0 && Unclaimed() > 0 && next_ < taken_ + lookAhead_;
        }
        if (wake) moreWork_.notify_one();
        return taken;
    }

  private:
    // Workers claim files a few at a time, so that they meet at the lock less often.
    static constexpr std::size_t kBatch = 8;

    struct Item {
        ScannedEntry entry;
        WorkerReading reading;
        std::atomic<bool> done{false};
    };

    // Entries added that nobody has claimed; under the lock.
    std::size_t Unclaimed() const { return taken_ + items_.size() - next_; }

    void Work() {
        ReadingSession reading;
        std::vector<Item*> claimed;
        for (;;) {
            claimed.clear();
            bool wakeAnother = false;
            {
                std::unique_lock lock(mutex_);
                ++idle_;
                moreWork_.wait(lock, [this] {
                    return stopping_ || (ended_ && Unclaimed() == 0) ||
                           (Unclaimed() > 0 && next_ < taken_ + lookAhead_);
                });
                --idle_;
                if (stopping_ || Unclaimed() == 0) return;
                // The deque's elements stay where they are while others are added or taken.
                const std::size_t end =
                    std::min({next_ + kBatch, taken_ + items_.size(), taken_ + lookAhead_});
                for (; next_ < end; ++next_)
                    claimed.push_back(&items_[next_ - taken_]);
                wakeAnother = idle_ > 0 && Unclaimed() > 0 && next_ < taken_ + lookAhead_;
            }
            if (wakeAnother) moreWork_.notify_one();
            for (Item* item : claimed)
                Read(*item, reading);
        }
    }

    void Read(Item& item, ReadingSession& reading) {
        if (item.entry.oddness.empty()) {
            WorkerReading& result = item.reading;
            reading.wantsSave = false;
            reading.quiet.messages.clear();
            try {
                result.reading =
                    ReadGameForLibrary(reading.session, item.entry.path, startFolder_, maxDepth_);
            } catch (...) {
                result.failure = std::current_exception();
            }
            result.messages = std::move(reading.quiet.messages);
            reading.quiet.messages.clear();
            result.wantsSave = reading.wantsSave;
            if (result.reading.outcome == LibraryGameReading::Outcome::Included &&
                !result.wantsSave)
                result.modificationTime = times_.FileModificationTime(item.entry.path);
        }
        item.done.store(true, std::memory_order_release);
        item.done.notify_one();
    }

    Platform& times_;
    const fs::path startFolder_;
    const int maxDepth_;
    const std::size_t lookAhead_;
    ReadingSession own_;  // the caller's thread reads on this one
    std::mutex mutex_;
    std::condition_variable moreWork_;
    std::deque<Item> items_;  // from the first not taken
    std::size_t taken_ = 0;   // entries taken so far
    std::size_t next_ = 0;    // the next entry to be claimed
    int idle_ = 0;            // workers waiting for entries
    bool ended_ = false;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

// The cores this process may run on (taskset and containers give fewer than the machine has).
int UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

int JobsFor(int asked) {
    return std::clamp(asked > 0 ? asked : UsableCores(), 1, 64);
}

}  // namespace

LibraryCreationOutcome CreateLibrary(Session& session, const LibraryCreation& request) {
    AppState& app = session.app;
    LibraryCreationOutcome outcome;
    const std::string start = StartFolderOf(request.startFolder);
    const fs::path startPath = PathFromName(start);
    const int maxDepth = request.depth - 1;

    NewGame(session, true);
    RebuildLegalMoves(session);

    std::string games;
    std::string positions;
    std::vector<std::uint64_t> hashes;
    int processed = 0;
    bool counted = false;  // the scan is over, so the gauge knows the count
    if (request.gauge) request.gauge(0);

    auto leaveOut = [&outcome](const std::string& path, std::string_view reason) {
        outcome.memoLines.push_back({"Excluding " + path + " (" + std::string(reason) + ")", true});
        ++outcome.failures;
    };
    auto tellGauge = [&] {
        if (request.gauge && outcome.filesFound != 0)
            request.gauge(processed * 100 / outcome.filesFound);
    };

    // Takes the next file's reading into the library, in the order of the scan.
    auto takeNext = [&](ParallelReader& reader) {
        auto [entry, taken] = reader.TakeNext();
        const std::string path = entry.path.string();
        if (!entry.oddness.empty()) {
            leaveOut(path, entry.oddness);
            return;
        }
        if (taken.failure) std::rethrow_exception(taken.failure);
        LibraryGameReading reading;
        std::optional<DateTime> time = taken.modificationTime;
        if (taken.wantsSave) {
            // Read again where the file can be saved as the reader wants (if the caller can).
            reading = ReadGameForLibrary(session, entry.path, startPath, maxDepth);
            time = session.platform.FileModificationTime(entry.path);
        } else {
            for (const RecordedMessage& message : taken.messages)
                session.platform.ShowMessage(message.text, message.kind);
            reading = std::move(taken.reading);
        }
        ++processed;
        switch (reading.outcome) {
            case LibraryGameReading::Outcome::LeftOut:
                leaveOut(path, reading.reason);
                break;
            case LibraryGameReading::Outcome::Excluded:
                outcome.memoLines.push_back({"Excluding " + path, false});
                break;
            case LibraryGameReading::Outcome::Included: {
                GameRecord record;
                record.text = std::move(reading.text);
                record.modificationTime = time ? DosDateTime(*time) : 0;
                const auto bytes = EncodeGameRecord(record);
                games.append(bytes.data(), bytes.size());
                ++outcome.gamesIncluded;
                for (LibraryEntry& position : reading.entries) {
                    position.gameNumber = outcome.gamesIncluded;
                    AppendPositionRecord(positions, position);
                }
                hashes.insert(hashes.end(), reading.hashes.begin(), reading.hashes.end());
                outcome.positions += static_cast<std::int64_t>(reading.entries.size());
                break;
            }
        }
        if (counted) tellGauge();
        session.platform.ProcessPendingEvents();
    };

    {
        ParallelReader reader(session.platform, startPath, maxDepth, JobsFor(request.jobs));
        // The scan lists the files (and the entries named like game files that are none) in
        // the order in which they are taken; the workers read them as they come, and what
        // they have read is taken in between.
        OddEntries odd;
        odd.visitor = [&reader](const fs::path& entry, std::string_view what) {
            reader.Add({entry, std::string(what)});
        };
        ForEachGameFile(
            startPath,
            [&](const fs::path& file) {
                reader.Add({file, {}});
                ++outcome.filesFound;
                while (reader.NextIsRead())
                    takeNext(reader);
            },
            &session.platform, &odd);
        reader.EndOfEntries();
        // The gauge could not say how far the files taken during the scan went.
        counted = true;
        const int takenEarly = processed;
        for (processed = 1; processed <= takenEarly; ++processed)
            tellGauge();
        processed = takenEarly;
        while (reader.AnyLeft())
            takeNext(reader);
    }

    app.refreshSuspended = false;
    NewGame(session, false);
    app.gameFileName = "";

    Checksum64 binding;
    binding.Add(games);
    binding.Add(positions);
    const std::string side = EncodeHashSideFile(binding.Value(), hashes);
    std::string failure;
    {
        const LibraryFolderLock lock(startPath, true);
        failure = ReplaceLibraryFiles(startPath, games, positions, side);
    }
    if (!failure.empty()) {
        outcome.message = failure;
    } else {
        outcome.written = true;
        outcome.message = LibraryCreatedMessage(outcome.gamesIncluded, outcome.positions);
    }
    return outcome;
}

}  // namespace qor
