#include "game/days_totals.h"

namespace qor {

std::string DaysTotalsText(Session& session) {
    long totals[2] = {0, 0};
    int side = 0;
    for (const MoveNode* node = session.app.rootNode ? session.app.rootNode->FirstChild : nullptr;
         node != nullptr && node->IsGameMove == 1; node = node->FirstChild) {
        if (node->DaysTaken > 0) totals[side] += node->DaysTaken;
        side = 1 - side;
    }
    session.app.daysPresent = totals[0] + totals[1] != 0;
    return "Total: White = " + std::to_string(totals[0]) + ", Black = " + std::to_string(totals[1]);
}

}  // namespace qor
