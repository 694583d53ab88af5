// The generator of the reference collections: the same games whatever the number of threads,
// every game legal from its first move to its result, and the mix a real collection has:
// the main openings far ahead, White's edge and many draws, one player under two spellings,
// ratings, and a few games from set-up positions.
#ifdef QOR_REFERENCE_GENERATOR

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "bench/reference_games/reference_games.h"
#include "interchange/pgn_import.h"

namespace qor {
namespace {

using reference_games::GeneratorOptions;
using reference_games::ReferenceGames;

// The PGN text of each game, split at its Event tag.
std::vector<std::string> EachGame(const std::string& text) {
    std::vector<std::string> games;
    for (std::size_t at = text.find("[Event "); at != std::string::npos;) {
        const std::size_t next = text.find("\n[Event ", at);
        games.push_back(
            text.substr(at, next == std::string::npos ? std::string::npos : next + 1 - at));
        at = next == std::string::npos ? next : next + 1;
    }
    return games;
}

std::string TagOf(const std::string& game, const std::string& name) {
    const std::size_t at = game.find("[" + name + " \"");
    if (at == std::string::npos) return {};
    const std::size_t start = at + name.size() + 3;
    return game.substr(start, game.find('"', start) - start);
}

class ReferenceGenerator : public ::testing::Test {
  protected:
    static const ReferenceGames& Generator(int threads) {
        static const auto lines = reference_games::ReadOpeningLines(QOR_ECO_SOURCE);
        static std::map<int, std::unique_ptr<ReferenceGames>> made;
        auto& generator = made[threads];
        if (!generator) {
            GeneratorOptions options;
            options.games = 2000;
            options.threads = threads;
            generator = std::make_unique<ReferenceGames>(lines, options);
        }
        return *generator;
    }
    static std::string Written(int threads) {
        std::ostringstream out;
        Generator(threads).Write(out, {});
        return out.str();
    }
};

TEST_F(ReferenceGenerator, TheSameSeedGivesTheSameBytesOnAnyNumberOfThreads) {
    const std::string one = Written(1);
    EXPECT_EQ(one, Written(3));
    EXPECT_EQ(one, Generator(1).Games(0, 2000));
    // Any stretch of games is the same as in the whole.
    EXPECT_EQ(Generator(1).Games(700, 5), EachGame(one)[700] + EachGame(one)[701] +
                                              EachGame(one)[702] + EachGame(one)[703] +
                                              EachGame(one)[704]);
}

TEST_F(ReferenceGenerator, EveryGameIsLegalToItsEndAndLooksLikeACollection) {
    const std::vector<std::string> games = EachGame(Generator(1).Games(0, 2000));
    ASSERT_EQ(games.size(), 2000u);
    std::map<std::string, int> results, firstMoves;
    int setUp = 0, rated = 0, olga = 0;
    std::map<std::string, int> spellings;  // "Surname, F." seen for a full name seen too
    for (const std::string& game : games) {
        const ImportOutcome imported = ImportMoveText(game, ImportOptions{});
        ASSERT_FALSE(imported.stopped) << game << ::testing::PrintToString(imported.messages);
        ASSERT_GT(imported.plies, 0) << game;
        ++results[TagOf(game, "Result")];
        if (!TagOf(game, "FEN").empty()) {
            ++setUp;
        } else {
            const std::size_t moves = game.find("\n1. ");
            ASSERT_NE(moves, std::string::npos) << game;
            ++firstMoves[game.substr(moves + 4, game.find(' ', moves + 4) - moves - 4)];
        }
        if (!TagOf(game, "WhiteElo").empty()) ++rated;
        for (const char* side : {"White", "Black"}) {
            const std::string name = TagOf(game, side);
            if (name == "Olsen, Olga" || name == "Olsen, O.") ++olga;
            ++spellings[name];
        }
    }
    // 1. e4 and 1. d4 far ahead of the rest, as in real collections.
    EXPECT_GT(firstMoves["e4"] + firstMoves["d4"], 1500);
    EXPECT_GT(firstMoves["e4"], firstMoves["c4"] * 4);
    // White's edge, many draws, a few unfinished games.
    EXPECT_GT(results["1-0"], results["0-1"]);
    EXPECT_GT(results["1/2-1/2"], 400);
    EXPECT_LT(results["1/2-1/2"], 1000);
    EXPECT_EQ(results["1-0"] + results["0-1"] + results["1/2-1/2"] + results["*"], 2000);
    EXPECT_GT(setUp, 5);
    EXPECT_GT(rated, 1500);
    EXPECT_GT(olga, 20);
    int bothSpellings = 0;
    for (const auto& [name, count] : spellings) {
        const std::size_t comma = name.find(", ");
        if (comma == std::string::npos || name.size() == comma + 4) continue;
        if (spellings.count(name.substr(0, comma + 3) + ".") > 0) ++bothSpellings;
    }
    EXPECT_GT(bothSpellings, 10);
}

}  // namespace
}  // namespace qor

#endif
