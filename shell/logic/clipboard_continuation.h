// The opponent's move from an e-mail: clipboard text whose moves continue the open game's
// line. The text may be a whole PGN game, a score from move 1, or only the last moves, with
// or without their numbers ("13... Nf6 14. Bg5", "Nf6"), and may repeat moves the game
// already has. The moves beyond the game line are added to the open game instead of the
// text replacing it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/session.h"
#include "interchange/pgn_import.h"

namespace qor {

struct ClipboardContinuation {
    std::vector<std::string> longMoves;  // the new moves, in their long form
    std::vector<std::string> comments;   // the comment each came with
    std::string shown;                   // "13... Nf6 14. Bg5"
};

// The moves of the text beyond the open game's line, when every move of the text that the
// line already has is the same; nullopt when the text does not continue the line (or adds
// nothing to it). Leaves the open game as it was.
std::optional<ClipboardContinuation> FindContinuation(Session& session, std::string_view text,
                                                      const ImportOptions& options);

// Adds the moves after the last game move as game moves, each received today (its comment
// too), goes to the last of them and redraws.
void AddContinuation(Session& session, const ClipboardContinuation& continuation);

}  // namespace qor
