// The figures of one move in one position gathered over its games: counts by result, years,
// and the game of the player shown (the best-rated mover, else the most recent game). The
// builder keeps them for wide positions; a filtered query gathers them anew.
#pragma once

#include <algorithm>
#include <cstdint>

#include "reference/index_files.h"

namespace qor::reference {

struct MoveFigures {
    files::SummaryRecord s;
    std::uint16_t bestYear = 0;

    // Games must come in rising number, so that among equals the later game wins.
    void Add(const files::GameRecord& g, std::uint32_t number, bool blackMoves) {
        ++s.games;
        switch (g.result) {
            case GameResult::WhiteWins:
                ++s.whiteWins;
                break;
            case GameResult::Draw:
                ++s.draws;
                break;
            case GameResult::BlackWins:
                ++s.blackWins;
                break;
            case GameResult::Unknown:
                break;
        }
        if (g.year != 0) {
            s.yearSum += g.year;
            ++s.yearCount;
            s.lastYear = std::max(s.lastYear, g.year);
        }
        const std::uint16_t rating = blackMoves ? g.blackElo : g.whiteElo;
        if (s.bestGame == 0 || rating > s.bestRating ||
            (rating == s.bestRating && g.year >= bestYear)) {
            s.bestGame = number;
            s.bestRating = rating;
            bestYear = g.year;
        }
    }
};

}  // namespace qor::reference
