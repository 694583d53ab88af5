// The File menu's Open, Save and Save As commands and the save question that comes before
// anything that replaces the open game.
#pragma once

#include <string_view>

#include "core/session.h"
#include "storage/game_file.h"

namespace qor {

inline constexpr std::string_view kGamesFilter = "Games (*.qor)|*.qor";
inline constexpr std::string_view kOpenFilter = "Games (*.qor)|*.qor|All (*.*)|*.*";

// If the game is modified: "Game in progress - Save current game?" (Yes/No/Cancel). Yes saves with
// the Save command; No sets saveDeclined, so that NewGame replaces the game without asking
// again, while the game stays modified until then. False when the question was closed without an
// answer, or Yes was answered and nothing was saved: the caller then keeps the game as it is and
// does nothing more.
bool OfferToSaveGame(Session& session);

// WriteGame to gameFileName, or the Save As command for a game without a name. When the file
// on disk is no longer the one loaded or saved (its size, time or identity changed), first
// the question ChangedOutsideQuestion (Overwrite, Save as..., Cancel): Overwrite writes it,
// Save as... is the Save As command, Cancel saves nothing. True when the game was written.
bool SaveCommand(Session& session);

// name + " was changed outside QOR Chess since you opened it: Overwrite / Save as... / Cancel"
std::string ChangedOutsideQuestion(std::string_view name);

// Asks for a name (filter "Games (*.qor)|*.qor", starting in ".\games"), offers to give it a
// ".qor" extension, and writes the game. True when the game was written; a cancelled dialog
// or question keeps the old name.
bool SaveAsCommand(Session& session);

// Offers to save, asks for a game file with the given dialog title (the main window passes
// "Source of game", the merge command "Source of new variations") starting in
// gamesDirectory, and loads it. True when a game was loaded.
bool OpenCommand(Session& session, std::string_view title);

// Opens a named game file as File > Open would after its dialog (used for the command-line
// argument): gameFileName and gamesDirectory are set from the name and the game is loaded.
bool OpenGameFile(Session& session, std::string_view path);

// Makes the Save command the one that NewGame's save question and the exit questions use.
void InstallSaveCommand(Session& session);

}  // namespace qor
