#include "interchange/range_import.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>

#include "interchange/pgn_encoding.h"
#include "interchange/range_import_writer.h"
#include "storage/game_file.h"
#include "storage/language_letter.h"
#include "storage/text_file.h"

namespace qor {

namespace {

namespace fs = std::filesystem;

// Writers of the game files in a parallel import.
constexpr unsigned kMostWriters = 4;

std::error_code LastError() {
    return errno != 0 ? std::error_code(errno, std::generic_category())
                      : std::make_error_code(std::errc::io_error);
}

// The game texts with CR LF line ends, in UTF-8 as the export writes.
std::string NotImportedText(const std::map<int, std::string>& texts,
                            const std::vector<int>& numbers) {
    std::string text;
    for (int number : numbers) {
        const auto found = texts.find(number);
        if (found == texts.end()) continue;
        std::string_view game = found->second;
        while (!game.empty() && (game.back() == '\n' || game.back() == '\r' || game.back() == ' '))
            game.remove_suffix(1);
        for (std::string_view line : SplitLines(game)) {
            text += Utf8FromWindows1252Text(line);
            text += "\r\n";
        }
        text += "\r\n";
    }
    return text;
}

// The games of the file in order from the first of the range, listed in memory or streamed.
class GameSource {
  public:
    virtual ~GameSource() = default;
    virtual bool Next(PgnStreamGame& game) = 0;
    virtual std::error_code Failure() const { return {}; }
};

class ListedGames : public GameSource {
  public:
    ListedGames(const PgnFile& file, int from) : file_(file), next_(from - 1) {}
    bool Next(PgnStreamGame& game) override {
        if (next_ >= file_.Games().size()) return false;
        game.number = static_cast<int>(next_ + 1);
        game.line = file_.Games()[next_].line;
        game.text.assign(file_.GameText(next_));
        game.folded = file_.FoldedIn(next_);
        ++next_;
        return true;
    }

  private:
    const PgnFile& file_;
    std::size_t next_;
};

class StreamedGames : public GameSource {
  public:
    explicit StreamedGames(PgnGameStream& stream) : stream_(stream) {}
    bool Next(PgnStreamGame& game) override { return stream_.Next(game); }
    std::error_code Failure() const override { return stream_.Failure(); }

  private:
    PgnGameStream& stream_;
};

constexpr std::string_view kMarkerTitle = "QOR Chess import";

// The marker: a title line, then "name value" lines; "stopped N" lines are added as games that
// did not import whole are written.
std::string MarkerText(const RangeImportRequest& request) {
    std::error_code error;
    fs::path source = fs::absolute(request.source, error);
    if (error) source = request.source;
    std::string text = std::string(kMarkerTitle) + "\r\n";
    text += "source " + source.string() + "\r\n";
    text += "from " + std::to_string(request.from) + "\r\n";
    text += "to " + std::to_string(request.to) + "\r\n";
    text += std::string("language ") + LanguageLetter(request.options.language) + "\r\n";
    text += std::string("yahoo ") + (request.options.yahoo ? "1" : "0") + "\r\n";
    text += std::string("variations ") + (request.options.variations ? "1" : "0") + "\r\n";
    text += std::string("exclude ") + (request.excludeFromLibrary ? "1" : "0") + "\r\n";
    return text;
}

std::optional<int> Number(std::string_view text) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != text.npos)
        return std::nullopt;
    return std::stoi(std::string(text));
}

std::optional<InterruptedImport> ParseMarker(std::string_view text) {
    const std::vector<std::string_view> lines = SplitLines(text);
    if (lines.empty() || lines[0] != kMarkerTitle) return std::nullopt;
    InterruptedImport found;
    int seen = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::size_t blank = lines[i].find(' ');
        if (blank == std::string_view::npos) continue;  // a line cut off by a kill
        const std::string_view name = lines[i].substr(0, blank);
        const std::string_view value = lines[i].substr(blank + 1);
        if (name == "source") {
            found.source = PathFromName(value);
            seen |= 1;
        } else if (name == "from" || name == "to" || name == "stopped") {
            const std::optional<int> number = Number(value);
            if (!number) continue;
            if (name == "from") found.from = *number, seen |= 2;
            if (name == "to") found.to = *number, seen |= 4;
            if (name == "stopped") found.stopped.push_back(*number);
        } else if (name == "language") {
            if (const auto language = LanguageOfLetter(value)) found.options.language = *language;
        } else if (name == "yahoo") {
            found.options.yahoo = value == "1";
        } else if (name == "variations") {
            found.options.variations = value == "1";
        } else if (name == "exclude") {
            found.excludeFromLibrary = value != "0";
            seen |= 8;
        }
    }
    // The last of the first lines is written before any game: without it the marker was cut
    // off while it was made, and no game was written.
    if (seen != 15 || found.from <= 0 || found.to < found.from) return std::nullopt;
    std::sort(found.stopped.begin(), found.stopped.end());
    found.stopped.erase(std::unique(found.stopped.begin(), found.stopped.end()),
                        found.stopped.end());
    return found;
}

