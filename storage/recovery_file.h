// The last save before the program ends on a state that must not occur: the open game, as
// far as it can still be written, goes into a new file beside its own, so the work since the
// last save is not lost with the program.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/session.h"

namespace qor {

// The file the game in progress is saved to: in the folder of gameFileName (for a game never
// saved, gamesDirectory, else startDirectory), named after it with " (recovered)" before the
// extension, or " (recovered 2)", " (recovered 3)" and so on: the first name not taken, so
// no file is ever replaced. A game never saved is "Untitled (recovered).qor".
std::filesystem::path RecoveryFileName(const Session& session);

struct RecoverySave {
    bool needed = false;                        // a game was open with changes not yet saved
    std::optional<std::filesystem::path> file;  // where it went; nullopt when it could not
    // "The game in progress has been saved to " + file + "." or "The game in progress could
    // not be saved."; empty when nothing needed saving.
    std::string message;
};

// Saves the game in progress to RecoveryFileName when a game is open and has changes not yet
// saved. Its tree is checked first, as the state that ends the program may have broken it,
// and a tree that is not whole is not written. Never throws, and changes neither
// gameFileName nor modified nor the recent files.
RecoverySave SaveRecoveryCopy(Session& session);

}  // namespace qor
