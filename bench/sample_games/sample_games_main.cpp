// Writes the sample games: qor_sample_games OUT.pgn [GAMES [SEED]]. The file is written
// beside itself first and renamed, so a build stopped half-way leaves no short file behind.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "bench/sample_games/sample_games.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 4) {
        std::cerr << "usage: qor_sample_games OUT.pgn [GAMES [SEED]]\n";
        return 2;
    }
    qor::sample::SampleOptions options;
    if (argc > 2) options.games = std::atoi(argv[2]);
    if (argc > 3) options.seed = static_cast<std::uint32_t>(std::strtoul(argv[3], nullptr, 10));
    if (options.games <= 0) {
        std::cerr << "qor_sample_games: the number of games must be positive\n";
        return 2;
    }
    const std::filesystem::path out = argv[1];
    const std::filesystem::path temporary = out.string() + ".part";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << qor::sample::SampleGames(options);
        if (!file.flush()) {
            std::cerr << "qor_sample_games: cannot write " << temporary.string() << "\n";
            return 2;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, out, error);
    if (error) {
        std::cerr << "qor_sample_games: cannot rename to " << out.string() << ": "
                  << error.message() << "\n";
        return 2;
    }
    return 0;
}
