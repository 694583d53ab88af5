#include "storage/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <random>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

namespace qor {

namespace fs = std::filesystem;

namespace {

// Temporary files are named "~" + 16 hex digits naming the target + "." + 8 random hex digits
// + ".tmp": 30 bytes whatever the target's name, so a target whose name uses up the 255 bytes
// a file name may have can still be written, and the files of one target can be told apart
// from those of another without reading them. Earlier versions named them "~" + the
// target's name + "." + 8 hex digits + ".tmp"; leftovers of that form are cleared as well.
constexpr std::size_t kRandomDigits = 8;
constexpr std::string_view kTemporaryEnd = ".tmp";

std::string Hex(std::uint64_t value, int digits) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(static_cast<std::size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4)
        text[static_cast<std::size_t>(i)] = kDigits[value & 15];
    return text;
}

// FNV-1a over the bytes of the target's name: the same on every run and every build.
std::string TargetTag(const fs::path& target) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : target.filename().string()) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return Hex(hash, 16);
}

bool IsHexDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// True for the name of a temporary file of the target: "~" + prefix + "." + 8 hex digits +
// ".tmp", with the prefix the target's tag or (as earlier versions named them) its name.
bool IsTemporaryNameOf(std::string_view name, std::string_view prefix) {
    const std::size_t size = 1 + prefix.size() + 1 + kRandomDigits + kTemporaryEnd.size();
    if (name.size() != size || name[0] != '~' || name.substr(1, prefix.size()) != prefix)
        return false;
    std::string_view rest = name.substr(1 + prefix.size());
    return rest[0] == '.' && IsHexDigits(rest.substr(1, kRandomDigits)) &&
           rest.substr(1 + kRandomDigits) == kTemporaryEnd;
}

// A name in the target's folder that nobody else uses: hidden, with a random part so that
// two programs saving side by side do not meet.
fs::path TemporaryNameBeside(const fs::path& target) {
    static std::atomic<unsigned> counter{0};
    static const unsigned seed = std::random_device{}();
    const unsigned number = seed ^ (counter.fetch_add(1) * 2654435761u);
    fs::path name = target;
    name.replace_filename("~" + TargetTag(target) + "." + Hex(number, kRandomDigits) +
                          std::string(kTemporaryEnd));
    return name;
}

// A write cut off (the program killed, the machine off) leaves its temporary file behind,
// as big as the file was to be. Each write of a target removes those of its own target that
// nobody has written to for a while: a write in progress keeps its file fresh, and one that
// has been stopped for so long fails safely at its rename.
constexpr auto kStaleAfter = std::chrono::minutes(1);

// The temporary-looking names of a folder, listed at most once a minute: a run that writes
// every file of a big folder (compression, a restore) must not list the folder once per file.
class TemporaryNames {
  public:
    std::vector<fs::path> Of(const fs::path& folder) {
        const std::lock_guard<std::mutex> lock(mutex_);
        const auto now = std::chrono::steady_clock::now();
        Listing& listing = listings_[folder.string()];
        if (!listing.listed || now - listing.when >= kStaleAfter) {
            listing = {true, now, List(folder)};
            // Listings of folders left behind are dropped now and then.
            if (listings_.size() > 64) {
                std::erase_if(listings_, [now](const auto& entry) {
                    return now - entry.second.when >= kStaleAfter;
                });
            }
        }
        return listing.names;
    }

  private:
    struct Listing {
        bool listed = false;
        std::chrono::steady_clock::time_point when;
        std::vector<fs::path> names;
    };

    static std::vector<fs::path> List(const fs::path& folder) {
        std::vector<fs::path> names;
        std::error_code error;
        fs::directory_iterator it(folder, error);
        if (error) return names;
        for (const fs::directory_iterator end; it != end; it.increment(error)) {
            if (error) break;
            const std::string name = it->path().filename().string();
            if (name.size() > kTemporaryEnd.size() + 1 && name[0] == '~' &&
                name.ends_with(kTemporaryEnd))
                names.push_back(it->path());
        }
        return names;
    }

    std::mutex mutex_;
    std::unordered_map<std::string, Listing> listings_;
};

