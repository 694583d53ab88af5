// The native game file (".qor"): the writer and the one reader through which every part of
// the program gets a game from disk.
//
// Layout: line 1 the header fields separated by FS (character 28) and the result and
// "I played" characters; line 2 the node count and the flag letters; with a set-up start
// the 64 squares and the side to move with the castling state; in a compressed file the
// twelve dictionary lines; then one line per node in post-order, the root last.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "core/read_result.h"
#include "core/session.h"

namespace qor {

inline constexpr char kFieldSeparator = 28;
inline constexpr std::string_view kRestoreFailed =
    "Cannot restore from this file - absent or corrupt?";

// The text of the game's file, CR LF line ends. Sets DocRow to -1 on every node (it counts
// them as CountNodes does).
std::string FormatGame(Game& game);
// The same for the open game.
std::string FormatGame(Session& session);

// Writes the game's file through a temporary file in the same folder, so a failed write never
// harms the file already there; with `keepBackup` the previous file is kept under
// BackupNameFor(name). False, with the system's error in `reason` where given, when nothing
// was written (an empty name is no_such_file_or_directory, a name longer than the program
// keeps filename_too_long).
bool WriteGameFile(Game& game, std::string_view name, bool keepBackup,
                   std::error_code* reason = nullptr);

// Writes the open game to the file through a temporary file in the same folder, so a failed
// save never harms the file already there; with the backup setting the previous file is
// kept under BackupNameFor(name). On success gameFileName := name, modified is cleared and
// the file goes to the top of the recent-files list. On failure the message "Cannot open " +
// name, and gameFileName and modified keep their values; with `reason`, the system's error
// is left there too (a name longer than the program keeps is filename_too_long).
bool WriteGame(Session& session, std::string_view name, std::error_code* reason = nullptr);

// The name the backup setting keeps the previous file under: the file name up to and
// including its first ".", then "bak" (the folder is never part of the cut).
std::string BackupNameFor(std::string_view name);

// What a reading of a game file came to; a failure's message is kRestoreFailed.
using GameLoadResult = ReadResult;

// A game file's bytes (or the file's) read into a game of its own, in full whatever its library
// flag, every move checked as LoadGame checks it (a variation move that does not fit is left
// out, and `warning` says so); a file written before version 1.3 gets its short forms, and
// the file is not changed. The game stands at its start. On failure it is the empty game of
// a new game.
GameLoadResult ReadGame(std::string bytes, Game& game);
GameLoadResult ReadGame(const std::filesystem::path& file, Game& game);

// LoadGame and LoadWholeGame without the boxes of a failure: the caller shows the result's
// reason its own way (`qor` names the file and the reason on one line).
GameLoadResult ReadGameFile(Session& session, bool showProgress);
GameLoadResult ReadWholeGameFile(Session& session);

// The boxes of a failed reading: the notice, if any, then the message.
void ShowLoadFailure(Session& session, const GameLoadResult& result);

// Reads the file named by gameFileName into the header and the tree. On failure the message
// "Cannot restore from this file - absent or corrupt?" with the reader's reason on its second
// line (after "Node ...", "Missing ID : ..." or "Elapsed" where they apply), gameFileName is
// cleared and, if the reading got as far as
// the nodes, the tree is the empty game of NewGame. While refreshSuspended is set (bulk
// work) a game excluded from the library is read no further than its flag line and the
// board stays at the root. Every move is checked against its position: a game-line move
// that does not fit fails the load, a variation move that does not fit is left out with the
// moves below it and the number left out is shown (the file itself is not changed). A file
// written before version 1.3 gets its short forms and is saved at once through
// session.saveGame (InstallSaveCommand), unless moves were left out; a session without a
// Save command leaves the file as it is. Returns whether the game was read.
bool LoadGame(Session& session, bool showProgress);

// LoadGame as bulk work that renders whole games reads them: with refreshSuspended set, every
// game is read in full, excluded from the library or not, with every move checked as
// LoadGame checks it, and the board is left at the root: the game line is not played again.
bool LoadWholeGame(Session& session);

// "QOR Chess : " + gameFileName, or "Analysing : " + gameFileName during bulk work.
std::string CaptionText(const Session& session);

}  // namespace qor
