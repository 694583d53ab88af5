/*
 * Loads the position library into memory and answers which stored moves reached a given position.
 * LoadLibrary settles which files to read, then drives a LibraryReader: the game list first, then
 * optional hashes, then position records in chunks, and FinishPositions to hand the entries over.
 * The games must come first because position records are checked against them by number.
 * PositionLibrary keeps the entries sorted by key for binary search; Matches gives candidates by
 * key, Confirms settles them by strong hash or by replaying the game, and Omitted tells whether a
 * game's file has changed since the build.
 */
#include "library/position_library.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "library/library_build.h"
#include "library/library_switch.h"

namespace qor {

namespace fs = std::filesystem;

namespace {

// Below this many entries a plain stable sort is quicker than the passes over the counts.
constexpr std::size_t kRadixThreshold = 1 << 16;

// Sorts by key; equal keys end up in the reverse of the given order. Four stable passes of
// 16 bits each; the first reads the entries from the back, which reverses the ties.
void SortForLookUp(std::vector<LibraryPosition>& entries) {
    const std::size_t n = entries.size();
    if (n < kRadixThreshold) {
        // The stable sort keeps ties in the order it finds them, so reversing first gives the same
        // tie order as the radix passes below: of two entries with equal keys, the later one in
        // the file comes first.
        std::reverse(entries.begin(), entries.end());
        std::stable_sort(
            entries.begin(), entries.end(),
            [](const LibraryPosition& a, const LibraryPosition& b) { return a.key < b.key; });
        return;
    }
    // Left uninitialised: each pass writes every slot before the next reads it.
    const std::unique_ptr<LibraryPosition, void (*)(void*)> other(
        static_cast<LibraryPosition*>(std::malloc(n * sizeof(LibraryPosition))), &std::free);
    if (!other) throw std::bad_alloc();
    // One counter for each value of a 16-bit digit, used again in each pass.
    std::vector<std::size_t> starts(1 << 16);
    LibraryPosition* from = entries.data();
    LibraryPosition* to = other.get();
    for (int pass = 0; pass < 4; ++pass) {
        const int shift = 16 * pass;
        std::fill(starts.begin(), starts.end(), 0);
        for (std::size_t i = 0; i < n; ++i)
            ++starts[(from[i].key >> shift) & 0xFFFFu];
        // Turns counts into first slots: counts 3, 0, 2 become 0, 3, 3, so the entries of the
        // third digit value begin at slot 3. Each slot number then moves up by one as an entry is
        // placed.
        std::size_t sum = 0;
        for (std::size_t& start : starts) {
            const std::size_t count = start;
            start = sum;
            sum += count;
        }
        if (pass == 0) {
            for (std::size_t i = n; i-- > 0;)
                to[starts[from[i].key & 0xFFFFu]++] = from[i];
        } else {
            for (std::size_t i = 0; i < n; ++i)
                to[starts[(from[i].key >> shift) & 0xFFFFu]++] = from[i];
        }
        // What was just written is the input of the next pass. After four swaps the result is in
        // the caller's vector, and the scratch memory can be freed.
        std::swap(from, to);
    }
    // An even number of passes leaves the result where it began.
}

// Gives the file's bytes, or nullopt when it cannot be opened or a read fails; the system's reason
// is passed on when the caller asks for it. An empty file gives an empty string, not nullopt.
std::optional<std::string> ReadSmallFile(const fs::path& file, std::string* reason = nullptr) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> handle(std::fopen(file.string().c_str(), "rb"),
                                                           &std::fclose);
    if (!handle) {
        if (reason != nullptr) *reason = std::strerror(errno);
        return std::nullopt;
    }
    std::string bytes;
    // One read of the whole file where its size is known; the loop takes what follows.
    std::error_code sizeUnknown;
    const std::uintmax_t size = fs::file_size(file, sizeUnknown);
    if (!sizeUnknown && size < (std::uintmax_t{1} << 40)) {
        bytes.resize(static_cast<std::size_t>(size));
        // The second resize trims the string to what was really read, in case the file became
        // shorter after its size was taken.
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), handle.get()));
    }
    char buffer[1 << 16];
    for (;;) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, handle.get());
        bytes.append(buffer, got);
        if (got < sizeof buffer) break;
    }
    if (std::ferror(handle.get())) {
        if (reason != nullptr) *reason = std::strerror(errno);
        return std::nullopt;
    }
    return bytes;
}

