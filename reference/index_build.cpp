// The build of an index: the PGN read in large pieces and cut into games, the games parsed on
// several threads, their positions collected in game order into sorted runs on disk, the runs
// merged into the positions file with the summary of wide positions, the manifest last.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <future>
#include <map>
#include <mutex>
#include <queue>
#include <random>
#include <thread>

#include "reference/collection.h"
#include "reference/file_io.h"
#include "reference/index_data.h"
#include "reference/index_files.h"
#include "reference/index_state.h"
#include "reference/move_figures.h"
#include "reference/name_table.h"
#include "reference/pgn_games.h"

namespace qor::reference {

namespace {

using Clock = std::chrono::steady_clock;
using files::GameRecord;
using files::Kind;
using files::PositionRecord;

constexpr std::size_t kReadSize = std::size_t{8} << 20;
constexpr std::size_t kBatchBytes = std::size_t{1} << 20;
constexpr std::size_t kBatchGames = 1024;
constexpr std::size_t kRunRecords = std::size_t{4} << 20;

std::error_code LastError() {
    return {errno, std::generic_category()};
}

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::uint64_t NewGeneration() {
    std::random_device random;
    const auto now = static_cast<std::uint64_t>(Clock::now().time_since_epoch().count());
    return (static_cast<std::uint64_t>(random()) << 32 ^ random() ^ now * 0x9E3779B97F4A7C15ULL) |
           1;
}

// An exclusive lock on the index folder for the length of a build: a second build of the
// same index waits, then finds it built.
class FolderLock {
  public:
    explicit FolderLock(const std::filesystem::path& folder) {
        fd_ = ::open((folder / "build.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW,
                     0644);
        if (fd_ < 0) {
            error_ = LastError();
            return;
        }
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                error_ = LastError();
                break;
            }
        }
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    std::error_code Error() const { return error_; }

  private:
    int fd_ = -1;
    std::error_code error_;
};

struct Batch {
    std::uint64_t sequence = 0;
    std::string bytes;
    std::uint64_t offset = 0;           // of bytes[0] in the PGN
    std::vector<std::uint64_t> starts;  // game starts within bytes, then bytes.size()
    std::vector<std::uint64_t> lines;   // line of each start
    std::vector<ParsedGame> games;      // filled by a worker
};

// Workers parse batches; the results come back in the order the batches went out.
class ParsePool {
  public:
    ParsePool(unsigned workers, int depth) : depth_(depth) {
        for (unsigned i = 0; i < workers; ++i)
            threads_.emplace_back([this] { Work(); });
    }
    ~ParsePool() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (auto& t : threads_)
            t.join();
    }
    void Submit(std::unique_ptr<Batch> batch) {
        {
            std::lock_guard lock(mutex_);
            ++inFlight_;
            work_.push_back(std::move(batch));
        }
        wake_.notify_one();
    }
    std::size_t InFlight() {
        std::lock_guard lock(mutex_);
        return inFlight_;
    }
    // The next batch in order, waiting for it.
    std::unique_ptr<Batch> Next() {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [this] { return finished_.count(nextOut_) != 0; });
        auto node = finished_.extract(nextOut_++);
        --inFlight_;
        return std::move(node.mapped());
    }
    // The next batch in order if it is done.
    std::unique_ptr<Batch> TryNext() {
        std::lock_guard lock(mutex_);
        if (finished_.count(nextOut_) == 0) return nullptr;
        auto node = finished_.extract(nextOut_++);
        --inFlight_;
        return std::move(node.mapped());
    }

  private:
    void Work() {
        for (;;) {
            std::unique_ptr<Batch> batch;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !work_.empty(); });
                if (work_.empty()) return;
                batch = std::move(work_.front());
                work_.pop_front();
            }
            batch->games.reserve(batch->starts.size());
            ParseGames(batch->bytes, batch->offset, batch->lines.front(), depth_, batch->games);
            {
                std::lock_guard lock(mutex_);
                finished_.emplace(batch->sequence, std::move(batch));
            }
            done_.notify_all();
        }
    }

    int depth_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<std::unique_ptr<Batch>> work_;
    std::map<std::uint64_t, std::unique_ptr<Batch>> finished_;
    std::uint64_t nextOut_ = 0;
    std::size_t inFlight_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