void RemoveStaleTemporaries(const fs::path& target) {
    static TemporaryNames temporaryNames;
    const std::string tag = TargetTag(target);
    const std::string name = target.filename().string();
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const auto now = fs::file_time_type::clock::now();
    for (const fs::path& file : temporaryNames.Of(folder)) {
        const std::string entry = file.filename().string();
        if (!IsTemporaryNameOf(entry, tag) && !IsTemporaryNameOf(entry, name)) continue;
        std::error_code error;
        if (!fs::is_regular_file(fs::symlink_status(file, error))) continue;
        const auto written = fs::last_write_time(file, error);
        if (error || now - written < kStaleAfter) continue;
        fs::remove(file, error);
    }
}

// The error of the last failed C library call, or `fallback` when it left none.
std::error_code LastError(std::errc fallback = std::errc::io_error) {
    return errno != 0 ? std::error_code(errno, std::generic_category())
                      : std::make_error_code(fallback);
}

// Writes all the bytes to the descriptor, again after an interruption.
std::error_code WriteAll(int descriptor, std::string_view bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        errno = 0;
        const ::ssize_t n = ::write(descriptor, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return LastError(std::errc::no_space_on_device);
        done += static_cast<std::size_t>(n);
    }
    return {};
}

fs::path FolderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// Writes a temporary file and renames it over the target. The temporary file is removed on
// failure.
std::error_code WriteAndRename(const fs::path& target, std::string_view bytes,
                               const std::optional<fs::perms>& perms, bool sync) {
    RemoveStaleTemporaries(target);
    std::error_code failure = std::make_error_code(std::errc::file_exists);
    // Created with the permissions the file is to have, so it is never readable by more
    // people than the file it replaces, not even for a moment.
    const ::mode_t mode = perms ? static_cast<::mode_t>(*perms) & 07777 : 0666;
    for (int attempt = 0; attempt < 8; ++attempt) {
        const fs::path temporary = TemporaryNameBeside(target);
        failure = WriteNewFile(temporary, bytes, sync, mode);
        if (failure == std::errc::file_exists) continue;
        std::error_code ignored;
        if (failure) {
            fs::remove(temporary, ignored);
            return failure;
        }
        // The umask may have taken more than asked; a file keeps its own permissions.
        if (perms) fs::permissions(temporary, *perms, ignored);
        errno = 0;
        if (::rename(temporary.c_str(), target.c_str()) != 0) {
            failure = LastError();
            fs::remove(temporary, ignored);
            return failure;
        }
        return sync ? SyncFolder(FolderOf(target)) : std::error_code{};
    }
    return failure;
}

}  // namespace

std::error_code WriteNewFile(const fs::path& file, std::string_view bytes, bool sync,
                             unsigned mode) {
    errno = 0;
    const int descriptor =
        ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
               static_cast<::mode_t>(mode));
    if (descriptor < 0) return LastError();
    std::error_code failure = WriteAll(descriptor, bytes);
    if (!failure && sync && ::fsync(descriptor) != 0) failure = LastError();
    if (::close(descriptor) != 0 && !failure) failure = LastError();
    return failure;
}

std::error_code WriteFileAtomically(const fs::path& requested, std::string_view bytes,
                                    const AtomicWrite& how) {
    std::error_code error;
    fs::path target = requested;
    const fs::file_status linkStatus = fs::symlink_status(target, error);
    if (fs::is_symlink(linkStatus)) {
        if (how.links == LinkPolicy::Refuse)
            return std::make_error_code(std::errc::too_many_symbolic_link_levels);
        // Saving through a link replaces the file it points to, not the link.
        fs::path resolved = fs::canonical(target, error);
        if (error) return error;
        target = resolved;
    }
    error.clear();
    const fs::file_status status = fs::status(target, error);
    if (target.filename().empty() || fs::is_directory(status))
        return std::make_error_code(std::errc::is_a_directory);
    const bool exists = fs::exists(status);
    // Only a regular file is replaced: a device or a pipe is not a file to rename over.
    if (exists && !fs::is_regular_file(status))
        return std::make_error_code(std::errc::invalid_argument);

    std::optional<fs::perms> perms = how.perms;
    if (exists) {
        // A file made read-only stays protected: the rename must not get round that.
        if ((status.permissions() & fs::perms::owner_write) == fs::perms::none)
            return std::make_error_code(std::errc::permission_denied);
        if (!perms) perms = status.permissions();
    }

    if (how.backup && exists && !fs::equivalent(target, *how.backup, error)) {
        std::string previous;
        errno = 0;
        if (!ReadWholeFileInto(target, previous)) return LastError();
        if (const std::error_code failed = WriteAndRename(*how.backup, previous, perms, how.sync))
            return failed;
    }
    return WriteAndRename(target, bytes, perms, how.sync);
}

