// Makes calls of the C library fail, for the injected-error harness (LD_PRELOAD).
//
//   QOR_FAULT=CALL:ERROR:N   the Nth call of CALL (write, rename, fsync) fails with ERROR
//                            (ENOSPC or EIO); writes count only on regular files, so that
//                            messages to a terminal or a pipe go through
//   QOR_FAULT_FIRED=FILE     created when the fault was injected
//
// A write that fails with ENOSPC first writes half of what it was given, as a disk that fills
// up does, and every later write to a file fails: the disk stays full. EIO fails one call.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

char faultCall[16];
int faultError = 0;
long faultNumber = -1;
std::atomic<long> calls{0};
std::atomic<bool> configured{false};
std::atomic<bool> full{false};

template <typename Function>
Function Real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void Configure() {
    bool expected = false;
    if (!configured.compare_exchange_strong(expected, true)) return;
    const char* wanted = std::getenv("QOR_FAULT");
    if (wanted == nullptr) return;
    char error[16] = "";
    long number = 0;
    if (std::sscanf(wanted, "%15[a-z]:%15[A-Z]:%ld", faultCall, error, &number) != 3) return;
    faultError = std::strcmp(error, "ENOSPC") == 0 ? ENOSPC
                 : std::strcmp(error, "EIO") == 0  ? EIO
                                                   : 0;
    if (faultError != 0) faultNumber = number;
}

void NoteFired() {
    const char* file = std::getenv("QOR_FAULT_FIRED");
    if (file == nullptr) return;
    static const auto realWrite = Real<ssize_t (*)(int, const void*, size_t)>("write");
    const int fd = ::open(file, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    const char* wanted = std::getenv("QOR_FAULT");
    if (realWrite(fd, wanted, std::strlen(wanted)) < 0) {
        // Only the note is lost.
    }
    ::close(fd);
}

// True when this call of `name` is the one to fail.
bool Strikes(const char* name) {
    Configure();
    if (faultNumber < 0 || std::strcmp(name, faultCall) != 0) return false;
    if (calls.fetch_add(1) + 1 != faultNumber) return false;
    NoteFired();
    return true;
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* buffer, size_t size) {
    static const auto real = Real<ssize_t (*)(int, const void*, size_t)>("write");
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return real(fd, buffer, size);
    if (full) {
        errno = ENOSPC;
        return -1;
    }
    if (Strikes("write")) {
        if (faultError == ENOSPC) {
            full = true;
            // Half goes to the disk before it is full; the rest is refused by the next call.
            if (size > 1) return real(fd, buffer, size / 2);
        }
        errno = faultError;
        return -1;
    }
    return real(fd, buffer, size);
}

int rename(const char* from, const char* to) {
    static const auto real = Real<int (*)(const char*, const char*)>("rename");
    if (Strikes("rename")) {
        errno = faultError;
        return -1;
    }
    return real(from, to);
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) {
    static const auto real =
        Real<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    if (Strikes("rename")) {
        errno = faultError;
        return -1;
    }
    return real(fromFolder, from, toFolder, to, flags);
}

int fsync(int fd) {
    static const auto real = Real<int (*)(int)>("fsync");
    if (Strikes("fsync")) {
        errno = faultError;
        return -1;
    }
    return real(fd);
}

}  // extern "C"