// A sorted run of position records on disk, read back in order.
struct RunFile {
    std::filesystem::path path;
    std::uint64_t count = 0;
};

std::error_code WriteRun(const std::filesystem::path& path, std::vector<PositionRecord>& records) {
    std::sort(records.begin(), records.end());
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return LastError();
    std::string buffer;
    buffer.reserve(std::size_t{1} << 20);
    std::error_code error;
    auto flush = [&] {
        const char* at = buffer.data();
        std::size_t left = buffer.size();
        while (left > 0 && !error) {
            const ssize_t n = ::write(fd, at, left);
            if (n < 0) {
                if (errno != EINTR) error = LastError();
            } else {
                at += n;
                left -= static_cast<std::size_t>(n);
            }
        }
        buffer.clear();
    };
    char record[files::kPositionSize];
    for (const auto& r : records) {
        files::PutPosition(record, r);
        buffer.append(record, sizeof record);
        if (buffer.size() >= (std::size_t{1} << 20)) flush();
    }
    flush();
    ::close(fd);
    return error;
}

// Reads a sorted sequence of records: a run file or the positions of the previous index.
class RecordSource {
  public:
    explicit RecordSource(const IndexData* old) : old_(old), count_(old->PositionCount()) {}
    explicit RecordSource(const RunFile& run) : count_(run.count) {
        fd_ = ::open(run.path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd_ < 0) error_ = LastError();
    }
    ~RecordSource() {
        if (fd_ >= 0) ::close(fd_);
    }
    RecordSource(const RecordSource&) = delete;
    RecordSource& operator=(const RecordSource&) = delete;
    std::error_code Error() const { return error_; }

    bool Next(PositionRecord& record) {
        if (read_ >= count_) return false;
        if (old_ != nullptr) {
            record = old_->Position(read_++);
            return true;
        }
        if (at_ >= buffer_.size()) {
            buffer_.resize(std::min<std::uint64_t>(count_ - read_, 65536) * files::kPositionSize);
            std::size_t got = 0;
            while (got < buffer_.size()) {
                const ssize_t n = ::read(fd_, buffer_.data() + got, buffer_.size() - got);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) {
                    error_ = n < 0 ? LastError() : std::make_error_code(std::errc::io_error);
                    return false;
                }
                got += static_cast<std::size_t>(n);
            }
            at_ = 0;
        }
        record = files::GetPosition(buffer_.data() + at_);
        at_ += files::kPositionSize;
        ++read_;
        return true;
    }

  private:
    const IndexData* old_ = nullptr;
    int fd_ = -1;
    std::uint64_t count_ = 0;
    std::uint64_t read_ = 0;
    std::string buffer_;
    std::size_t at_ = 0;
    std::error_code error_;
};

bool BlackMoves(std::uint64_t keyMove) {
    return (keyMove & kBlackMoves) != 0;
}

class Builder {
  public:
    Builder(const BuildRequest& request, BuildOutcome& outcome)
        : request_(request), outcome_(outcome), folder_(request.indexFolder) {}

    enum class Ending : std::uint8_t { Done, Cancelled, Failed, OldPartChanged };
    // Full build, or extension of `old` (already checked) from its end.
    Ending Run(const IndexData* old);
    std::uint64_t Generation() const { return generation_; }

  private:
    bool Cancelled() const {
        return request_.cancel != nullptr && request_.cancel->load(std::memory_order_relaxed);
    }
    bool Fail(std::string reason) {
        outcome_.kind = BuildOutcome::Kind::Failed;
        outcome_.outcome.ok = false;
        outcome_.outcome.reasons.push_back(std::move(reason));
        return false;
    }
    bool FailWrite(const std::filesystem::path& file, const std::error_code& error) {
        return Fail("Cannot write " + file.string() + ": " + ReasonText(error) + ".");
    }
    void Collect(Batch& batch);
    bool FlushRun(bool wait);
    bool Merge(const IndexData* old);
    void Progress(bool force);
    void RemoveRuns();