// A relative path of plain names (none empty, none beginning with ".") stays inside any folder
// it is put below, without the lexical work.
bool PlainRelativePath(std::string_view stored) {
    // A quick yes for the usual case: "a/b.x" passes. A no is not final: "a/../b" or ".a/b" fails
    // here and is left to InsideFolder.
    return !stored.empty() && stored[0] != '/' && stored[0] != '.' && stored.back() != '/' &&
           stored.find("/.") == std::string_view::npos &&
           stored.find("//") == std::string_view::npos;
}

// Whether a path, taken lexically, stays inside the folder (which is absolute and normal).
bool InsideFolder(const fs::path& folder, const std::string& path) {
    // With the folder "/lib", the path "/lib/../etc/x" becomes "/etc/x", which is "../etc/x" seen
    // from the folder, so its first part gives it away. The folder itself comes out as "." and is
    // refused too.
    const fs::path normal = fs::path(path).lexically_normal();
    const fs::path relative = normal.lexically_relative(folder);
    if (relative.empty()) return false;
    const auto first = relative.begin();
    return first != relative.end() && *first != ".." && *first != ".";
}

// A stored path is relative to the start folder (given with its trailing separator);
// libraries made before that held full paths.
std::string JoinedPath(std::string_view folderPrefix, const std::string& stored) {
    if (!stored.empty() && stored[0] == '/') return stored;
    std::string joined;
    joined.reserve(folderPrefix.size() + stored.size());
    joined.append(folderPrefix);
    joined.append(stored);
    return joined;
}

}  // namespace

// Empties the library for a new load. The vectors are also asked to give back their memory, which
// clear alone would keep. The ignored flag is not touched here; LoadLibrary resets it.
void PositionLibrary::Release() {
    fileTimes_ = nullptr;
    omittedPositions_ = 0;
    storedPositions_ = 0;
    storedByGame_.clear();
    games_.clear();
    games_.shrink_to_fit();
    entries_.clear();
    entries_.shrink_to_fit();
    replayed_.clear();
    omitted_ = 0;
    hasHashes_ = false;
    loaded = false;
}

// Game numbers count from 1, and a number outside the list gives nullptr. The pointer goes into
// the vector of games, so it does not outlast a later AddGame or Release.
const LibraryGame* PositionLibrary::Game(std::int32_t number) const {
    if (number < 1 || static_cast<std::size_t>(number) > games_.size()) return nullptr;
    return &games_[static_cast<std::size_t>(number) - 1];
}

// Asks for the file's time at the first call for a game and remembers the answer, so later calls
// cost nothing. Although const, it updates the game and the omitted counts that Summary subtracts.
// A number outside the list gives false.
bool PositionLibrary::Omitted(std::int32_t number) const {
    if (number < 1 || static_cast<std::size_t>(number) > games_.size()) return false;
    LibraryGame& game = games_[static_cast<std::size_t>(number) - 1];
    if (!game.timeChecked) {
        game.timeChecked = true;
        const std::optional<std::uint32_t> now =
            fileTimes_ ? fileTimes_(fs::path(game.path)) : std::nullopt;
        // A file whose time cannot be had counts as changed, just like one with another time.
        if (!now || *now != game.builtTime) {
            game.omitted = true;
            ++omitted_;
            if (static_cast<std::size_t>(number) <= storedByGame_.size())
                omittedPositions_ += storedByGame_[static_cast<std::size_t>(number) - 1];
        }
    }
    return game.omitted;
}

// Reports what is known so far and asks for no times: a game whose time is still unchecked is not
// listed.
std::vector<std::string> PositionLibrary::OmittedPaths() const {
    std::vector<std::string> paths;
    for (const LibraryGame& game : games_) {
        if (game.omitted) paths.push_back(game.path);
    }
    return paths;
}

std::string PositionLibrary::Summary() const {
    // With 10 games and 500 positions stored, finding a changed game of 40 positions turns this
    // into 9 files and 460 positions. Under WhenHit the figures can therefore shrink as look-ups
    // go on.
    return LibraryInformation(static_cast<std::int64_t>(games_.size()) - omitted_,
                              storedPositions_ - omittedPositions_);
}

void PositionLibrary::SetStoredPositions(std::int64_t total, std::vector<std::int32_t> byGame) {
    storedPositions_ = total;
    storedByGame_ = std::move(byGame);
}