std::error_code SyncFolder(const fs::path& folder) {
    errno = 0;
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return LastError();
    std::error_code failure;
    // Some file systems cannot sync a folder at all (EINVAL): nothing more can be done there.
    if (::fsync(descriptor) != 0 && errno != EINVAL && errno != EROFS) failure = LastError();
    ::close(descriptor);
    return failure;
}

std::error_code SyncFileSystem(const fs::path& folder) {
    errno = 0;
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return LastError();
    std::error_code failure;
    if (::syncfs(descriptor) != 0) failure = LastError();
    ::close(descriptor);
    return failure;
}

std::string WriteFailureText(const fs::path& file, const std::error_code& reason) {
    std::string text = "Cannot write " + file.string();
    if (reason) text += ": " + reason.message();
    return text;
}

FileStamp StampOf(const fs::path& file) {
    struct stat status {};
    FileStamp stamp;
    if (::stat(file.c_str(), &status) != 0) return stamp;
    stamp.exists = true;
    stamp.size = static_cast<std::uintmax_t>(status.st_size);
    stamp.modifiedNanoseconds =
        static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    stamp.inode = static_cast<std::uint64_t>(status.st_ino);
    return stamp;
}

namespace {

// The kinds of file that are not read as files, named for the user.
enum class FileKind { Pipe = 1, Device, Socket, Other };

class FileKindCategory final : public std::error_category {
  public:
    const char* name() const noexcept override { return "file kind"; }
    std::string message(int kind) const override {
        switch (static_cast<FileKind>(kind)) {
            case FileKind::Pipe:
                return "a named pipe, not a regular file";
            case FileKind::Device:
                return "a device, not a regular file";
            case FileKind::Socket:
                return "a socket, not a regular file";
            case FileKind::Other:
                break;
        }
        return "not a regular file";
    }
};

std::error_code KindError(::mode_t mode) {
    static const FileKindCategory category;
    if (S_ISDIR(mode)) return std::make_error_code(std::errc::is_a_directory);
    FileKind kind = FileKind::Other;
    if (S_ISFIFO(mode)) kind = FileKind::Pipe;
    if (S_ISCHR(mode) || S_ISBLK(mode)) kind = FileKind::Device;
    if (S_ISSOCK(mode)) kind = FileKind::Socket;
    return {static_cast<int>(kind), category};
}

// Opens a regular file for reading; a descriptor, or -1 with the reason. Opened without
// blocking so that a named pipe without a writer cannot hold the program up.
int OpenRegularFile(const fs::path& file, std::error_code& reason,
                    LinkPolicy links = LinkPolicy::Follow) {
    errno = 0;
    const int noFollow = links == LinkPolicy::Refuse ? O_NOFOLLOW : 0;
    const int descriptor =
        ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | noFollow);
    if (descriptor < 0) {
        reason = LastError();
        return -1;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        reason = LastError();
    } else if (!S_ISREG(status.st_mode)) {
        reason = KindError(status.st_mode);
    } else {
        ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
        reason.clear();
        return descriptor;
    }
    ::close(descriptor);
    return -1;
}

}  // namespace

std::error_code ReadFileInto(const fs::path& file, std::string& bytes, LinkPolicy links) {
    bytes.clear();
    std::error_code reason;
    const int descriptor = OpenRegularFile(file, reason, links);
    if (descriptor < 0) return reason;
    struct stat status {};
    ::fstat(descriptor, &status);
    // The size is a first guess only: the file may grow or shrink while it is read.
    std::size_t size = status.st_size > 0 ? static_cast<std::size_t>(status.st_size) : 0;
    bytes.resize(size + 1);
    std::size_t got = 0;
    for (;;) {
        if (got == bytes.size()) bytes.resize(bytes.size() * 2 + 4096);
        errno = 0;
        const ::ssize_t n = ::read(descriptor, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) reason = LastError();
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(descriptor);
    bytes.resize(reason ? 0 : got);
    return reason;
}

std::error_code UnreadableReason(const fs::path& file) {
    std::error_code reason;
    const int descriptor = OpenRegularFile(file, reason);
    if (descriptor >= 0) ::close(descriptor);
    return reason;
}

std::string ReadFailureText(const fs::path& file, const std::error_code& reason) {
    std::string text = "Cannot read " + file.string();
    if (reason) text += ": " + reason.message();
    return text;
}

bool ReadWholeFileInto(const fs::path& file, std::string& bytes) {
    return !ReadFileInto(file, bytes);
}

std::optional<std::string> ReadWholeFile(const fs::path& file) {
    std::string bytes;
    if (!ReadWholeFileInto(file, bytes)) return std::nullopt;
    return bytes;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos) end = text.size();
        std::size_t stop = end;
        if (stop > start && end < text.size() && text[stop - 1] == '\r') --stop;
        lines.push_back(text.substr(start, stop - start));
        start = next;
    }
    return lines;
}

