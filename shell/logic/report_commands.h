// The main window's side of the collection reports: what runs before and after a report
// (the save question, the file name kept), and opening a game from an ages row or a search
// hit. The reports themselves are plain functions of reports/.
#pragma once

#include <filesystem>
#include <optional>

#include "core/session.h"
#include "reports/games_summary.h"
#include "reports/my_results.h"
#include "reports/text_search.h"
#include "shell/logic/game_details.h"

namespace qor {

inline constexpr std::string_view kCouldNotLoad = "Couldn't load file";
inline constexpr std::string_view kNodeNotFound = "Not found";

// Info > Results over the start folder: the save question, then the count. The reports read
// the files by themselves, so the open game and its file name stay as they are.
ResultsReport ResultsCommand(Session& session);

// Info > Games summary's Accept: the summary from the program's current folder, on the
// clipboard and pasted into the e-mail window. A refusal or an unreadable file is shown as a
// message.
SummaryOutcome SummaryCommand(Session& session, const SummaryOptions& options);

// Tools > Text Search: over the start folder, or the open game's file alone. The messages of
// files that could not be read are shown.
SearchOutcome SearchCommand(Session& session, const SearchOptions& options, bool currentOnly);

// The folder Info > Awaiting my move looks over: the one chosen in its window (kept in the
// settings), else the folder of the open game's file, else that of the last file opened,
// else the start folder.
std::filesystem::path AwaitingFolder(const Session& session);

// A click on an ages row: the game opened in the game-open state; "Couldn't load file" and
// false when it cannot be.
bool OpenAgesGame(Session& session, const std::filesystem::path& file);

// A click on a search hit: a new empty game (with its save question), then the file; a
// match in the header shows the game details, a match in a move goes to that move, or "Not
// found" when the move is gone. False when nothing was opened.
bool OpenSearchHit(Session& session, const SearchHit& hit, GameDetailsEditor& details);

}  // namespace qor
