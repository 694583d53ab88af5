// The Library menu and what the main window shows of the library: Create, Load with the
// loading form, the hit button at each redraw and the menu-bar count.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/session.h"
#include "library/hit_list.h"
#include "library/library_build.h"
#include "library/position_library.h"

namespace qor {

inline constexpr std::string_view kLoadingFormCaption = "Loading Library";
inline constexpr std::string_view kLoadingFormLabel =
    "Games changed since Library Create - not included in Hit tests ...";
inline constexpr std::string_view kOmittedHint = "Modified files not included in position search";
inline constexpr std::string_view kSummaryHint = "Positions to depth 20 moves";
inline constexpr std::string_view kLibHitHint = "Click to switch games";
inline constexpr std::string_view kHitGridHint = "Click on entry to load game";

// What the window does around Create1Click, in its order.
struct LibraryCreateSteps {
    // The depth dialog, shown modally: false when it was cancelled.
    std::function<bool()> chooseDepth;
    // The main window in its game-open state with the move list and the last few moves hidden,
    // GameMemo emptied, the hourglass shown.
    std::function<void()> prepare;
    // LibGauge, shown from 0 percent on.
    std::function<void(int percent)> gauge;
};

// What the load leaves for the window to show.
struct LibraryLoadDisplay {
    // TLoadingForm, shown without being modal when a game was omitted.
    bool showLoadingForm = false;
    std::vector<std::string> omittedNames;  // file names without their folders, sorted
    std::string summary;                    // empty after a failed load
    std::string countCaption;               // LibCountMenu
};

// What Library > Create leaves for the window to show.
struct LibraryCreateResult {
    LibraryCreationOutcome creation;
    // Once the files were written: the new library loaded, as Library > Load shows it.
    std::optional<LibraryLoadDisplay> load;
    // The closing message: games and positions and that the library is loaded, or why the
    // files could not be written.
    std::string message;
};

// Library > Create: the save offer, the depth dialog, the library in memory released, both
// scans and the files written; then the new library is loaded at once and the game that was
// open (from its file) is opened again, so that work goes on. nullopt when the save offer
// kept the game or the dialog was cancelled. The caller shows the memo lines, the load and
// the message.
std::optional<LibraryCreateResult> Create1Click(Session& session, PositionLibrary& library,
                                                const LibraryCreateSteps& steps);

// "Library information from 2 games, 3 positions. The library is loaded."
std::string LibraryCreatedAndLoadedMessage(int games, std::int64_t positions);

// Library > Load (and the load on start-up): the files of startDirectory, with refreshes
// suspended while they are read; the failure message when they cannot be read. The caller
// redraws when a game is open, which runs the look-up.
LibraryLoadDisplay Load1Click(Session& session, PositionLibrary& library);

// A line of the hit list as the grid shows it: the result and the colour played, the
// players, the move the game went on with from the position, and where the game is.
struct HitListLine {
    std::string result;    // "1-0", "½-½", "0-1", "*" for a game not finished
    std::string with;      // the colour played ("? White" in a variation), "-" for neither
    std::string players;   // "Smith - Jones"
    std::string nextMove;  // "3... a6" or "Nf6": the game's next move from there, if any
    std::string folder;
    std::string fileName;
};

// The lines of the hits, each game file read for its players and its next move (a file
// that can no longer be read leaves those two empty).
std::vector<HitListLine> HitListLines(const HitList& hits);

// The look-up of a redraw: the hit list when LibHit is to be shown (at least one hit), else
// nullopt. No look-up during set-up or bulk work.
std::optional<HitList> RedrawLookUp(const Session& session, const PositionLibrary& library);

}  // namespace qor
