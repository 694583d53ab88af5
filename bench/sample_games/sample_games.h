// Sample games for the deep tests and the benchmarks, made by a seeded generator: the same
// seed gives the same bytes on every machine, so a clone needs no collection from outside.
// The games are played by weighted chance so that the special moves turn up often: castlings
// both ways, en passant, promotions (under-promotions among them), checks and mates, with
// comments, NAGs and nested variations, and some games start from a set-up position.
#pragma once

#include <cstdint>
#include <string>

namespace qor::sample {

struct SampleOptions {
    std::uint32_t seed = 20240;
    int games = 2000;
    int maxPlies = 220;  // a game still going then is given up as a draw
};

// The games as one PGN text, LF line ends, lines of at most 79 characters.
std::string SampleGames(const SampleOptions& options);

}  // namespace qor::sample
