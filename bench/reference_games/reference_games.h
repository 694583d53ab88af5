// A reference collection for the opening tree's benchmarks and trials: a seeded generator of
// legal games whose openings follow the ECO table's lines, popular lines far more often than
// rare ones, then plausible moves to a realistic length. Results lean to White and to the
// draw and follow the players' ratings; a few thousand players, some of them spelt both
// "Surname, Forename" and "Surname, F."; years, Elo tags, events and sites; a few games from
// set-up positions. The same seed gives the same bytes whatever the number of threads.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace qor::reference_games {

struct GeneratorOptions {
    std::uint64_t seed = 28;
    std::int64_t games = 1'000'000;
    int threads = 0;     // 0: the machine's cores
    int players = 3000;  // the size of the pool of players
};

// One opening line of the table, replayed: the moves as SAN and the code it is named by.
struct OpeningLine {
    std::string code;
    std::vector<std::string> san;
};

// The opening lines of data/eco (a.tsv to e.tsv) that replay from the initial position.
// Throws std::runtime_error when the folder cannot be read.
std::vector<OpeningLine> ReadOpeningLines(const std::filesystem::path& ecoFolder);

class ReferenceGames {
  public:
    ReferenceGames(std::vector<OpeningLine> lines, const GeneratorOptions& options);
    ~ReferenceGames();
    ReferenceGames(const ReferenceGames&) = delete;
    ReferenceGames& operator=(const ReferenceGames&) = delete;

    // The PGN text of games [first, first + count), LF line ends.
    std::string Games(std::int64_t first, std::int64_t count) const;

    // Writes every game to `out` in order, on the options' threads; `progress` is told the
    // number of games written so far now and then.
    void Write(std::ostream& out, const std::function<void(std::int64_t)>& progress) const;

  private:
    struct Book;
    struct Player;
    GeneratorOptions options_;
    std::unique_ptr<Book> book_;
    std::vector<Player> players_;
    std::vector<double> playerWeights_;  // cumulative
};

}  // namespace qor::reference_games
