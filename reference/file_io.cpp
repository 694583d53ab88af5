/*
 * Maps whole files for reading, and replaces files so that the target name leads to the old
 * contents until the new ones are complete. DurableWriter gathers bytes in a buffer and writes
 * them to a temporary of its own; Commit then flushes, syncs, closes, renames and syncs the
 * folder, in that order. The first error stays in error_ and turns later writes into no-ops, so a
 * caller can write in sequence and check once at Commit.
 */
#include "reference/file_io.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <random>

namespace qor::reference {

namespace {

// Must be called right after the failing call: a later one, such as close, may change errno. That
// is why the error paths below store the result before closing.
std::error_code LastError() {
    return {errno, std::generic_category()};
}

constexpr std::size_t kBufferSize = std::size_t{1} << 20;

}  // namespace

MappedFile::~MappedFile() {
    Close();
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(other.data_), size_(other.size_), mapped_(other.mapped_) {
    // The source gives up the mapping, otherwise both destructors would unmap the same range.
    other.data_ = nullptr;
    other.size_ = 0;
    other.mapped_ = false;
}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    if (this != &other) {
        Close();
        data_ = other.data_;
        size_ = other.size_;
        mapped_ = other.mapped_;
        other.data_ = nullptr;
        other.size_ = 0;
        other.mapped_ = false;
    }
    return *this;
}

void MappedFile::Close() {
    if (mapped_) ::munmap(const_cast<char*>(data_), size_);
    data_ = nullptr;
    size_ = 0;
    mapped_ = false;
}

std::error_code MappedFile::Open(const std::filesystem::path& file) {
    Close();
    // O_NOFOLLOW makes a link as the last path component fail with the error that ReasonText words
    // as "it is a link".
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return LastError();
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const auto error = LastError();
        ::close(fd);
        return error;
    }
    // Opening a directory for reading succeeds, so the type is checked here, on the open
    // descriptor rather than on the path.
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::make_error_code(std::errc::not_supported);
    }
    // mmap refuses a length of zero, so an empty file succeeds with a null pointer, size 0 and
    // mapped_ false.
    if (st.st_size > 0) {
        void* at =
            ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_SHARED, fd, 0);
        if (at == MAP_FAILED) {
            const auto error = LastError();
            ::close(fd);
            return error;
        }
        // The mapping stays valid after the descriptor is closed below.
        data_ = static_cast<const char*>(at);
        size_ = static_cast<std::size_t>(st.st_size);
        mapped_ = true;
    }
    ::close(fd);
    return {};
}

DurableWriter::DurableWriter(std::filesystem::path target) : target_(std::move(target)) {
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    char name[64];
    std::snprintf(name, sizeof name, "%.*s%d-%u-%08x", static_cast<int>(kTemporaryPrefix.size()),
                  kTemporaryPrefix.data(), static_cast<int>(::getpid()), counter++, random());
    // The temporary shares the target's folder because rename cannot move a file between file
    // systems.
    temporary_ = target_.parent_path() / name;
    // O_EXCL fails on an existing name instead of writing into another writer's file. A failure is
    // kept in error_ for Commit to return.
    fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd_ < 0) error_ = LastError();
    buffer_.reserve(kBufferSize);
}

// Commit sets fd_ to -1, so an open descriptor here means the file was never committed.
DurableWriter::~DurableWriter() {
    if (fd_ >= 0) {
        ::close(fd_);
        ::unlink(temporary_.c_str());
    }
}

void DurableWriter::Flush() {
    const char* at = buffer_.data();
    std::size_t left = buffer_.size();
    while (left > 0 && !error_) {
        // write may take fewer bytes than asked, so the loop moves on by n; an interrupted call is
        // simply repeated.
        const ssize_t n = ::write(fd_, at, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            error_ = LastError();
        } else {
            at += n;
            left -= static_cast<std::size_t>(n);
        }
    }
    buffer_.clear();
}

void DurableWriter::Write(const char* data, std::size_t size) {
    if (error_) return;
    written_ += size;
    // Empties the buffer before it would pass 1,048,576 bytes: with 900,000 held and 200,000
    // arriving, the 900,000 are written and the new bytes buffered.
    if (buffer_.size() + size > kBufferSize) Flush();
    if (size >= kBufferSize) {
        buffer_.assign(data, size);
        Flush();
        return;
    }
    buffer_.append(data, size);
}

void DurableWriter::WriteAt(std::uint64_t offset, std::string_view bytes) {
    if (error_) return;
    // Buffered bytes must reach the file first, or a later flush would write them over the patch.
    // pwrite leaves the file position alone, so appending continues at the end.
    Flush();
    std::size_t done = 0;
    while (done < bytes.size() && !error_) {
        const ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done,
                                   static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno != EINTR) error_ = LastError();
        } else {
            done += static_cast<std::size_t>(n);
        }
    }
}

std::error_code DurableWriter::Commit() {
    if (!error_) Flush();
    // Synced before the rename, so that a crash cannot leave the target name on contents that
    // never reached the disk.
    if (!error_ && ::fsync(fd_) != 0) error_ = LastError();
    if (fd_ >= 0 && ::close(fd_) != 0 && !error_) error_ = LastError();
    fd_ = -1;
    if (!error_ && ::rename(temporary_.c_str(), target_.c_str()) != 0) error_ = LastError();
    if (error_) {
        ::unlink(temporary_.c_str());
        return error_;
    }
    // The target is already replaced here; an error now means only that the rename may not outlast
    // a crash.
    return SyncFolder(target_.parent_path());
}

std::error_code SyncFolder(const std::filesystem::path& folder) {
    // A target given as a bare file name has an empty parent path, which stands for the current
    // directory.
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return LastError();
    std::error_code error;
    if (::fsync(fd) != 0) error = LastError();
    ::close(fd);
    return error;
}

std::string ReasonText(const std::error_code& error) {
    if (error == std::errc::no_space_on_device) return "the disk is full";
    if (error == std::errc::permission_denied) return "permission denied";
    if (error == std::errc::no_such_file_or_directory) return "no such file";
    if (error == std::errc::too_many_symbolic_link_levels) return "it is a link";
    if (error == std::errc::not_supported) return "it is not a regular file";
    return error.message();
}

}  // namespace qor::reference