    const BuildRequest& request_;
    BuildOutcome& outcome_;
    std::filesystem::path folder_;
    std::uint64_t generation_ = NewGeneration();
    files::Manifest manifest_;
    Clock::time_point start_ = Clock::now();
    Clock::time_point lastProgress_ = start_;
    std::uint64_t bytesRead_ = 0;
    std::uint64_t bytesTotal_ = 0;
    std::int64_t gamesRead_ = 0;

    NameTable players_, events_;
    std::unique_ptr<DurableWriter> games_;
    std::uint64_t nextGame_ = 1;
    bool lastEnded_ = true;
    bool hasRatings_ = false;
    std::uint64_t unreadable_ = 0;

    std::vector<PositionRecord> run_;
    std::future<std::error_code> sorting_;
    std::vector<RunFile> runs_;
    std::uint64_t recordsCollected_ = 0;
    std::string writeProblem_;
};

void Builder::Progress(bool force) {
    if (!request_.progress) return;
    const auto now = Clock::now();
    if (!force && now - lastProgress_ < std::chrono::milliseconds(200)) return;
    lastProgress_ = now;
    BuildProgress p;
    p.games = gamesRead_;
    p.bytesRead = static_cast<std::int64_t>(bytesRead_);
    p.bytesTotal = static_cast<std::int64_t>(bytesTotal_);
    const double seconds = Since(start_);
    if (seconds >= 0.1) {
        p.gamesPerSecond = static_cast<double>(gamesRead_) / seconds;
        if (bytesRead_ > 0)
            p.secondsLeft = seconds * static_cast<double>(bytesTotal_ - bytesRead_) /
                            static_cast<double>(bytesRead_);
    }
    request_.progress(p);
}

void Builder::Collect(Batch& batch) {
    char record[files::kGameSize];
    for (ParsedGame& game : batch.games) {
        if (game.empty) continue;
        ++gamesRead_;
        if (nextGame_ > 0xFFFFFFFEULL) {
            writeProblem_ = "The PGN file holds more games than an index can count.";
            return;
        }
        const auto number = static_cast<std::uint32_t>(nextGame_++);
        GameRecord g;
        g.offset = game.offset;
        g.line = static_cast<std::uint32_t>(std::min<std::uint64_t>(game.line, 0xFFFFFFFFULL));
        g.white = players_.Id(game.white);
        g.black = players_.Id(game.black);
        g.event = events_.Id(game.event);
        g.whiteElo = static_cast<std::uint16_t>(game.whiteElo);
        g.blackElo = static_cast<std::uint16_t>(game.blackElo);
        g.year = static_cast<std::uint16_t>(game.year);
        g.result = game.result;
        if (game.whiteElo != 0 || game.blackElo != 0) hasRatings_ = true;
        if (game.setUp) g.flags |= files::game_flags::SetUp;
        if (!game.problem.empty()) {
            g.flags |= files::game_flags::Unreadable;
            ++unreadable_;
            outcome_.unreadable.push_back(UnreadableGame{static_cast<std::int64_t>(number),
                                                         static_cast<std::int64_t>(game.line),
                                                         game.problem});
        }
        lastEnded_ = game.ended;
        files::PutGame(record, g);
        games_->Write(record, sizeof record);
        for (std::size_t i = 0; i < game.keys.size(); ++i) {
            run_.push_back(PositionRecord{files::KeyMove(game.keys[i], game.moves[i]), number});
        }
        recordsCollected_ += game.keys.size();
        if (run_.size() >= kRunRecords && !FlushRun(false)) return;
    }
}