fs::path PathFromName(std::string_view name) {
    // Names are bytes; the file system takes them as they are.
    return fs::path(std::string(name));
}

bool ReplaceFileContents(const fs::path& target, std::string_view bytes,
                         const std::optional<fs::path>& backup, std::error_code* reason) {
    AtomicWrite how;
    how.backup = backup;
    const std::error_code error = WriteFileAtomically(target, bytes, how);
    if (reason != nullptr) *reason = error;
    return !error;
}

AtomicFileStream::AtomicFileStream(const fs::path& requested) {
    std::error_code error;
    target_ = requested;
    // The target is judged as WriteFileAtomically judges it, before anything is written.
    if (fs::is_symlink(fs::symlink_status(target_, error))) {
        fs::path resolved = fs::canonical(target_, error_);
        if (error_) return;
        target_ = resolved;
    }
    error.clear();
    const fs::file_status status = fs::status(target_, error);
    if (target_.filename().empty() || fs::is_directory(status)) {
        error_ = std::make_error_code(std::errc::is_a_directory);
        return;
    }
    if (fs::exists(status)) {
        if (!fs::is_regular_file(status)) {
            error_ = std::make_error_code(std::errc::invalid_argument);
            return;
        }
        if ((status.permissions() & fs::perms::owner_write) == fs::perms::none) {
            error_ = std::make_error_code(std::errc::permission_denied);
            return;
        }
        perms_ = status.permissions();
    }
    RemoveStaleTemporaries(target_);
    const ::mode_t mode = perms_ ? static_cast<::mode_t>(*perms_) & 07777 : 0666;
    error_ = std::make_error_code(std::errc::file_exists);
    for (int attempt = 0; attempt < 8 && descriptor_ < 0; ++attempt) {
        temporary_ = TemporaryNameBeside(target_);
        errno = 0;
        descriptor_ =
            ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (descriptor_ < 0) {
            error_ = LastError();
            if (error_ != std::errc::file_exists) break;
        }
    }
    if (descriptor_ >= 0) error_.clear();
}

AtomicFileStream::~AtomicFileStream() {
    Discard();
}

void AtomicFileStream::Discard() {
    if (descriptor_ < 0) return;
    ::close(descriptor_);
    descriptor_ = -1;
    std::error_code ignored;
    fs::remove(temporary_, ignored);
}

void AtomicFileStream::Append(std::string_view bytes) {
    if (error_ || descriptor_ < 0 || bytes.empty()) return;
    if (std::error_code failed = WriteAll(descriptor_, bytes)) {
        error_ = failed;
        Discard();
    }
}

std::error_code AtomicFileStream::Commit() {
    if (error_) return error_;
    if (descriptor_ < 0) return error_ = std::make_error_code(std::errc::bad_file_descriptor);
    errno = 0;
    if (::fsync(descriptor_) != 0) {
        error_ = LastError();
        Discard();
        return error_;
    }
    const int descriptor = std::exchange(descriptor_, -1);
    errno = 0;
    if (::close(descriptor) != 0) error_ = LastError();
    std::error_code ignored;
    // The umask may have taken more than asked; a file keeps its own permissions.
    if (!error_ && perms_) fs::permissions(temporary_, *perms_, ignored);
    errno = 0;
    if (!error_ && ::rename(temporary_.c_str(), target_.c_str()) != 0) error_ = LastError();
    if (error_) {
        fs::remove(temporary_, ignored);
        return error_;
    }
    return error_ = SyncFolder(FolderOf(target_));
}

}  // namespace qor
