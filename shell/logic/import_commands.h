// The main window's side of the imports and exports of interchange/: Import > Clipboard,
// Import > PGN file(s) with its listing dialog, Import > Genius and Export > Genius. The
// importers build their games apart; here the game goes over into the window's session and
// the messages are shown.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/session.h"
#include "interchange/genius_file.h"
#include "interchange/pgn_listing.h"
#include "interchange/range_import.h"

namespace qor {

inline constexpr std::string_view kNoClipboardText =
    "There is no text in the clipboard to import from";
inline constexpr std::string_view kPgnFilter =
    "PGN  (*.PGN)|*.pgn|Text (*.txt)|*.txt|All  (*.*)|*.*";
inline constexpr std::string_view kSelectPgnCaption = "Select from PGN games";
inline constexpr std::string_view kNotFound = "Not found";
inline constexpr std::string_view kGeniusImportFilter = "Genius (*.gam)|*.gam";
inline constexpr std::string_view kGeniusExportFilter = "Games (*.gam)|*.gam";

// Import > Clipboard, after the language dialog: when the text continues the open game's
// line, the question whether to add the new moves to it (Yes adds them, received today, and
// says which; No imports as below; Cancel does nothing). Otherwise the clipboard text
// imported as a new game in the move language (and Yahoo option) the dialog left; the
// import's messages shown. False when the clipboard holds no text (its message shown) or the
// open game was kept as it was.
bool ImportClipboardCommand(Session& session);

// Import > PGN file(s): the save question, the file dialog (".pgn" by default), DaysPresent
// cleared. The chosen file, or nullopt.
std::optional<std::filesystem::path> ChoosePgnFile(Session& session);

// The grid of TSelectPGNForm: the title row "#", "Line", "  Details", then a row per game.
using ListingRow = std::array<std::string, 3>;
std::vector<ListingRow> ListingGrid(const PgnFile& file);

// SearchClick over the grid from row `from` on: the first cell that holds the text, case
// ignored, as {row, column}; nullopt (and "Not found" shown) when none does.
struct GridCell {
    std::size_t row = 0;
    std::size_t column = 0;
};
std::optional<GridCell> SearchListing(Session& session, const std::vector<ListingRow>& grid,
                                      std::string_view text, std::size_t from);

// ChoiceClick: game `index` of the file on the clipboard (and pasted into the e-mail window,
// Save Clipboard enabled) and imported as a new game, its details (60 characters) as the
// window caption's file name.
bool ImportListedGame(Session& session, const PgnFile& file, std::size_t index,
                      bool excludeFromLibrary);

// ImportAllClick: games From to To into the new folder DirName below startDirectory. A bad
// range or a folder that cannot be made shows its message; a folder that holds an import of
// the same file that did not finish offers to resume it (Yes/No), importing only the games
// not yet written. Afterwards one message names the games that did not import whole, the
// files that could not be written with the reason, and the file that holds their texts.
// `source` names the PGN file read into `file`; without it no import is resumed.
RangeImportOutcome ImportSelection(Session& session, const PgnFile& file, std::string_view fromText,
                                   std::string_view toText, std::string_view folderName,
                                   bool excludeFromLibrary,
                                   const std::filesystem::path& source = {});

// The message after a range import of `requested` games: "K of N games imported into
// FOLDER" (K those read to their end, as qor import counts them) and how many more were saved
// with the moves read up to a fault, then a line per game that did not import whole (the
// first twenty) and where their texts are, then a line per game read whole with a notice
// (the first twenty).
std::string RangeImportSummary(const RangeImportOutcome& outcome, int requested,
                               const std::filesystem::path& folder);

// Import > Genius, after the new game: the file dialog in the last Genius folder; the game
// read goes over into the session, "Genius : " + file name as the caption's name.
bool ImportGeniusCommand(Session& session, std::filesystem::path& lastGeniusFolder);

// Export > Genius: a set-up game refused, the save dialog, the file written; the messages of
// refusal and failure shown.
bool ExportGeniusCommand(Session& session, std::filesystem::path& lastGeniusFolder);

}  // namespace qor
