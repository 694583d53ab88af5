#include "engine/engine_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

extern char** environ;

namespace qor::engine {

namespace {

// Setting -1 makes a second call harmless: the system may by then have given the old number to
// another file.
void CloseDescriptor(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace

EngineProcess::~EngineProcess() {
    Kill();
}

std::string EngineProcess::Start(const std::string& path) {
    if (pid_ > 0) return "An engine is already running";
    if (::access(path.c_str(), X_OK) != 0) {
        return path + ": " + std::strerror(errno);
    }
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        return std::string("No connection to the engine: ") + std::strerror(errno);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    // The engine is no business of the files the program has open (a game being written).
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
#endif
    // A process group of its own, so that what the engine starts (helpers, a shell's
    // background jobs) ends with it.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    std::string program = path;
    char* argv[] = {program.data(), nullptr};
    pid_t pid = -1;
    const int failed = ::posix_spawn(&pid, path.c_str(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    if (failed != 0) {
        ::close(ends[0]);
        return path + ": " + std::strerror(failed);
    }
    pid_ = pid;
    fd_ = ends[0];
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
    status_.reset();
    partial_.clear();
    dropping_ = false;
    outputClosed_ = false;
    return {};
}

bool EngineProcess::WriteLine(std::string_view line) {
    if (fd_ < 0) return false;
    std::string text(line);
    text += '\n';
    std::size_t sent = 0;
    // An engine that reads nothing for a while is given a little time before the write
    // counts as failed; commands are short, so this hardly ever waits at all.
    int waits = 0;
    // send may take only part of the text, so sent marks where to go on. The 20 waits of 50 ms are
    // shared by the whole line, about one second in all. MSG_NOSIGNAL turns a vanished engine into
    // an error here instead of a SIGPIPE that would end the program.
    while (sent < text.size()) {
        const ssize_t n =
            ::send(fd_, text.data() + sent, text.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waits++ < 20) {
            pollfd watch{fd_, POLLOUT, 0};
            ::poll(&watch, 1, 50);
            continue;
        }
        return false;
    }
    return true;
}

// True means the output is still open, even if nothing came within waitMs. A call that returns
// false may still have added lines, so they should be handled before giving up.
bool EngineProcess::ReadLines(int waitMs, std::vector<std::string>& lines) {
    if (fd_ < 0 || outputClosed_) return false;
    pollfd watch{fd_, POLLIN, 0};
    // A negative timeout would make poll wait without limit, so it counts as 0.
    const int ready = ::poll(&watch, 1, waitMs < 0 ? 0 : waitMs);
    if (ready <= 0) return true;

    char buffer[8192];
    // An engine that writes without end must not hold the caller here: what is left is read
    // on the next call.
    constexpr std::size_t kMostBytesPerCall = 1024 * 1024;
    // taken grows by the buffer size on each pass, however little arrived, which allows at most
    // 1048576 / 8192 = 128 passes.
    for (std::size_t taken = 0; taken < kMostBytesPerCall; taken += sizeof buffer) {
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        if (n <= 0) {
            // End of output (or a broken connection): a last unended line still counts.
            if (!partial_.empty() && !dropping_) lines.push_back(partial_);
            partial_.clear();
            outputClosed_ = true;
            return false;
        }
        // A read may end inside a line: after "ab\ncd", "ab" is delivered and "cd" waits in
        // partial_ for the next bytes. A line that reaches kMaxEngineLineLength is cut there, and
        // the rest is skipped up to its newline.
        for (ssize_t i = 0; i < n; ++i) {
            const char c = buffer[i];
            if (c == '\n') {
                if (!partial_.empty() && partial_.back() == '\r') partial_.pop_back();
                lines.push_back(std::move(partial_));
                partial_.clear();
                dropping_ = false;
            } else if (!dropping_) {
                partial_ += c;
                if (partial_.size() >= kMaxEngineLineLength) dropping_ = true;
            }
        }
    }
    return true;
}

// Only waits and does not ask the engine to end. The status is looked at before the clock, so a
// wait of 0 still checks once.
bool EngineProcess::WaitForExit(int waitMs) {
    if (pid_ <= 0) return true;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        Reap(false);
        if (status_) return true;
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void EngineProcess::Kill() {
    if (pid_ > 0 && !status_) {
        ::kill(-pid_, SIGKILL);  // the whole group, the engine with it
        Reap(true);
    }
    CloseDescriptor(fd_);
}

void EngineProcess::Reap(bool block) {
    if (pid_ <= 0 || status_) return;
    // Seen ended but not yet reaped, the engine still holds its group's number, so the
    // processes it left behind are ended with no risk of hitting a stranger's group.
    siginfo_t info{};
    int seen;
    do {
        seen = ::waitid(P_PID, static_cast<id_t>(pid_), &info,
                        WEXITED | WNOWAIT | (block ? 0 : WNOHANG));
    } while (seen < 0 && errno == EINTR);
    if (seen < 0) {
        status_ = 0;  // reaped elsewhere: nothing more to learn
        return;
    }
    if (info.si_pid != pid_) return;  // still running
    ::kill(-pid_, SIGKILL);
    int status = 0;
    pid_t done;
    do {
        done = ::waitpid(pid_, &status, 0);
    } while (done < 0 && errno == EINTR);
    status_ = done == pid_ ? status : 0;
}

// Empty until Reap has seen the exit, so call WaitForExit or Kill first.
std::string EngineProcess::ExitDescription() const {
    if (!status_) return {};
    if (WIFEXITED(*status_)) return "exit code " + std::to_string(WEXITSTATUS(*status_));
    if (WIFSIGNALED(*status_)) return "killed by signal " + std::to_string(WTERMSIG(*status_));
    return "ended";
}

}  // namespace qor::engine