bool Builder::FlushRun(bool wait) {
    if (sorting_.valid()) {
        const auto error = sorting_.get();
        if (error) {
            writeProblem_ = "Cannot write a sorted run into " + folder_.string() + ": " +
                            ReasonText(error) + ".";
            return false;
        }
    }
    if (!run_.empty()) {
        char name[64];
        std::snprintf(name, sizeof name, "%.*srun-%d-%zu",
                      static_cast<int>(kTemporaryPrefix.size()), kTemporaryPrefix.data(),
                      static_cast<int>(::getpid()), runs_.size());
        runs_.push_back(RunFile{folder_ / name, run_.size()});
        auto records = std::make_shared<std::vector<PositionRecord>>(std::move(run_));
        run_ = {};
        run_.reserve(kRunRecords);
        const auto path = runs_.back().path;
        sorting_ =
            std::async(std::launch::async, [records, path] { return WriteRun(path, *records); });
    }
    if (wait && sorting_.valid()) {
        const auto error = sorting_.get();
        if (error) {
            writeProblem_ = "Cannot write a sorted run into " + folder_.string() + ": " +
                            ReasonText(error) + ".";
            return false;
        }
    }
    return true;
}

void Builder::RemoveRuns() {
    if (sorting_.valid()) sorting_.wait();
    for (const auto& run : runs_)
        ::unlink(run.path.c_str());
    runs_.clear();
}

