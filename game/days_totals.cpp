/*
 * Follows first-child links from the root while they are game moves, adds positive day counts by
 * ply parity, and formats both sums, noting in the session whether any were found.
 */
#include "game/days_totals.h"

namespace qor {

DaysTotalsResult DaysTotals(const MoveNode& root) {
    DaysTotalsResult totals;
    int ply = 1;
    for (const MoveNode* node = root.FirstChild; node != nullptr && node->IsGameMove;
         node = node->FirstChild, ++ply) {
        // Skipping still advances ply, so an untimed move keeps later days on the right side.
        if (node->DaysTaken <= 0) continue;
        (ply % 2 == 1 ? totals.white : totals.black) += node->DaysTaken;
        totals.found = true;
    }
    return totals;
}

std::string DaysTotalsText(Session& session) {
    const DaysTotalsResult totals =
        session.app.rootNode ? DaysTotals(*session.app.rootNode) : DaysTotalsResult{};
    session.app.daysPresent = totals.found;
    return "Total: White = " + std::to_string(totals.white) +
           ", Black = " + std::to_string(totals.black);
}

}  // namespace qor