// Needs the order SetEntries establishes. The result is a view into the entries, valid until they
// are replaced or released, and empty when the key is absent. Entries of games found changed after
// loading are still among them, so Omitted has to be asked separately.
std::span<const LibraryPosition> PositionLibrary::Matches(LibraryKey key) const {
    const std::uint64_t packed = key.Packed();
    const auto first =
        std::lower_bound(entries_.begin(), entries_.end(), packed,
                         [](const LibraryPosition& e, std::uint64_t k) { return e.key < k; });
    auto last = first;
    while (last != entries_.end() && last->key == packed)
        ++last;
    return {first, last};
}

// Without usable hashes the game file is replayed once and its node hashes are kept for further
// candidates. A file that cannot be replayed leaves an empty map, which is kept as well, so it
// confirms nothing and is not tried again.
bool PositionLibrary::Confirms(const LibraryPosition& entry, std::uint64_t positionHash) const {
    if (hasHashes_) return entry.hash == positionHash;
    const LibraryGame* game = Game(entry.gameNumber);
    if (game == nullptr) return false;
    auto found = replayed_.find(entry.gameNumber);
    if (found == replayed_.end())
        found = replayed_.emplace(entry.gameNumber, ReplayedNodeHashes(game->path)).first;
    const auto node = found->second.find(entry.nodeId);
    return node != found->second.end() && node->second == positionHash;
}

// Compares the text exactly, so the path must be spelt as ReadGames joined it. The search goes on
// after a hit, marking each record with that path.
void PositionLibrary::InvalidateSavedGame(std::string_view path) {
    for (LibraryGame& game : games_) {
        if (game.path == path) game.saved = true;
    }
}

// A game's number is its place in this list, so games must be added in the order of the game file.
// One already marked as omitted is counted here; one found out later is counted by Omitted.
void PositionLibrary::AddGame(LibraryGame game) {
    if (game.omitted) ++omitted_;
    games_.push_back(std::move(game));
}

// The entries must come in file order, since the sort turns that order round among equal keys.
// Replayed hashes are dropped because they belong to the previous entries.
void PositionLibrary::SetEntries(std::vector<LibraryPosition> fileOrder, bool hasHashes) {
    SortForLookUp(fileOrder);
    entries_ = std::move(fileOrder);
    entries_.shrink_to_fit();
    hasHashes_ = hasHashes;
    replayed_.clear();
}

// Gives times in the DOS form the game records use, so the two can be compared for equality. The
// function holds a reference, so the platform must outlive it and each library or reader it is
// given to.
FileTimeSource PlatformFileTimes(Platform& platform) {
    return [&platform](const fs::path& file) -> std::optional<std::uint32_t> {
        const std::optional<DateTime> time = platform.FileModificationTime(file);
        if (!time) return std::nullopt;
        return DosDateTime(*time);
    };
}

LibraryReader::LibraryReader(const fs::path& startFolder, FileTimeSource fileTimes,
                             LibraryLoadScope scope)
    : startFolder_(startFolder), fileTimes_(std::move(fileTimes)), scope_(scope) {}

bool LibraryReader::ReadGames(PositionLibrary& library, std::string_view bytes) {
    // The checksum runs over the game file and then the positions; FinishPositions compares it
    // with the side file's binding, so this order matters.
    checksum_.Add(bytes);
    const fs::path folder = fs::path(startFolder_).lexically_normal();
    std::string prefix = startFolder_.string();
    if (prefix.empty() || prefix.back() != '/') prefix += '/';
    for (std::size_t number = 1; !bytes.empty(); ++number) {
        const auto where = [number] { return "record " + std::to_string(number); };
        if (bytes.size() < kGameRecordSize) {
            problem_ = where() + " is cut off";
            return false;
        }
        const std::optional<GameRecord> record = DecodeGameRecord(bytes.substr(0, kGameRecordSize));
        if (!record) {
            problem_ = where() + " is not a game record";
            return false;
        }
        bytes.remove_prefix(kGameRecordSize);
        const std::optional<GameTextParts> parts = SplitGameText(record->text);
        LibraryGame game;
        game.path = JoinedPath(prefix, parts->path);
        // A forged record must not make the program read files elsewhere.
        if (!PlainRelativePath(parts->path) && !InsideFolder(folder, game.path)) {
            problem_ = where() + ": the game path " + parts->path + " leads out of the folder";
            return false;
        }
        game.result = parts->result;
        game.colour = parts->colour;
        game.builtTime = record->modificationTime;
        // With WhenHit the question is put off until Omitted is called, which spares asking for
        // the time of each file during the load. Otherwise a changed game is marked now, and
        // TakeRecord then leaves its positions out.
        if (scope_.times == FileTimeCheck::WhenHit) {
            game.timeChecked = false;
        } else if (const std::optional<std::uint32_t> now = fileTimes_(fs::path(game.path));
                   !now || *now != record->modificationTime) {
            game.omitted = true;
            omitted_.push_back(game.path);
        }
        library.AddGame(std::move(game));
        // Keeps one counter per game, at the game's number minus 1.
        storedByGame_.push_back(0);
    }
    return true;
}

