/*
 * Takes an exclusive flock on a file inside the folder, trying again every 20 ms until a deadline.
 * Only success stores the descriptor; each failure leaves a reason in problem_ and no open
 * descriptor. The destructor gives the lock up and leaves the file in place.
 */
#include "xfcc/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace qor::xfcc {

FolderLock::FolderLock(const std::filesystem::path& folder, long waitMs) {
    const std::filesystem::path file = folder / kFileName;
    // Never through a link: the lock file is ours and lives in the folder.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        problem_ = "the lock file " + file.string() + " cannot be opened: " + std::strerror(errno);
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            problem_ =
                "the folder " + folder.string() + " cannot be locked: " + std::strerror(errno);
            ::close(fd);
            return;
        }
        // The deadline is looked at after a try, so a waitMs of 0 still makes one attempt.
        if (std::chrono::steady_clock::now() >= deadline) {
            problem_ = "another fetch into " + folder.string() + " is still running";
            ::close(fd);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    descriptor_ = fd;
}

FolderLock::~FolderLock() {
    if (descriptor_ >= 0) {
        ::flock(descriptor_, LOCK_UN);
        ::close(descriptor_);
    }
}

}  // namespace qor::xfcc
