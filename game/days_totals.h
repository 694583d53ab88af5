// The days each side took over the game line, as the move details dialog shows them.
#pragma once

#include <string>

#include "core/session.h"

namespace qor {

// Sums of DaysTaken above 0 along the game line (the chain of game FirstChild links from the
// root), odd plies to White; found is whether any value above 0 was there.
struct DaysTotalsResult {
    int white = 0;
    int black = 0;
    bool found = false;
};
DaysTotalsResult DaysTotals(const MoveNode& root);

// "Total: White = 12, Black = 9": the DaysTaken of the game moves down the chain of first
// children from the root (a value below 0 counts 0), alternately White's and Black's, the
// first move White's. The chain ends at the first variation move, so a game line that leaves
// it (before Normalise) is counted only that far. daysPresent := the totals are not 0.
std::string DaysTotalsText(Session& session);

}  // namespace qor