void LibraryReader::ExpectPositions(std::uint64_t count) {
    // A size the file cannot hold is not worth reserving for.
    if (count < (std::uint64_t{1} << 32)) entries_.reserve(static_cast<std::size_t>(count));
}

// Must come before the first ReadPositions, because TakeRecord picks up each hash by its record
// number. Whether they may be used is decided in FinishPositions, once the checksum is complete.
void LibraryReader::UseHashes(std::vector<std::uint64_t> hashes, std::uint64_t binding) {
    hashes_ = std::move(hashes);
    binding_ = binding;
}

bool LibraryReader::TakeRecord(const PositionLibrary& library, const char* bytes) {
    const LibraryEntry entry = DecodePositionRecord(bytes);
    // The records of a game are contiguous and the games follow the game file's order.
    const LibraryGame* game = library.Game(entry.gameNumber);
    // Records of omitted games are counted too, as the side file has one hash for each record in
    // the file: record 5 takes the hash at index 4 whatever was skipped before it.
    const std::uint64_t number = ++records_;
    // Game numbers may repeat but not fall: 1, 1, 2 is accepted, and a further 1 is refused.
    if (game == nullptr || entry.nodeId == 0 || entry.gameNumber < lastGame_) {
        problem_ = "record " + std::to_string(number) +
                   (game == nullptr     ? " names a game the game list does not hold"
                    : entry.nodeId == 0 ? " has the node Id 0"
                                        : " is out of the order of the games");
        problemInPositions_ = true;
        return false;
    }
    lastGame_ = entry.gameNumber;
    if (!game->omitted) {
        // Counted before the key filter, so the summary speaks of the whole library even when a
        // single key is loaded.
        ++stored_;
        const auto index = static_cast<std::size_t>(entry.gameNumber) - 1;
        if (index >= storedByGame_.size()) storedByGame_.resize(library.Games().size());
        ++storedByGame_[index];
        if (!scope_.onlyKey || scope_.onlyKey->Packed() == entry.key) {
            LibraryPosition position{entry};
            if (number <= hashes_.size()) position.hash = hashes_[number - 1];
            entries_.push_back(position);
        }
    }
    return true;
}

// Takes chunks of any size. From a chunk of 40 bytes two records are taken and 8 bytes kept; the
// first 8 bytes of the next chunk complete the third record. After a bad record, further chunks
// are refused.
bool LibraryReader::ReadPositions(const PositionLibrary& library, std::string_view bytes) {
    if (stopped_) return false;
    checksum_.Add(bytes);
    if (!partial_.empty()) {
        const std::size_t wanted = kPositionRecordSize - partial_.size();
        const std::size_t taken = std::min(wanted, bytes.size());
        partial_.append(bytes.substr(0, taken));
        bytes.remove_prefix(taken);
        if (partial_.size() < kPositionRecordSize) return true;
        const bool ok = TakeRecord(library, partial_.data());
        partial_.clear();
        if (!ok) {
            stopped_ = true;
            return false;
        }
    }
    while (bytes.size() >= kPositionRecordSize) {
        if (!TakeRecord(library, bytes.data())) {
            stopped_ = true;
            return false;
        }
        bytes.remove_prefix(kPositionRecordSize);
    }
    partial_.assign(bytes);
    return true;
}