Builder::Ending Builder::Run(const IndexData* old) {
    const std::filesystem::path pgn = CanonicalPgn(request_.pgn);
    const int fd = ::open(pgn.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        Fail("Cannot read " + pgn.string() + ": " + ReasonText(LastError()) + ".");
        return Ending::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        Fail("Cannot read " + pgn.string() + ": it is not a regular file.");
        return Ending::Failed;
    }
    manifest_.pgn = pgn.string();
    manifest_.pgnSize = static_cast<std::uint64_t>(st.st_size);
    manifest_.pgnTime =
        static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    manifest_.depth = static_cast<std::uint32_t>(request_.depth);
    manifest_.generation = generation_;

    std::uint64_t startOffset = 0;
    std::uint64_t startLine = 0;
    files::ContentHash hash;
    games_ =
        std::make_unique<DurableWriter>(folder_ / files::DataFileName(Kind::Games, generation_));
    char header[files::kHeaderSize] = {};
    games_->Write(header, sizeof header);
    if (old != nullptr) {
        const files::Manifest& m = old->Manifest();
        startOffset = m.pgnSize;
        startLine = m.lines;
        // The old part must be what the old index was built from.
        std::string buffer(kReadSize, '\0');
        std::uint64_t at = 0;
        while (at < startOffset) {
            const std::size_t want =
                static_cast<std::size_t>(std::min<std::uint64_t>(kReadSize, startOffset - at));
            const ssize_t n = ::pread(fd, buffer.data(), want, static_cast<off_t>(at));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            hash.Add(buffer.data(), static_cast<std::size_t>(n));
            at += static_cast<std::uint64_t>(n);
        }
        if (at != startOffset || hash.Value() != m.pgnHash) {
            ::close(fd);
            outcome_.outcome.reasons.push_back("The start of " + pgn.string() +
                                               " has changed too; its index is built anew.");
            return Ending::OldPartChanged;
        }
        for (std::uint64_t i = 0; i < old->Players().Count(); ++i)
            players_.Id(old->Players().At(i));
        for (std::uint64_t i = 0; i < old->Events().Count(); ++i)
            events_.Id(old->Events().At(i));
        for (std::uint64_t n = 1; n <= old->GameCount(); ++n) {
            char record[files::kGameSize];
            files::PutGame(record, old->Game(n));
            games_->Write(record, sizeof record);
        }
        nextGame_ = old->GameCount() + 1;
        hasRatings_ = m.hasRatings;
        unreadable_ = m.unreadable;
    }
    bytesTotal_ = manifest_.pgnSize - startOffset;
    run_.reserve(kRunRecords);

    unsigned threads =
        request_.threads != 0 ? request_.threads : std::thread::hardware_concurrency();
    threads = std::max(1u, std::min(threads, 64u));
    const unsigned workers = threads > 1 ? threads - 1 : 1;
    const std::size_t maxInFlight = 3 * workers + 2;
    bool stopped = false;
    {
        ParsePool pool(workers, request_.depth);
        GameSplitter splitter;
        std::string pending;  // bytes from `pendingOffset` on, not yet in a batch
        std::uint64_t pendingOffset = startOffset;
        std::vector<std::uint64_t> starts, lines;  // absolute, of games in `pending`
        starts.push_back(startOffset);
        lines.push_back(startLine + 1);
        std::uint64_t sequence = 0;
        std::uint64_t offset = startOffset;
        std::string chunk(kReadSize, '\0');
        auto collectReady = [&](bool block) {
            while (pool.InFlight() > 0) {
                auto batch = block ? pool.Next() : pool.TryNext();
                if (!batch) break;
                Collect(*batch);
                if (!writeProblem_.empty()) return false;
                block = block && pool.InFlight() >= maxInFlight;
            }
            return true;
        };
        auto dispatch = [&](std::size_t gamesToSend, std::uint64_t endOffset) {
            auto batch = std::make_unique<Batch>();
            batch->sequence = sequence++;
            batch->offset = pendingOffset;
            const std::size_t length = static_cast<std::size_t>(endOffset - pendingOffset);
            batch->bytes.assign(pending.data(), length);
            for (std::size_t i = 0; i < gamesToSend; ++i) {
                batch->starts.push_back(starts[i] - pendingOffset);
                batch->lines.push_back(lines[i]);
            }
            batch->starts.push_back(length);
            pending.erase(0, length);
            pendingOffset = endOffset;
            starts.erase(starts.begin(), starts.begin() + static_cast<std::ptrdiff_t>(gamesToSend));
            lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(gamesToSend));
            pool.Submit(std::move(batch));
        };
        while (offset < manifest_.pgnSize) {
            if (Cancelled()) {
                stopped = true;
                break;
            }
            const std::size_t want = static_cast<std::size_t>(
                std::min<std::uint64_t>(kReadSize, manifest_.pgnSize - offset));
            const ssize_t n = ::pread(fd, chunk.data(), want, static_cast<off_t>(offset));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                ::close(fd);
                RemoveRuns();
                Fail("Cannot read " + pgn.string() + ": " + ReasonText(LastError()) + ".");
                return Ending::Failed;
            }
            if (n == 0) break;  // cut short while we read: the stamp will tell next time
            const auto got = static_cast<std::size_t>(n);
            hash.Add(chunk.data(), got);
            std::vector<std::uint64_t> found, foundLines;
            splitter.Feed(chunk.data(), got, found, foundLines);
            for (std::size_t i = 0; i < found.size(); ++i) {
                starts.push_back(found[i] + startOffset);
                lines.push_back(foundLines[i] + startLine);
            }
            pending.append(chunk.data(), got);
            offset += got;
            bytesRead_ = offset - startOffset;
            // Every start but the last closes a game.
            while (starts.size() > 1) {
                std::size_t send = 0;
                while (send + 1 < starts.size() &&
                       (send < kBatchGames && starts[send + 1] - pendingOffset < kBatchBytes))
                    ++send;
                if (send == 0) send = 1;
                if (send + 1 == starts.size() && send < kBatchGames &&
                    starts[send] - pendingOffset < kBatchBytes)
                    break;  // wait for more games
                dispatch(send, starts[send]);
                if (!collectReady(pool.InFlight() >= maxInFlight)) break;
            }
            if (!writeProblem_.empty()) break;
            Progress(false);
        }
        if (!stopped && writeProblem_.empty()) {
            manifest_.pgnSize = offset;
            // The rest is the last game, ended by the end of the file.
            while (starts.size() > 1)
                dispatch(std::min(starts.size() - 1, kBatchGames),
                         starts[std::min(starts.size() - 1, kBatchGames)]);
            if (!pending.empty()) dispatch(1, offset);
            while (pool.InFlight() > 0 && writeProblem_.empty()) {
                auto batch = pool.Next();
                Collect(*batch);
            }
        }
        manifest_.lines = splitter.Lines() + startLine;
    }
    ::close(fd);
    if (stopped || Cancelled()) {
        RemoveRuns();
        outcome_.kind = BuildOutcome::Kind::Cancelled;
        outcome_.outcome.ok = false;
        outcome_.outcome.reasons.push_back("The build of the index of " + pgn.string() +
                                           " was cancelled; the previous index is kept.");
        return Ending::Cancelled;
    }
    if (!writeProblem_.empty()) {
        RemoveRuns();
        Fail(writeProblem_);
        return Ending::Failed;
    }
    Progress(true);
    manifest_.pgnHash = hash.Value();
    manifest_.cleanEnd = lastEnded_;
    manifest_.hasRatings = hasRatings_;
    manifest_.games = nextGame_ - 1;
    manifest_.unreadable = unreadable_;
    manifest_.players = players_.Count();
    manifest_.events = events_.Count();
    outcome_.gamesAdded = gamesRead_;
    if (!FlushRun(true)) {
        RemoveRuns();
        Fail(writeProblem_);
        return Ending::Failed;
    }
    // The games, players and events, then the positions merged from the runs.
    files::PutHeader(header, Kind::Games, generation_, manifest_.games);
    games_->WriteAt(0, std::string_view(header, sizeof header));
    manifest_.fileSizes[static_cast<int>(Kind::Games)] = games_->Written();
    if (const auto error = games_->Commit()) {
        RemoveRuns();
        FailWrite(games_->Target(), error);
        return Ending::Failed;
    }
    for (auto [kind, table] :
         {std::pair{Kind::Players, &players_}, std::pair{Kind::Events, &events_}}) {
        DurableWriter writer(folder_ / files::DataFileName(kind, generation_));
        files::PutHeader(header, kind, generation_, table->Count());
        writer.Write(header, sizeof header);
        writer.Write(table->Body());
        manifest_.fileSizes[static_cast<int>(kind)] = writer.Written();
        if (const auto error = writer.Commit()) {
            RemoveRuns();
            FailWrite(writer.Target(), error);
            return Ending::Failed;
        }
    }
    if (!Merge(old)) {
        RemoveRuns();
        return outcome_.kind == BuildOutcome::Kind::Cancelled ? Ending::Cancelled : Ending::Failed;
    }
    RemoveRuns();
    DurableWriter manifestWriter(folder_ / files::kManifestName);
    manifestWriter.Write(files::EncodeManifest(manifest_));
    if (const auto error = manifestWriter.Commit()) {
        FailWrite(manifestWriter.Target(), error);
        return Ending::Failed;
    }
    outcome_.kind = old != nullptr ? BuildOutcome::Kind::Extended : BuildOutcome::Kind::Built;
    outcome_.outcome.ok = true;
    outcome_.games = static_cast<std::int64_t>(manifest_.games);
    outcome_.positions = static_cast<std::int64_t>(manifest_.positions);
    return Ending::Done;
}

