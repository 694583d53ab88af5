// The stand-in Xfcc server of tests/data/xfcc/mock_server.py, run on a loopback port for the
// time of a test suite, over HTTP or HTTPS with a certificate made at test time.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace qor::test_support {

// Start comes first: it fixes the paths, starts the child process and learns its port. The
// scenario and the log then pass between test and server as files in the folder, and the
// destructor ends the child.
class XfccMockServer {
  public:
    // False (with the reason) when python3, or openssl for HTTPS, is missing.
    bool Start(const std::filesystem::path& folder, bool https, std::string& reason) {
        folder_ = folder;
        std::filesystem::create_directories(folder_);
        scenario_ = folder_ / "scenario.json";
        log_ = folder_ / "requests.log";
        // Written before the fork, so the scenario file named in the arguments exists when the
        // child starts.
        SetScenario(R"({"mode": "valid", "games": []})");
        std::vector<std::string> args{"python3", QOR_TEST_DATA "/xfcc/mock_server.py",
                                      scenario_.string(), (folder_ / "port").string(),
                                      log_.string()};
        if (https) {
            // Setting this path also switches Url() to https.
            certificate_ = folder_ / "cert.pem";
            const std::string key = (folder_ / "key.pem").string();
            const std::string command =
                "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes "
                "-days 2 -subj /CN=localhost -addext subjectAltName=IP:127.0.0.1,DNS:localhost "
                "-keyout '" +
                key + "' -out '" + certificate_.string() + "' >/dev/null 2>&1";
            if (std::system(command.c_str()) != 0) {
                reason = "openssl could not make a test certificate";
                return false;
            }
            args.push_back(certificate_.string());
            args.push_back(key);
        }
        // The child's argv points into its own copy of args. If execvp fails, _exit leaves without
        // running the test program's exit handlers or flushing its buffers a second time.
        pid_ = fork();
        if (pid_ == 0) {
            std::vector<char*> argv;
            for (std::string& arg : args)
                argv.push_back(arg.data());
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            _exit(127);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            std::ifstream port(folder_ / "port");
            // A port file that is missing or still empty fails the read and leaves port_ at 0, so
            // the loop tries again every 10 ms for up to ten seconds.
            if (port >> port_) break;
            int status = 0;
            // A child that has already ended is reaped here, and pid_ goes back to -1 so that the
            // destructor does not signal a process number that may belong to another process by
            // then.
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                reason = "python3 could not run the mock server";
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (port_ == 0) reason = "the mock server did not start";
        return port_ != 0;
    }

    ~XfccMockServer() {
        if (pid_ > 0) {
            // Waiting after the signal reaps the child, so no zombie is left behind.
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

    std::string Url() const {
        // The numeric address matches the IP entry in the certificate's subjectAltName.
        return std::string(certificate_.empty() ? "http" : "https") +
               "://127.0.0.1:" + std::to_string(port_) + "/xfccbasic.asmx";
    }
    const std::filesystem::path& Certificate() const { return certificate_; }

    void SetScenario(const std::string& json) const {
        // The temporary stream closes at the end of this statement, before the rename puts the
        // complete file in place; a reader sees the old scenario or the new one, not half of one.
        std::ofstream(scenario_.string() + ".tmp", std::ios::trunc) << json;
        std::filesystem::rename(scenario_.string() + ".tmp", scenario_);
    }

    std::string RequestLog() const {
        // A log that does not exist yet gives an empty string.
        std::ifstream in(log_);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Removing a log that is not there is no error.
    void ClearLog() const { std::filesystem::remove(log_); }

  private:
    std::filesystem::path folder_;
    std::filesystem::path scenario_;
    std::filesystem::path log_;
    std::filesystem::path certificate_;
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace qor::test_support
