// An engine program run as a child process: its standard input and output are one end of a
// socket pair (a socket rather than pipes so that writing to an engine that has died gives
// an error instead of SIGPIPE), its errors go to /dev/null. It runs in a process group of
// its own: when it ends or is ended, every process left in the group is ended too. Reads
// never block longer than asked; lines come back without their line ends.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qor::engine {

// A line longer than this is kept up to here and the rest of it dropped: no engine has a
// reason to send one, and a broken one must not fill the memory.
inline constexpr std::size_t kMaxEngineLineLength = 64 * 1024;

class EngineProcess {
  public:
    EngineProcess() = default;
    ~EngineProcess();
    EngineProcess(const EngineProcess&) = delete;
    EngineProcess& operator=(const EngineProcess&) = delete;

    // Runs the program (no arguments). Empty on success, else why it could not start.
    std::string Start(const std::string& path);
    bool Started() const { return pid_ > 0; }

    // Sends the line and a line end. False when the engine no longer reads.
    bool WriteLine(std::string_view line);

    // Appends the complete lines that have arrived, waiting up to waitMs for the first of
    // them; at most a megabyte a call, so that an engine writing without end cannot hold
    // the caller. False once the engine has closed its output (it ended); lines received
    // before that are still appended.
    bool ReadLines(int waitMs, std::vector<std::string>& lines);

    // The descriptor to watch for output (a window's socket notifier); -1 when not running.
    int OutputDescriptor() const { return fd_; }

    // Waits up to waitMs for the program to end by itself; true when it has.
    bool WaitForExit(int waitMs);
    // Ends the program and its process group at once (SIGKILL) and reaps it.
    void Kill();
    // How the program ended, in words ("exit code 3", "killed by signal 9"); empty while it
    // runs or before it started.
    std::string ExitDescription() const;

  private:
    void Reap(bool block);

    pid_t pid_ = -1;
    int fd_ = -1;
    std::optional<int> status_;  // waitpid status once reaped
    std::string partial_;        // the start of a line not yet ended
    bool dropping_ = false;      // inside an over-long line, until its end
    bool outputClosed_ = false;
};

}  // namespace qor::engine