bool Builder::Merge(const IndexData* old) {
    std::vector<std::unique_ptr<RecordSource>> sources;
    if (old != nullptr && old->PositionCount() > 0)
        sources.push_back(std::make_unique<RecordSource>(old));
    for (const auto& run : runs_) {
        sources.push_back(std::make_unique<RecordSource>(run));
        if (sources.back()->Error())
            return Fail("Cannot read back a sorted run: " + ReasonText(sources.back()->Error()) +
                        ".");
    }
    MappedFile games;
    if (const auto error = games.Open(folder_ / files::DataFileName(Kind::Games, generation_)))
        return Fail("Cannot read back the games: " + ReasonText(error) + ".");
    const std::uint64_t gameCount = manifest_.games;
    auto gameOf = [&](std::uint32_t number) {
        return files::GetGame(games.Data() + files::kHeaderSize + (number - 1) * files::kGameSize);
    };

    DurableWriter positions(folder_ / files::DataFileName(Kind::Positions, generation_));
    DurableWriter summary(folder_ / files::DataFileName(Kind::Summary, generation_));
    char header[files::kHeaderSize] = {};
    positions.Write(header, sizeof header);
    summary.Write(header, sizeof header);
    std::vector<std::uint64_t> buckets(files::kBucketCount + 1, 0);
    std::size_t nextBucket = 0;

    using Head = std::pair<PositionRecord, std::size_t>;
    auto later = [](const Head& a, const Head& b) { return b.first < a.first; };
    std::priority_queue<Head, std::vector<Head>, decltype(later)> heads(later);
    for (std::size_t i = 0; i < sources.size(); ++i) {
        PositionRecord r;
        if (sources[i]->Next(r)) heads.push({r, i});
    }
    std::uint64_t written = 0;
    std::uint64_t summaries = 0;
    std::uint64_t groupKey = 0;
    bool inGroup = false;
    std::vector<std::uint32_t> groupGames;
    MoveFigures gathered;
    std::uint32_t groupCount = 0;
    std::string out;
    out.reserve(std::size_t{1} << 20);
    char record[std::max(files::kPositionSize, files::kSummarySize)];
    auto closeGroup = [&] {
        if (inGroup && groupCount >= files::kSummaryThreshold) {
            gathered.s.keyMove = groupKey;
            files::PutSummary(record, gathered.s);
            summary.Write(record, files::kSummarySize);
            ++summaries;
        }
    };
    std::uint64_t merged = 0;
    while (!heads.empty()) {
        auto [r, source] = heads.top();
        heads.pop();
        PositionRecord next;
        if (sources[source]->Next(next)) {
            heads.push({next, source});
        } else if (sources[source]->Error()) {
            return Fail("Cannot read back a sorted run: " + ReasonText(sources[source]->Error()) +
                        ".");
        }
        if (r.game == 0 || r.game > gameCount) continue;
        if (!inGroup || r.keyMove != groupKey) {
            closeGroup();
            inGroup = true;
            groupKey = r.keyMove;
            groupCount = 0;
            groupGames.clear();
            gathered = MoveFigures{};
        }
        ++groupCount;
        const bool blackMoves = BlackMoves(r.keyMove);
        if (groupCount < files::kSummaryThreshold) {
            groupGames.push_back(r.game);
        } else {
            if (groupCount == files::kSummaryThreshold)
                for (std::uint32_t g : groupGames)
                    gathered.Add(gameOf(g), g, blackMoves);
            gathered.Add(gameOf(r.game), r.game, blackMoves);
        }
        const std::size_t bucket = files::BucketOf(r.keyMove);
        while (nextBucket <= bucket)
            buckets[nextBucket++] = written;
        files::PutPosition(record, r);
        positions.Write(record, files::kPositionSize);
        ++written;
        if ((++merged & 0xFFFFF) == 0 && Cancelled()) {
            outcome_.kind = BuildOutcome::Kind::Cancelled;
            outcome_.outcome.reasons.push_back("The build of the index of " + manifest_.pgn +
                                               " was cancelled; the previous index is kept.");
            return false;
        }
    }
    closeGroup();
    while (nextBucket <= files::kBucketCount)
        buckets[nextBucket++] = written;
    manifest_.positions = written;
    manifest_.summaries = summaries;
    files::PutHeader(header, Kind::Positions, generation_, written);
    positions.WriteAt(0, std::string_view(header, sizeof header));
    files::PutHeader(header, Kind::Summary, generation_, summaries);
    summary.WriteAt(0, std::string_view(header, sizeof header));
    manifest_.fileSizes[static_cast<int>(Kind::Positions)] = positions.Written();
    manifest_.fileSizes[static_cast<int>(Kind::Summary)] = summary.Written();
    DurableWriter bucketFile(folder_ / files::DataFileName(Kind::Buckets, generation_));
    files::PutHeader(header, Kind::Buckets, generation_, files::kBucketCount);
    bucketFile.Write(header, sizeof header);
    std::string table(buckets.size() * 8, '\0');
    for (std::size_t b = 0; b < buckets.size(); ++b)
        files::Put64(table.data() + b * 8, buckets[b]);
    bucketFile.Write(table);
    manifest_.fileSizes[static_cast<int>(Kind::Buckets)] = bucketFile.Written();
    for (DurableWriter* writer : {&positions, &summary, &bucketFile})
        if (const auto error = writer->Commit()) return FailWrite(writer->Target(), error);
    return true;
}

