/*
 * Runs the library build and load around the open game and turns their results into the texts and
 * lists that the window shows. Create1Click notes the open game's file, builds the library,
 * reopens the game and then ends in Load1Click, so a new library arrives by the same path as an
 * ordinary load. Load1Click raises refreshSuspended while it reads, and RedrawLookUp tests that
 * flag before it looks anything up. HitListLines goes back to the game files to turn bare hits
 * into readable lines.
 */
#include "shell/logic/library_menu.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "core/refresh.h"
#include "game/game_tree.h"
#include "shell/logic/report_commands.h"
#include "storage/file_commands.h"
#include "storage/game_file.h"
#include "storage/text_file.h"

namespace qor {

std::optional<LibraryCreateResult> Create1Click(Session& session, PositionLibrary& library,
                                                const LibraryCreateSteps& steps) {
    // Both early returns come before the library is released, so a cancelled Create leaves it as
    // it was.
    if (!OfferToSaveGame(session)) return std::nullopt;
    if (steps.chooseDepth && !steps.chooseDepth()) return std::nullopt;
    // The game goes on after the build from its file, as the save offer left it.
    const std::string reopen = session.app.gameActive ? session.app.gameFileName.Str() : "";
    // Set only after reopen was taken: from here on gameActive no longer tells whether a game was
    // open before.
    session.app.gameActive = true;
    if (steps.prepare) steps.prepare();
    library.Release();
    LibraryCreation request;
    request.startFolder = PathFromName(session.app.startDirectory.View());
    request.depth = session.app.libraryDepth;
    request.gauge = steps.gauge;
    LibraryCreateResult result;
    result.creation = CreateLibrary(session, request);
    // Without written files there is nothing to load: load stays nullopt and the message carries
    // the reason.
    if (!result.creation.written) {
        result.message = result.creation.message;
        return result;
    }
    std::error_code error;
    if (!reopen.empty() && std::filesystem::is_regular_file(PathFromName(reopen), error)) {
        session.app.gameFileName = reopen;
        if (!LoadGame(session, true)) session.platform.ShowMessage(kCouldNotLoad);
    }
    // library.loaded is tested after this call. If the load failed, Load1Click has already shown
    // why, and the closing message speaks of the creation alone.
    result.load = Load1Click(session, library);
    result.message = library.loaded ? LibraryCreatedAndLoadedMessage(result.creation.gamesIncluded,
                                                                     result.creation.positions)
                                    : result.creation.message;
    return result;
}

std::string LibraryCreatedAndLoadedMessage(int games, std::int64_t positions) {
    return "Library information from " + std::to_string(games) +
           (games == 1 ? " game, " : " games, ") + std::to_string(positions) +
           (positions == 1 ? " position." : " positions.") + " The library is loaded.";
}

LibraryLoadDisplay Load1Click(Session& session, PositionLibrary& library) {
    // While this is set RedrawLookUp returns nullopt, so a redraw cannot search a half-read
    // library. It is cleared afterwards, not put back to an earlier value.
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
        // Either kind of slash ends the folder part: "games/a.txt" gives "a.txt", and a path
        // without a slash is kept whole.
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
    // An empty hit list becomes nullopt too, so the caller needs one test to decide whether to
    // show the button.
    if (!hits || hits->rows.empty()) return std::nullopt;
    return hits;
}

namespace {

// Walks the whole tree without stopping at a match; null when no node has the id.
MoveNode* NodeWithId(MoveNode* start, std::int32_t id) {
    MoveNode* found = nullptr;
    WalkPostOrder(start, [&](MoveNode& node) {
        if (node.Id == id) found = &node;
    });
    return found;
}

}  // namespace

std::vector<HitListLine> HitListLines(const HitList& hits) {
    std::vector<HitListLine> lines;
    for (const HitRow& row : hits.rows) {
        HitListLine line;
        line.result = row.result.empty() ? "*" : row.result;
        // A colour still missing is filled with a dash: empty gives "-", and the bare variation
        // mark "? " gives "? -".
        line.with = row.colour.empty() || row.colour == "? " ? row.colour + "-" : row.colour;
        line.folder = row.folder;
        line.fileName = row.fileName;
        Game game;
        if (ReadGame(PathFromName(row.Path()), game).loaded) {
            const GameHeader& header = game.header;
            // One missing name shows as "?", as in "Smith - ?"; with both missing, players stays
            // empty.
            if (!header.White.empty() || !header.Black.empty()) {
                const auto name = [](const auto& text) {
                    return text.empty() ? std::string("?") : text.Str();
                };
                line.players = name(header.White) + " - " + name(header.Black);
            }
            const int id = std::atoi(row.nodeId.c_str());
            if (MoveNode* node = NodeWithId(game.rootNode, id)) {
                // The move the game went on with: its game move, else the first stored one.
                const MoveNode* next = NextGameChild(*node);
                if (next == nullptr) next = node->FirstChild;
                if (next != nullptr) {
                    // The number comes from the half-moves already played at the node: 4 gives "3.
                    // " for White's third move, 5 gives "3... " for Black's reply.
                    const int ply = PositionAt(game, *node).PlyCount;
                    std::string move = next->ShortMove.Str();
                    move.erase(0, move.find_first_not_of(' '));
                    line.nextMove =
                        std::to_string(ply / 2 + 1) + (ply % 2 == 0 ? ". " : "... ") + move;
                }
            }
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace qor
