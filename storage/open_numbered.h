// The two quick-open commands of the F2 key: the next numbered file (Shift+F2) and the most
// recent file with the view reversed (Ctrl+F2).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/session.h"

namespace qor {

inline constexpr std::string_view kNoDigitsInFileName = "Can't find digits in current filename";

// The name with the first run of digits after its last folder separator counted up by one,
// padded with "0" to the run's former length (a longer number is not cut): game09.qor gives
// game10.qor, game099 game100, game999 game1000. nullopt for an empty name or one without a
// digit after the last separator.
std::optional<std::string> NextNumberedFileName(std::string_view name);

// Shift+F2: opens the file NextNumberedFileName gives for gameFileName. A name without
// digits only shows "Can't find digits in current filename", before anything else, so that
// no question about saving is asked for a command that does nothing. Then the offer to save
// a modified game, and the load ("Cannot restore from this file - absent or corrupt?" for a
// file that does not exist). True when a game was loaded.
bool OpenNextNumberedFile(Session& session);

// Ctrl+F2: offers to save, loads the first recent file and reverses the view (White and
// Black, side to move and side not to move change places), then redraws. With no recent
// file only the warning beep. True when a game was loaded.
bool OpenLatestReversed(Session& session);

}  // namespace qor
