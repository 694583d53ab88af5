#include "shell/logic/library_menu.h"

#include <algorithm>

#include "core/refresh.h"
#include "storage/file_commands.h"
#include "storage/text_file.h"

namespace qor {

std::optional<LibraryCreationOutcome> Create1Click(Session& session, PositionLibrary& library,
                                                   const LibraryCreateSteps& steps) {
    if (!OfferToSaveGame(session)) return std::nullopt;
    if (steps.chooseDepth && !steps.chooseDepth()) return std::nullopt;
    session.app.gameActive = true;
    if (steps.prepare) steps.prepare();
    library.Release();
    LibraryCreation request;
    request.startFolder = PathFromName(session.app.startDirectory.View());
    request.depth = session.app.libraryDepth;
    request.gauge = steps.gauge;
    return CreateLibrary(session, request);
}

LibraryLoadDisplay Load1Click(Session& session, PositionLibrary& library) {
    session.app.refreshSuspended = true;
    const LibraryLoadOutcome outcome =
        LoadLibrary(library, PathFromName(session.app.startDirectory.View()),
                    PlatformFileTimes(session.platform));
    session.app.refreshSuspended = false;

    LibraryLoadDisplay display;
    if (outcome.loaded) {
        display.summary = outcome.message;
    } else if (outcome.problem.empty()) {
        session.platform.ShowMessage(outcome.message);
    } else {
        // The damaged or missing file and what is wrong with it, as qor library find says.
        session.platform.ShowMessage(outcome.message + "\n" + outcome.problem);
    }
    for (const std::string& path : outcome.omittedPaths) {
        const std::size_t slash = path.find_last_of("/\\");
        display.omittedNames.push_back(slash == std::string::npos ? path : path.substr(slash + 1));
    }
    std::sort(display.omittedNames.begin(), display.omittedNames.end());
    display.showLoadingForm = !display.omittedNames.empty();
    display.countCaption = LibraryCountCaption(library);
    return display;
}

std::optional<HitList> RedrawLookUp(const Session& session, const PositionLibrary& library) {
    // The reader redraws at the end of the game line before it marks the game open.
    if (session.app.refreshSuspended || session.app.setUpMode) return std::nullopt;
    std::optional<HitList> hits = LookUp(session, library);
    if (!hits || hits->rows.empty()) return std::nullopt;
    return hits;
}

}  // namespace qor
