// Looking up the position on the board in the library, the rows of the hit list, and going
// to the node of a hit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/session.h"
#include "library/position_library.h"

namespace qor {

inline constexpr std::string_view kHitFormCaption = "Hit List  ( ? if variation )";

// One row of the hit grid; the five cells as the grid holds them.
struct HitRow {
    std::string result;  // "1-0", "½-½", "0-1" or empty
    std::string colour;  // the colour word, after "? " for a variation move
    std::string folder;  // with its trailing separator
    std::string fileName;
    std::string nodeId;  // the absolute Id, right-aligned in 4 (the hidden column)

    std::string Path() const { return folder + fileName; }
};

struct HitList {
    std::vector<HitRow> rows;  // the reverse of the file order
    int whiteWins = 0;
    int draws = 0;
    int blackWins = 0;

    // The LibHit button: "1 hit", "2 hits".
    std::string ButtonCaption() const;
    // The Total label: "2 White, 0 Drawn, 1 Black."
    std::string TotalText() const;
};

// The hits of the session's position in other games; nullopt when Ignore is checked (the
// button stays hidden). Only entries whose stored position is confirmed to be this one are
// hits (an equal key alone is not enough). Hits in the open game's own file and in games
// saved since the load are not listed.
std::optional<HitList> LookUp(const Session& session, const PositionLibrary& library);

// The hit grid's click: a new game (offering to save a modified one), the hit's game read,
// and the node with the row's Id made current with a redraw; "Not found" when the game no
// longer has it. Then the move list is shown. False when the node was not reached.
bool GoToHit(Session& session, const HitRow& row);

// Saving a game: if it is in the library, its positions stop giving hits.
void InvalidateSavedGame(const Session& session, PositionLibrary& library);
// Makes every save of the session run InvalidateSavedGame first.
void ConnectLibraryToSaves(Session& session, PositionLibrary& library);

inline constexpr std::string_view kLibraryNotLoaded = "Library not yet loaded";
// Library > Ignore: before any load the message "Library not yet loaded"; otherwise the check
// mark toggles. Returns the check mark.
bool Ignore1Click(Session& session, PositionLibrary& library);

}  // namespace qor