// The marker file, open and locked for the whole import: a second import into the same folder
// finds the lock and stays out.
class Marker {
  public:
    Marker() = default;
    Marker(const Marker&) = delete;
    Marker& operator=(const Marker&) = delete;
    ~Marker() {
        if (descriptor_ >= 0) ::close(descriptor_);
    }

    // Opens the marker of the folder and takes its lock; EWOULDBLOCK when another holds it.
    std::error_code Open(const fs::path& file) {
        errno = 0;
        descriptor_ = ::open(file.c_str(), O_RDWR | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
        if (descriptor_ < 0) return LastError();
        if (::flock(descriptor_, LOCK_EX | LOCK_NB) != 0) return LastError();
        return {};
    }

    // Records a game that did not import whole, before its file is written, so that a resume
    // still puts its text into the file of games not imported whole.
    void RecordStopped(int number) {
        const std::string line = "stopped " + std::to_string(number) + "\r\n";
        const std::lock_guard<std::mutex> lock(mutex_);
        if (::write(descriptor_, line.data(), line.size()) < 0) {
            // Only the list of not-imported texts of a later resume would lack the game.
        }
    }

  private:
    int descriptor_ = -1;
    std::mutex mutex_;
};

// Makes the folder with its marker in it as one step: a hidden folder beside it is made and
// given the marker, then renamed to the name asked for, never over a folder already there.
// So the folder, when it exists, always holds a whole marker until the import ends.
std::error_code MakeFolderWithMarker(const fs::path& folder, std::string_view marker) {
    const fs::path parent = folder.has_parent_path() ? folder.parent_path() : fs::path(".");
    std::error_code error;
    if (fs::exists(fs::symlink_status(folder, error)))
        return std::make_error_code(std::errc::file_exists);
    static std::atomic<unsigned> counter{0};
    const fs::path building =
        parent / ("." + folder.filename().string() + ".new-" + std::to_string(::getpid()) + "-" +
                  std::to_string(counter.fetch_add(1)));
    errno = 0;
    if (::mkdir(building.c_str(), 0777) != 0) {
        // Its parent's reason, named as if it were the folder's own: that is where it failed.
        return LastError();
    }
    error = WriteFileAtomically(building / kImportMarkerName, marker);
    if (!error) {
        errno = 0;
        int renamed =
            ::renameat2(AT_FDCWD, building.c_str(), AT_FDCWD, folder.c_str(), RENAME_NOREPLACE);
        // A file system without the flag: the folder's absence was checked above.
        if (renamed != 0 && errno == EINVAL) renamed = ::rename(building.c_str(), folder.c_str());
        if (renamed != 0) error = LastError();
    }
    if (error) {
        std::error_code ignored;
        fs::remove_all(building, ignored);
        return error;
    }
    return SyncFolder(parent);
}

// A killed import leaves the temporary files of the games it was writing.
void RemoveTemporaryFiles(const fs::path& folder) {
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code ignored;
        if (name.starts_with("~") && name.ends_with(".tmp") &&
            fs::is_regular_file(it->symlink_status(ignored)))
            fs::remove(it->path(), ignored);
    }
}

bool IsWritten(const fs::path& file) {
    std::error_code error;
    return fs::is_regular_file(fs::symlink_status(file, error));
}

struct Worker {
    GameSource& source;
    const RangeImportRequest& request;
    Marker& marker;
    GameFileWriter& writer;
    // Games written by the import this one resumes that did not import whole.
    const std::vector<int>& stoppedBefore;
    std::mutex mutex;
    RangeImportOutcome& outcome;
    // The PGN texts of the games that did not import whole, for the file of those games.
    std::map<int, std::string> kept;

    int lastTaken = 0;  // the number of the last game taken

    // The next game of the range, taken in turn by the threads.
    bool Take(PgnStreamGame& game) {
        const std::lock_guard<std::mutex> lock(mutex);
        if (lastTaken >= request.to) return false;
        while (source.Next(game)) {
            if (game.number < request.from) continue;
            lastTaken = game.number;
            return game.number <= request.to;
        }
        return false;
    }

    void Keep(PgnStreamGame& game) {
        const std::lock_guard<std::mutex> lock(mutex);
        kept[game.number] = std::move(game.text);
    }

