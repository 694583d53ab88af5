// Engines for the tests, written as small sh scripts: the usual answers to "uci",
// "isready" and "quit", and whatever a test wants for "go" and "stop" (and, to break the
// rules, for "uci" and "isready" too).
#pragma once

#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

namespace qor::test_support {

struct FakeEngineScript {
    std::string onGo;  // sh commands run for "go"; $rest holds its arguments
    std::string onStop = "echo bestmove e2e4";
    std::string onUci =
        "echo 'id name Fake Engine 1.0'; echo 'option name MultiPV type spin default 1 min 1 max "
        "3';"
        " echo uciok";
    std::string onIsReady = "echo readyok";
};

// A folder of its own that holds the scripts of one test.
class FakeEngines {
  public:
    FakeEngines() {
        folder_ = std::filesystem::temp_directory_path() /
                  ("qor-engine-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(folder_);
    }
    ~FakeEngines() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    FakeEngines(const FakeEngines&) = delete;
    FakeEngines& operator=(const FakeEngines&) = delete;

    // Writes the script and returns its path. "position" lines are kept in $position.
    std::string Write(const std::string& name, const FakeEngineScript& script) const {
        const std::filesystem::path path = folder_ / name;
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << "#!/bin/sh\n"
                << "position=''\n"
                << "while read -r command rest; do\n"
                << "  case \"$command\" in\n"
                << "    uci) " << script.onUci << " ;;\n"
                << "    isready) " << script.onIsReady << " ;;\n"
                << "    position) position=\"$rest\" ;;\n"
                << "    go) " << (script.onGo.empty() ? ":" : script.onGo) << " ;;\n"
                << "    stop) " << (script.onStop.empty() ? ":" : script.onStop) << " ;;\n"
                << "    quit) exit 0 ;;\n"
                << "  esac\n"
                << "done\n";
        }
        ::chmod(path.c_str(), 0755);
        return path.string();
    }
    const std::filesystem::path& Folder() const { return folder_; }

  private:
    std::filesystem::path folder_;
};

// sh commands for "go" that start a child process of the engine's own, a `sleep 1001` in
// the background, and note its process id in the file.
inline std::string StartsAChild(const std::filesystem::path& pidFile) {
    return "sleep 1001 & echo $! > '" + pidFile.string() + "'; ";
}

// The process id noted by StartsAChild, 0 when none was.
inline pid_t NotedChild(const std::filesystem::path& pidFile) {
    pid_t child = 0;
    std::ifstream(pidFile) >> child;
    return child;
}

// True while the process runs (a zombie, ended but not yet reaped, counts as ended).
inline bool Running(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    const std::size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

// Whether the process still runs after up to three seconds; a process that does is ended
// here, so that a failing test leaves nothing behind.
inline bool OutlivesItsEngine(pid_t pid) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (Running(pid) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!Running(pid)) return false;
    ::kill(pid, SIGKILL);
    return true;
}

}  // namespace qor::test_support
