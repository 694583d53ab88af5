/*
 * Runs the reports over saved games and opens a game picked from their rows. The report commands
 * pass folders and options from the session to the report functions, then show messages through
 * the platform; their outcomes go back to the caller. The two opening functions share one
 * sequence: the save question, which can stop them, then session state, then LoadGame, which finds
 * its file through that state.
 */
#include "shell/logic/report_commands.h"

#include <system_error>

#include "game/game_tree.h"
#include "storage/file_commands.h"
#include "storage/recent_files.h"
#include "storage/text_file.h"

namespace qor {

namespace fs = std::filesystem;

namespace {

// The error-code overload keeps a deleted or unreachable working folder from throwing; "." then
// stands in for it.
fs::path CurrentFolder() {
    std::error_code error;
    fs::path folder = fs::current_path(error);
    return error ? fs::path(".") : folder;
}

// The walk visits the whole tree without stopping at a match, so if an id occurred twice the later
// node in post-order would be returned; nullptr means no match.
MoveNode* FindNodeWithId(MoveNode* root, int id) {
    MoveNode* found = nullptr;
    WalkPostOrder(root, [&](MoveNode& node) {
        if (node.Id == id) found = &node;
    });
    return found;
}

}  // namespace

ResultsReport ResultsCommand(Session& session) {
    // The answer is not tested: the count runs whether or not the game was saved.
    OfferToSaveGame(session);
    return MyResults(PathFromName(session.app.startDirectory.Str()), &session.platform);
}

SummaryOutcome SummaryCommand(Session& session, const SummaryOptions& options) {
    SummaryOutcome outcome;
    // Refused before the save question. With findSubstring on, text "abc" and all three places off
    // is refused; with it off, empty text passes.
    if (options.findSubstring &&
        (options.text.empty() || !(options.inPlayers || options.inEvent || options.inFileRef))) {
        session.platform.ShowMessage(kNoSubstring);
        outcome.refusal = std::string(kNoSubstring);
        return outcome;
    }
    OfferToSaveGame(session);
    outcome = GamesSummary(CurrentFolder(), options, &session.platform);
    if (outcome.unreadable)
        session.platform.ShowMessage("I/O error reading " + outcome.unreadable->string(),
                                     MessageKind::Error);
    // Reached after an unreadable file too, so whatever lines the outcome holds are still
    // delivered.
    const std::string text = JoinLines(outcome.lines);
    session.platform.SetClipboardText(text);
    session.platform.PasteIntoEmailWindow(text);
    return outcome;
}

SearchOutcome SearchCommand(Session& session, const SearchOptions& options, bool currentOnly) {
    SearchOutcome outcome;
    if (options.text.empty()) {
        session.platform.ShowMessage(kNoTextGiven);
        outcome.refusal = std::string(kNoTextGiven);
        return outcome;
    }
    if (currentOnly) {
        outcome = SearchGameFile(PathFromName(session.app.gameFileName.Str()), options);
    } else {
        outcome = SearchGameFiles(PathFromName(session.app.startDirectory.Str()), options,
                                  &session.platform);
    }
    for (const std::string& message : outcome.messages)
        session.platform.ShowMessage(message);
    return outcome;
}

fs::path AwaitingFolder(const Session& session) {
    const Settings& settings = session.settings;
    std::error_code error;
    // With an error code, is_directory gives false instead of throwing, so a vanished folder falls
    // through to the next choice.
    if (!settings.awaitingFolder.empty() &&
        fs::is_directory(PathFromName(settings.awaitingFolder), error))
        return PathFromName(settings.awaitingFolder);
    const auto folderOf = [&](std::string_view file) -> std::optional<fs::path> {
        if (file.empty()) return std::nullopt;
        const fs::path parent = PathFromName(file).parent_path();
        // A bare name such as "game.pgn" has an empty parent and yields no folder.
        if (parent.empty() || !fs::is_directory(parent, error)) return std::nullopt;
        return parent;
    };
    if (session.app.gameActive) {
        if (const auto folder = folderOf(session.app.gameFileName.View())) return *folder;
    }
    if (settings.recentFiles[0].visible) {
        if (const auto folder = folderOf(RecentFilePath(settings.recentFiles[0]))) return *folder;
    }
    return PathFromName(session.app.startDirectory.View());
}

bool OpenAgesGame(Session& session, const fs::path& file) {
    if (!OfferToSaveGame(session)) return false;
    session.app.setUpMode = false;
    session.app.gameActive = true;
    // LoadGame receives no path, so the name must be in the session before the call.
    session.app.gameFileName = file.string();
    if (LoadGame(session, true)) return true;
    session.platform.ShowMessage(kCouldNotLoad);
    return false;
}

bool OpenSearchHit(Session& session, const SearchHit& hit, GameDetailsEditor& details) {
    if (!OfferToSaveGame(session)) return false;
    session.app.setUpMode = false;
    NewGame(session, false);
    session.app.gameActive = true;
    session.app.gameFileName = hit.file.string();
    if (!LoadGame(session, true)) return false;
    const std::optional<int> id = hit.NodeId();
    if (!id) {
        session.app.reuseDetails = false;
        RunGameDetails(session, details);
        return true;
    }
    // Ids are looked up in the tree just loaded, so this must follow LoadGame. A missing node
    // still returns true, because the file is open.
    MoveNode* node = FindNodeWithId(session.app.rootNode, *id);
    if (node == nullptr) {
        session.platform.ShowMessage(kNodeNotFound);
        return true;
    }
    GoToNode(session, *node, true);
    return true;
}

}  // namespace qor
