/*
 * Finds the library entries that match the board, turns them into grid rows with a tally of
 * results, and leads from a row back to its node. A lookup narrows the entries by key, then by
 * game, then by position hash, and leaves the file check for last. A row carries the path and node
 * Id as text, which is all GoToHit needs to load the game and search its tree. A hook on the
 * session tells the library about a game before it is saved.
 */
#include "library/hit_list.h"

#include <cstdlib>

#include "game/game_tree.h"
#include "library/position_hash.h"
#include "storage/game_file.h"

namespace qor {

namespace {

std::string RightAligned(std::int64_t value, std::size_t width) {
    std::string text = std::to_string(value);
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    return text;
}

HitRow RowFor(const LibraryGame& game, std::int32_t nodeId) {
    HitRow row;
    row.result = ResultText(game.result);
    // A negative nodeId marks a variation move. The sign survives only as this prefix, because the
    // Id cell holds the absolute value: -37 gives "? " and "  37".
    if (nodeId < 0) row.colour = "? ";
    row.colour += ColourWord(game.colour);
    const std::size_t slash = game.path.find_last_of("/\\");
    // The separator stays with the folder, so that Path() rebuilds the stored path exactly;
    // without a separator the folder is empty.
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    row.folder = game.path.substr(0, nameStart);
    row.fileName = game.path.substr(nameStart);
    // Widened to 64 bits first, because the lowest 32-bit value has no positive counterpart.
    row.nodeId = RightAligned(std::llabs(std::int64_t{nodeId}), 4);
    return row;
}

}  // namespace

std::string HitList::ButtonCaption() const {
    return std::to_string(rows.size()) + " hit" + (rows.size() > 1 ? "s" : "");
}

std::string HitList::TotalText() const {
    return std::to_string(whiteWins) + " White, " + std::to_string(draws) + " Drawn, " +
           std::to_string(blackWins) + " Black.";
}

std::optional<HitList> LookUp(const Session& session, const PositionLibrary& library) {
    if (library.ignored) return std::nullopt;
    HitList hits;
    const std::string_view openFile = session.app.gameFileName.View();
    const std::span<const LibraryPosition> candidates =
        library.Matches(ComputeLibraryKey(session.position));
    // An empty list, unlike nullopt, means that the lookup ran and found nothing.
    if (candidates.empty()) return hits;
    const std::uint64_t hash = PositionHash(session.position);
    for (const LibraryPosition& entry : candidates) {
        const LibraryGame* game = library.Game(entry.gameNumber);
        if (game == nullptr || game->saved || game->omitted || game->path == openFile) continue;
        // An equal key is only a candidate: many positions share one.
        if (!library.Confirms(entry, hash)) continue;
        // Only now, for a game that would be listed, is its file asked whether it changed.
        if (library.Omitted(entry.gameNumber)) continue;
        hits.rows.push_back(RowFor(*game, entry.nodeId));
        // A game with another result still gets its row, so the three counts may add up to less
        // than the rows.
        if (game->result == 'W') ++hits.whiteWins;
        if (game->result == 'D') ++hits.draws;
        if (game->result == 'B') ++hits.blackWins;
    }
    return hits;
}

bool GoToHit(Session& session, const HitRow& row) {
    NewGame(session, false);
    // LoadGame takes the path from gameFileName, so this must come first.
    session.app.gameFileName = row.Path();
    const bool read = LoadGame(session, true);
    // strtol skips the spaces that right-aligned the number.
    const long id = std::strtol(row.nodeId.c_str(), nullptr, 10);
    MoveNode* found = nullptr;
    if (read) {
        WalkPostOrder(session.app.rootNode, [&found, id](MoveNode& node) {
            if (node.Id == id && found == nullptr) found = &node;
        });
        if (found != nullptr) {
            GoToNode(session, *found, true);
        } else {
            session.platform.ShowMessage("Not found");
        }
    }
    session.view->ShowMoveList();
    return found != nullptr;
}

void InvalidateSavedGame(const Session& session, PositionLibrary& library) {
    library.InvalidateSavedGame(session.app.gameFileName.View());
}

void ConnectLibraryToSaves(Session& session, PositionLibrary& library) {
    // The hook keeps a reference, so the library must outlive every save of this session.
    session.beforeSave = [&library](Session& saving) { InvalidateSavedGame(saving, library); };
}

bool Ignore1Click(Session& session, PositionLibrary& library) {
    if (!library.loaded) {
        session.platform.ShowMessage(kLibraryNotLoaded);
    } else {
        library.ignored = !library.ignored;
    }
    return library.ignored;
}

}  // namespace qor
