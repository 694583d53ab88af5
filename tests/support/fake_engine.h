// Engines for the tests, written as small sh scripts: the usual answers to "uci",
// "isready" and "quit", and whatever a test wants for "go" and "stop" (and, to break the
// rules, for "uci" and "isready" too).
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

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

}  // namespace qor::test_support