// Removes what earlier builds left: temporaries and files of other generations.
void RemoveLeftovers(const std::filesystem::path& folder, std::uint64_t keep) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        bool ours = name.starts_with(kTemporaryPrefix);
        bool current = false;
        for (int k = 0; k < files::kKindCount; ++k) {
            const auto kind = static_cast<Kind>(k);
            if (name.starts_with(std::string(files::KindName(kind)) + "-") &&
                name.ends_with(".dat")) {
                ours = true;
                if (keep != 0 && name == files::DataFileName(kind, keep)) current = true;
            }
        }
        if (ours && !current) ::unlink(entry.path().c_str());
    }
}

}  // namespace

BuildOutcome BuildIndex(const BuildRequest& request) {
    BuildOutcome outcome;
    const auto start = Clock::now();
    auto finish = [&]() -> BuildOutcome {
        outcome.seconds = Since(start);
        return outcome;
    };
    if (request.depth < 1 || request.depth > 255) {
        outcome.outcome.reasons.push_back("The depth must be 1 to 255 half-moves.");
        return finish();
    }
    std::error_code error;
    std::filesystem::create_directories(request.indexFolder, error);
    if (error || !std::filesystem::is_directory(request.indexFolder)) {
        outcome.outcome.reasons.push_back(
            "Cannot make the index folder " + request.indexFolder.string() + ": " +
            ReasonText(error ? error : std::make_error_code(std::errc::not_a_directory)) + ".");
        return finish();
    }
    FolderLock lock(request.indexFolder);
    if (lock.Error()) {
        outcome.outcome.reasons.push_back("Cannot lock the index folder " +
                                          request.indexFolder.string() + ": " +
                                          ReasonText(lock.Error()) + ".");
        return finish();
    }
    const ManifestCheck check = CheckManifest(request.indexFolder, request.pgn);
    outcome.before = check.check.state;
    if (check.check.state == IndexState::PgnMissing) {
        outcome.outcome.reasons.push_back(check.check.reason);
        return finish();
    }
    // Up to date by the stamps, but its files must also hold what the manifest says.
    std::optional<std::string> unsound;
    if (check.check.state == IndexState::UpToDate && check.manifest) {
        IndexData current;
        unsound = current.Open(request.indexFolder, *check.manifest);
        if (unsound)
            outcome.outcome.reasons.push_back("The index " + request.indexFolder.string() +
                                              " is damaged: " + *unsound + ". It is built anew.");
    }
    if (check.check.state == IndexState::UpToDate && !unsound && !request.force && check.manifest &&
        check.manifest->depth == static_cast<std::uint32_t>(request.depth)) {
        outcome.kind = BuildOutcome::Kind::UpToDate;
        outcome.outcome.ok = true;
        outcome.games = static_cast<std::int64_t>(check.manifest->games);
        outcome.positions = static_cast<std::int64_t>(check.manifest->positions);
        return finish();
    }
    if (check.check.state == IndexState::Damaged || check.check.state == IndexState::Foreign)
        outcome.outcome.reasons.push_back(check.check.reason + " It is built anew.");
    RemoveLeftovers(request.indexFolder, check.manifest ? check.manifest->generation : 0);

    IndexData old;
    bool extend = false;
    if (check.check.state == IndexState::Grown && !request.force && check.manifest &&
        check.manifest->cleanEnd &&
        check.manifest->depth == static_cast<std::uint32_t>(request.depth)) {
        const auto problem = old.Open(request.indexFolder, *check.manifest);
        if (!problem) {
            extend = true;
        } else {
            outcome.outcome.reasons.push_back("The index " + request.indexFolder.string() +
                                              " is damaged: " + *problem + ". It is built anew.");
        }
    }
    // What a build that did not finish wrote goes again; the previous index stays.
    const std::uint64_t previous = check.manifest ? check.manifest->generation : 0;
    if (extend) {
        Builder builder(request, outcome);
        const auto ending = builder.Run(&old);
        RemoveLeftovers(request.indexFolder,
                        ending == Builder::Ending::Done ? builder.Generation() : previous);
        if (ending != Builder::Ending::OldPartChanged) return finish();
        outcome.unreadable.clear();
        outcome.kind = BuildOutcome::Kind::Failed;
    }
    Builder builder(request, outcome);
    const auto ending = builder.Run(nullptr);
    RemoveLeftovers(request.indexFolder,
                    ending == Builder::Ending::Done ? builder.Generation() : previous);
    return finish();
}

}  // namespace qor::reference