    void Run() {
        std::vector<GameReport> reports;
        PgnStreamGame game;
        while (Take(game)) {
            const int number = game.number;
            std::string name = RangeFileName(number, request.to);
            if (request.resume && IsWritten(request.folder / name)) {
                if (std::binary_search(stoppedBefore.begin(), stoppedBefore.end(), number))
                    Keep(game);
                if (request.done != nullptr) ++*request.done;
                continue;
            }
            ImportOutcome imported = ImportMoveText(game.text, request.options, game.folded);
            Session& session = imported.game->session;
            session.header.ExcludedFromLibrary = request.excludeFromLibrary ? 1 : 0;
            session.app.moveLanguage = request.options.language;
            if (imported.stopped) {
                marker.RecordStopped(number);
                Keep(game);
            }
            GameFileOrder order{number,         std::move(name),   FormatGame(session),
                                imported.plies, !imported.stopped, {}};
            // Kept with the order, for the file of games not imported, if it cannot be written.
            if (!imported.stopped) order.pgn = std::move(game.text);
            writer.Write(std::move(order));
            if (!imported.messages.empty()) {
                reports.push_back(
                    {number, game.line, std::move(imported.messages), imported.stopped});
            }
        }
        const std::lock_guard<std::mutex> lock(mutex);
        std::move(reports.begin(), reports.end(), std::back_inserter(outcome.reports));
    }
};

RangeImportOutcome Refused(RangeImportVerdict verdict, std::string message) {
    RangeImportOutcome outcome;
    outcome.verdict = verdict;
    outcome.message = std::move(message);
    return outcome;
}

}  // namespace

std::string RangeFileName(int number, int last) {
    int places = 4;
    for (int rest = last / 10000; rest > 0; rest /= 10)
        ++places;
    char name[32];
    std::snprintf(name, sizeof name, "%0*d.qor", places, number);
    return name;
}

std::optional<InterruptedImport> FindInterruptedImport(const fs::path& folder) {
    std::string bytes;
    std::error_code error;
    const fs::path marker = folder / kImportMarkerName;
    if (!fs::is_regular_file(fs::symlink_status(marker, error))) return std::nullopt;
    if (!ReadWholeFileInto(marker, bytes)) return std::nullopt;
    return ParseMarker(bytes);
}

RangeImportRequest ResumeRequest(const fs::path& folder, const InterruptedImport& interrupted) {
    RangeImportRequest request;
    request.folder = folder;
    request.source = interrupted.source;
    request.from = interrupted.from;
    request.to = interrupted.to;
    request.options = interrupted.options;
    request.excludeFromLibrary = interrupted.excludeFromLibrary;
    request.resume = true;
    return request;
}

std::string InterruptedImportText(const fs::path& folder, const InterruptedImport& interrupted) {
    return folder.string() + " holds an import of " + interrupted.source.string() +
           " that did not finish";
}

