// Writes a reference collection: qor_reference_games OUT.pgn [--games N] [--seed S]
// [--threads T] [--eco DIR]. The file is written beside itself first and renamed, so a run
// stopped half-way leaves no short collection behind.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "bench/reference_games/reference_games.h"

namespace {

int Usage() {
    std::cerr << "usage: qor_reference_games OUT.pgn [--games N] [--seed S] [--threads T] "
                 "[--eco DIR]\n";
    return 2;
}

}  // namespace

// Exits with 0 once the finished file has its final name, and with 2 for a bad command line, an
// exception or a failed write.
int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    qor::reference_games::GeneratorOptions options;
    std::filesystem::path eco = QOR_ECO_SOURCE;
    for (int i = 2; i < argc; ++i) {
        const std::string_view flag = argv[i];
        // Every flag takes a value, so a flag left last on the line gets the usage text before its
        // name is even looked at.
        if (i + 1 >= argc) return Usage();
        const char* value = argv[++i];
        if (flag == "--games")
            options.games = std::atoll(value);
        else if (flag == "--seed")
            options.seed = std::strtoull(value, nullptr, 10);
        else if (flag == "--threads")
            options.threads = std::atoi(value);
        else if (flag == "--eco")
            eco = value;
        else
            return Usage();
    }
    // atoll gives 0 for text that is no number, so "--games many" ends here as well as "--games
    // 0".
    if (options.games <= 0) {
        std::cerr << "qor_reference_games: the number of games must be positive\n";
        return 2;
    }
    try {
        const qor::reference_games::ReferenceGames generator(
            qor::reference_games::ReadOpeningLines(eco), options);
        const std::filesystem::path out = argv[1];
        // Staying in the output's own folder keeps both names on one file system, which rename
        // needs.
        const std::filesystem::path temporary = out.string() + ".part";
        const bool terminal = isatty(STDERR_FILENO) != 0;
        const auto started = std::chrono::steady_clock::now();
        {
            // The inner block closes the stream before the rename below, so the file gets its
            // final name only when complete.
            std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
            generator.Write(file, [&](std::int64_t written) {
                // The carriage return redraws one line in place, which would only clutter a log or
                // a pipe.
                if (!terminal) return;
                const double seconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - started)
                        .count();
                std::fprintf(stderr, "\r%lld games, %.0f s", static_cast<long long>(written),
                             seconds);
            });
            if (terminal) std::fputc('\n', stderr);
            // A stream keeps its failed state, so this single test after the last game also
            // reports an open or a write that failed earlier. The rename is then not reached, and
            // a collection already at OUT.pgn stays as it was.
            if (!file.flush()) {
                std::cerr << "qor_reference_games: cannot write " << temporary.string() << "\n";
                return 2;
            }
        }
        std::filesystem::rename(temporary, out);
    } catch (const std::exception& error) {
        std::cerr << "qor_reference_games: " << error.what() << "\n";
        return 2;
    }
    return 0;
}