bool LibraryReader::FinishPositions(PositionLibrary& library) {
    // Leftover bytes mean that the file ended within a record. After a bad record they are not
    // reported, so that the first problem stands.
    const bool whole = !stopped_ && partial_.empty();
    if (!stopped_ && !partial_.empty()) {
        problem_ = "it ends inside record " + std::to_string(records_ + 1);
        problemInPositions_ = true;
    }
    partial_.clear();
    // The side file's hashes hold only for the very bytes they were made for.
    const bool hashesHold =
        whole && binding_ && *binding_ == checksum_.Value() && hashes_.size() == records_;
    // Done after a failed reading as well, so that the entries taken so far are sorted and can be
    // searched. Without valid hashes, Confirms falls back on replay.
    library.SetEntries(std::move(entries_), hashesHold);
    library.SetStoredPositions(stored_, std::move(storedByGame_));
    // The library needs the time source from here on, since Omitted asks for the times put off
    // during reading.
    if (scope_.times == FileTimeCheck::WhenHit) library.CheckTimesWith(fileTimes_);
    entries_ = {};
    hashes_ = {};
    return whole;
}

std::string LibraryInformation(std::int64_t files, std::int64_t positions) {
    return "Library information from " + std::to_string(files) + " files, " +
           std::to_string(positions) + " positions.";
}

// Counts the omitted games as well, unlike Summary.
std::string LibraryCountCaption(const PositionLibrary& library) {
    return std::to_string(library.Games().size()) + " Library files";
}

LibraryLoadOutcome LoadLibrary(PositionLibrary& library, const fs::path& startFolder,
                               const FileTimeSource& fileTimes, LibraryLoadScope scope) {
    library.Release();
    library.ignored = false;
    LibraryLoadOutcome outcome;
    LibraryReader reader(startFolder, fileTimes, scope);

    // A switch of another process in progress is waited for; one left halfway is finished.
    std::error_code error;
    // Finishing a switch renames files, so a marker calls for the exclusive lock; plain reading
    // takes the shared one. The lock is held until the function returns and so covers all the
    // reads below.
    const bool pending = fs::exists(startFolder / kLibrarySwitchMarker, error);
    const LibraryFolderLock lock(startFolder, pending);
    const LibraryFilePaths files = LibraryFilesToRead(startFolder);

    bool ok = false;
    std::string reason;
    const std::optional<std::string> games = ReadSmallFile(files.games, &reason);
    if (!games) {
        outcome.problem = files.games.string() + ": " + reason;
    } else {
        ok = reader.ReadGames(library, *games);
        if (!ok) outcome.problem = files.games.string() + ": " + reader.Problem();
    }
    if (ok) {
        // The side file is only a help: when it is missing or damaged the load goes on and
        // the candidates are confirmed by replay.
        if (const auto side = ReadSmallFile(files.hashes)) {
            if (auto decoded = DecodeHashSideFile(*side))
                reader.UseHashes(std::move(decoded->hashes), decoded->binding);
        }
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> handle(
            std::fopen(files.positions.string().c_str(), "rb"), &std::fclose);
        ok = handle != nullptr;
        if (!ok) {
            outcome.problem = files.positions.string() + ": " + std::strerror(errno);
        } else {
            const auto size = fs::file_size(files.positions, error);
            // The size serves only to reserve memory: 1,600,000 bytes make room for 100,000
            // entries. When loading a single key few entries are kept, so nothing is reserved.
            if (!error && !scope.onlyKey) reader.ExpectPositions(size / kPositionRecordSize);
            const std::unique_ptr<char[]> buffer(new char[1 << 18]);
            const std::size_t bufferSize = 1 << 18;
            for (;;) {
                const std::size_t got = std::fread(buffer.get(), 1, bufferSize, handle.get());
                if (got > 0 && !reader.ReadPositions(library, {buffer.get(), got})) {
                    ok = false;
                    break;
                }
                // A short read means the end of the file or an error; the check after the loop
                // tells them apart.
                if (got < bufferSize) break;
            }
            if (std::ferror(handle.get())) {
                ok = false;
                outcome.problem = files.positions.string() + ": " + std::strerror(errno);
            }
        }
    }
    // The positions read before a failure stay and take part in look-ups.
    if (!reader.FinishPositions(library)) ok = false;
    // A problem already noted, such as a file that would not open, is kept. Otherwise the reader's
    // own is used, headed by the file it was found in.
    if (!ok && outcome.problem.empty()) {
        outcome.problem = (reader.ProblemInPositions() ? files.positions : files.games).string() +
                          ": " + reader.Problem();
    }

    outcome.omittedPaths = reader.OmittedPaths();
    outcome.loaded = ok;
    // Stays false after a failure even though entries may be present, so this flag says whether
    // the load was complete, not whether there is anything to find.
    library.loaded = ok;
    outcome.message = ok ? library.Summary() : std::string(kLibraryLoadFailed);
    return outcome;
}

}  // namespace qor