namespace {

RangeImportOutcome ImportGames(GameSource& source, std::size_t games,
                               const RangeImportRequest& request) {
    const auto count = static_cast<long long>(games);
    if (request.from <= 0 || request.to < request.from || request.to > count)
        return Refused(RangeImportVerdict::InvalidRange, std::string(kInvalidRange));

    const fs::path markerFile = request.folder / kImportMarkerName;
    std::vector<int> stoppedBefore;
    if (!request.resume) {
        if (const std::error_code error =
                MakeFolderWithMarker(request.folder, MarkerText(request))) {
            if (error == std::errc::file_exists && FindInterruptedImport(request.folder)) {
                return Refused(
                    RangeImportVerdict::Interrupted,
                    InterruptedImportText(request.folder, *FindInterruptedImport(request.folder)));
            }
            const std::string reason =
                error == std::errc::file_exists ? "Already exists?" : error.message();
            return Refused(
                RangeImportVerdict::FolderNotMade,
                "Could not create a new subdir/folder " + request.folder.string() + " : " + reason);
        }
    } else {
        const std::optional<InterruptedImport> interrupted = FindInterruptedImport(request.folder);
        if (!interrupted) {
            return Refused(RangeImportVerdict::FolderNotMade,
                           request.folder.string() + " holds no import that did not finish");
        }
        stoppedBefore = interrupted->stopped;
    }

    RangeImportOutcome outcome;
    Marker marker;
    if (const std::error_code error = marker.Open(markerFile)) {
        if (error == std::errc::operation_would_block ||
            error == std::errc::resource_unavailable_try_again)
            return Refused(RangeImportVerdict::Running,
                           "An import into " + request.folder.string() + " is running");
        return Refused(RangeImportVerdict::FolderNotMade,
                       "Cannot open " + markerFile.string() + ": " + error.message());
    }
    if (request.resume) {
        RemoveTemporaryFiles(request.folder);
        for (int number = request.from; number <= request.to; ++number) {
            if (IsWritten(request.folder / RangeFileName(number, request.to))) ++outcome.kept;
        }
        const auto stoppedKept =
            std::count_if(stoppedBefore.begin(), stoppedBefore.end(), [&request](int number) {
                return number >= request.from && number <= request.to &&
                       IsWritten(request.folder / RangeFileName(number, request.to));
            });
        outcome.keptWhole = outcome.kept - static_cast<int>(stoppedKept);
    }

    const unsigned threads = std::clamp<unsigned>(
        request.threads, 1, static_cast<unsigned>(request.to - request.from + 1));
    // Side by side the games are read by the threads and their files written by a few
    // writers of their own: one writer alone keeps the others waiting (creating a file is
    // mostly work that the system does side by side), and more than a few only wait on the
    // folder's lock.
    GameFileWriter writer(request.folder, threads > 1 ? std::min(threads, kMostWriters) : 0u,
                          request.done);
    std::sort(stoppedBefore.begin(), stoppedBefore.end());
    Worker worker{source, request, marker, writer, stoppedBefore, {}, outcome, {}};
    if (threads == 1) {
        worker.Run();
    } else {
        std::vector<std::thread> pool;
        for (unsigned i = 0; i < threads; ++i)
            pool.emplace_back([&worker] { worker.Run(); });
        for (std::thread& thread : pool)
            thread.join();
    }
    std::vector<int> failed;  // the numbers of the games not written
    GameFileTotals totals = writer.Finish();
    if (worker.lastTaken < request.to) {
        outcome.unread = source.Failure();
        if (!outcome.unread) outcome.unread = std::make_error_code(std::errc::io_error);
    }
    outcome.games += totals.written;
    outcome.plies += totals.plies;
    outcome.whole += totals.whole;
    for (GameFileResult& result : totals.failures) {
        outcome.unwritten.push_back({std::move(result.name), result.error});
        failed.push_back(result.number);
        if (!result.pgn.empty()) worker.kept[result.number] = std::move(result.pgn);
    }
    std::sort(outcome.reports.begin(), outcome.reports.end(),
              [](const GameReport& a, const GameReport& b) { return a.number < b.number; });
    std::sort(outcome.unwritten.begin(), outcome.unwritten.end(),
              [](const UnwrittenFile& a, const UnwrittenFile& b) { return a.name < b.name; });

    // The games kept for mending: those that stopped at a fault (in this run or the one it
    // resumes) and those whose files could not be written.
    std::vector<int> notImported = failed;
    for (const GameReport& report : outcome.reports) {
        if (report.stopped) notImported.push_back(report.number);
    }
    for (int number : stoppedBefore) {
        if (number >= request.from && number <= request.to) notImported.push_back(number);
    }
    std::sort(notImported.begin(), notImported.end());
    notImported.erase(std::unique(notImported.begin(), notImported.end()), notImported.end());

    // Every game file made durable with one sync of the file system, before the marker that
    // says the import is unfinished goes.
    std::error_code synced = SyncFileSystem(request.folder);
    if (!notImported.empty()) {
        const fs::path kept = request.folder / kNotImportedFileName;
        AtomicWrite how;
        how.links = LinkPolicy::Refuse;
        if (const std::error_code error =
                WriteFileAtomically(kept, NotImportedText(worker.kept, notImported), how)) {
            outcome.unwritten.push_back({std::string(kNotImportedFileName), error});
        } else {
            outcome.notImportedFile = kept;
        }
    }
    if (!synced) synced = SyncFolder(request.folder);
    if (synced) {
        // Without the sync the games may not survive a power cut: the marker stays, so that the
        // import can be resumed.
        outcome.unwritten.push_back({std::string(kImportMarkerName), synced});
        return outcome;
    }
    // Games that could not be written (a full disk) can be written by a resume once the
    // cause is gone: the marker stays for it.
    if (!failed.empty() || outcome.unread) return outcome;
    std::error_code ignored;
    fs::remove(markerFile, ignored);
    SyncFolder(request.folder);
    return outcome;
}

}  // namespace

RangeImportOutcome ImportRange(const PgnFile& file, const RangeImportRequest& request) {
    ListedGames games(file, std::max(request.from, 1));
    return ImportGames(games, file.Games().size(), request);
}

RangeImportOutcome ImportRange(PgnGameStream& stream, const RangeImportRequest& request) {
    StreamedGames games(stream);
    return ImportGames(games, stream.Games(), request);
}

}  // namespace qor
