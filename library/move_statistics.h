// The move statistics popup (TStatsForm): game and variation moves of the whole tree and
// after the current move.
#pragma once

#include <string>

#include "core/session.h"

namespace qor {

inline constexpr std::string_view kStatsCaption = "Move Statistics";

struct MoveStatistics {
    std::string overall;  // "Total : " + game moves + " game and " + variations + ...
    std::string at;       // "After " + move + " : " + ...
};

MoveStatistics CountMoves(const Session& session);

}  // namespace qor
