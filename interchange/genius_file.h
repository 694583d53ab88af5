// The game files of Genius (".gam"): a start position and the game moves, each stored as its
// rank among the legal moves of the position before it, ordered by GeniusMoveKey.
//
// Layout: byte 0 the length L of a block the reader skips (written 0), bytes 1-5 zero, 64
// bytes of the start position (rank 8 first, files a to h), at 70 + L the number of moves n
// (two bytes, little-endian), then n rank bytes (from 1), then one byte more (written 0).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/game.h"
#include "core/move_matching.h"
#include "core/read_result.h"

namespace qor {

inline constexpr std::string_view kGeniusImportError = "Error in import";
inline constexpr std::string_view kGeniusExportFailed = "Export was unsuccessful";
inline constexpr std::string_view kGeniusSetUpRefused = "\"Created\" games not implemented (yet)";

// (from x 64 + to) x 8 + P, squares numbered a8 = 0 .. h8 = 7 .. h1 = 63, a castling as the
// king's move; P is 1 to 4 for a promotion to queen, rook, bishop, knight, 6 for an
// en-passant capture, 0 otherwise.
int GeniusMoveKey(const Move& move);

// The indices of the moves in ascending key order.
std::vector<std::size_t> GeniusMoveOrder(const MoveChoice& moves);

struct GeniusImportOutcome {
    Game game;  // the moves read, however far, from the initial position
    int plies = 0;
    // Loaded when all went well; else the failure "Error in import", with the reason: the
    // file could not be read, a rank lies beyond the legal moves or the moves announced lie
    // beyond the bytes of the file.
    ReadResult result;
};

// The game of a .gam file's bytes, from the initial position (the stored position is not
// read). Never reads past the bytes.
GeniusImportOutcome ReadGeniusGame(std::string_view bytes);
GeniusImportOutcome ImportGeniusFile(const std::filesystem::path& file);

// The bytes of the game line of a game from the initial position; nullopt for a game with a
// set-up start (kGeniusSetUpRefused). FatalError "Genius save error" for a stored move that
// is not legal where it stands.
std::optional<std::string> GeniusBytes(const Game& game);

struct GeniusExportOutcome {
    bool written = false;
    int moves = 0;
    std::string message;     // kGeniusSetUpRefused or kGeniusExportFailed when not written
    std::error_code reason;  // with kGeniusExportFailed, the system's reason
};

// Writes the game line as a .gam file, through a temporary file and a rename, so that a
// failure leaves no half file under the name (and any file there as it was).
GeniusExportOutcome ExportGeniusFile(const Game& game, const std::filesystem::path& file);

}  // namespace qor
