#include "interchange/range_import_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

#include "storage/text_file.h"

namespace qor {

namespace {

// Files handed over and not yet written: enough to keep the writer busy, few enough that
// memory does not grow with the games.
constexpr std::size_t kMostWaiting = 64;

std::error_code WriteAllTo(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ::ssize_t done = ::write(descriptor, bytes.data(), bytes.size());
        if (done < 0) {
            if (errno == EINTR) continue;
            return std::error_code(errno, std::generic_category());
        }
        bytes.remove_prefix(static_cast<std::size_t>(done));
    }
    return {};
}

}  // namespace

GameFileWriter::GameFileWriter(const std::filesystem::path& folder, unsigned threads,
                               std::atomic<int>* written)
    : folder_(folder), written_(written) {
    folderDescriptor_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    for (unsigned i = 0; i < threads; ++i)
        threads_.emplace_back([this] { Run(); });
}

GameFileWriter::~GameFileWriter() {
    Finish();
    if (folderDescriptor_ >= 0) ::close(folderDescriptor_);
}

void GameFileWriter::Write(GameFileOrder order) {
    if (threads_.empty()) {
        Count(order, Create(order));
        return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return waiting_.size() < kMostWaiting; });
    waiting_.push_back(std::move(order));
    changed_.notify_all();
}

GameFileTotals GameFileWriter::Finish() {
    if (!threads_.empty()) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            closing_ = true;
        }
        changed_.notify_all();
        for (std::thread& thread : threads_)
            thread.join();
        threads_.clear();
    }
    return std::move(totals_);
}

void GameFileWriter::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return closing_ || !waiting_.empty(); });
        if (waiting_.empty()) return;
        GameFileOrder order = std::move(waiting_.front());
        waiting_.pop_front();
        changed_.notify_all();
        lock.unlock();
        const std::error_code error = Create(order);
        lock.lock();
        Count(order, error);
    }
}

void GameFileWriter::Count(GameFileOrder& order, std::error_code error) {
    if (error) {
        totals_.failures.push_back(
            {order.number, std::move(order.name), error, std::move(order.pgn)});
    } else {
        ++totals_.written;
        totals_.plies += order.plies;
        if (order.whole) ++totals_.whole;
    }
    if (written_ != nullptr) ++*written_;
}

std::error_code GameFileWriter::Create(const GameFileOrder& order) const {
    AtomicWrite how;
    how.links = LinkPolicy::Refuse;
    // Each game file is new: the whole folder is made durable once at the end.
    how.sync = false;
    const std::filesystem::path target = folder_ / order.name;
    if (folderDescriptor_ < 0) return WriteFileAtomically(target, order.bytes, how);
    const int descriptor = ::openat(folderDescriptor_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    // A file system without unnamed files.
    if (descriptor < 0) return WriteFileAtomically(target, order.bytes, how);
    if (const std::error_code error = WriteAllTo(descriptor, order.bytes)) {
        ::close(descriptor);
        return error;
    }
    // Named straight from its descriptor where the process may, else through /proc.
    int linked = ::linkat(descriptor, "", folderDescriptor_, order.name.c_str(), AT_EMPTY_PATH);
    if (linked != 0 && (errno == ENOENT || errno == EPERM || errno == EINVAL)) {
        char self[64];
        std::snprintf(self, sizeof self, "/proc/self/fd/%d", descriptor);
        linked = ::linkat(AT_FDCWD, self, folderDescriptor_, order.name.c_str(), AT_SYMLINK_FOLLOW);
    }
    const int reason = errno;
    ::close(descriptor);
    if (linked == 0) return {};
    // Something stands under the name (it is then told as every write tells it), or the
    // system cannot name the file this way: the usual write.
    if (reason == EEXIST || reason == ENOENT || reason == EPERM || reason == EACCES ||
        reason == EOPNOTSUPP || reason == EXDEV)
        return WriteFileAtomically(target, order.bytes, how);
    return std::error_code(reason, std::generic_category());
}

}  // namespace qor
