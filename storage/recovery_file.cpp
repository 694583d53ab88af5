/*
 * Saves an unsaved open game to a new file when the program is about to end on an error.
 * SaveRecoveryCopy checks the move tree, then picks a free name, then has the game formatted and
 * written. If a step fails, the result carries a message but no file.
 */
#include "storage/recovery_file.h"

#include <system_error>
#include <vector>

#include "storage/game_file.h"
#include "storage/text_file.h"

namespace qor {

namespace fs = std::filesystem;

namespace {

// True when every ring closes, every child names its parent and no more nodes are reached
// than the tree counts: a walk of such a tree ends. Bounded whatever the links hold.
bool TreeIsWhole(const Session& session) {
    const MoveNode* root = session.app.rootNode;
    if (root == nullptr || root->Parent != nullptr) return false;
    // The count includes the root, so reached starts at 1. It also bounds the walk: a ring that
    // never comes back to its first child stops here instead of looping for ever.
    const long limit = session.tree.NodeCount;
    long reached = 1;
    std::vector<const MoveNode*> pending{root};
    while (!pending.empty()) {
        const MoveNode* node = pending.back();
        pending.pop_back();
        const MoveNode* first = node->FirstChild;
        if (first == nullptr) continue;
        const MoveNode* child = first;
        do {
            if (child == nullptr || child->Parent != node || ++reached > limit) return false;
            pending.push_back(child);
            child = child->NextSibling;
        } while (child != first);
    }
    // Reaching fewer nodes than counted fails too, since the links and the count then disagree.
    return reached == limit;
}

bool Taken(const fs::path& file) {
    std::error_code error;
    // Looks at the link itself, not its target, so a link that leads nowhere still takes the name.
    return fs::exists(fs::symlink_status(file, error));
}

}  // namespace

fs::path RecoveryFileName(const Session& session) {
    const AppState& app = session.app;
    fs::path folder;
    std::string stem = "Untitled";
    std::string extension = ".qor";
    if (!app.gameFileName.empty()) {
        const fs::path file = PathFromName(app.gameFileName.View());
        folder = file.parent_path();
        stem = file.stem().string();
        // A game file name without an extension keeps ".qor".
        if (file.has_extension()) extension = file.extension().string();
    } else if (!app.gamesDirectory.empty()) {
        folder = PathFromName(app.gamesDirectory.View());
    } else {
        folder = PathFromName(app.startDirectory.View());
    }
    fs::path candidate = folder / (stem + " (recovered)" + extension);
    for (int number = 2; Taken(candidate); ++number)
        candidate = folder / (stem + " (recovered " + std::to_string(number) + ")" + extension);
    return candidate;
}

RecoverySave SaveRecoveryCopy(Session& session) {
    RecoverySave save;
    save.needed = session.app.gameActive && session.app.modified;
    if (!save.needed) return save;
    try {
        if (TreeIsWhole(session)) {
            const fs::path file = RecoveryFileName(session);
            // file stays empty when the write fails, and the message below is chosen by that
            // alone.
            if (ReplaceFileContents(file, FormatGame(session))) save.file = file;
        }
    } catch (...) {
        // The program is ending on one error already; this one only means no copy.
    }
    save.message = save.file ? "The game in progress has been saved to " + save.file->string() + "."
                             : std::string("The game in progress could not be saved.");
    return save;
}

}  // namespace qor
