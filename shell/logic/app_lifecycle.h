// Start and stop of the main window: the state prepared at creation, the first activation
// with the command-line game, the placement of the window, the two exit questions and the
// board picture files the window loads.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/session.h"

namespace qor {

// The application title is set to the first, then to the second; the main window's caption
// before any game is kInitialCaption.
inline constexpr std::string_view kApplicationTitleFirst = "QOR Chess (32bit)";
inline constexpr std::string_view kApplicationTitle = "RIDUZURE";
inline constexpr std::string_view kHelpFileName = "RIDUZURE.HLP";
inline constexpr std::string_view kVersionText = "2.0f (32bit)";
inline constexpr std::string_view kPrinterTitle = "QOR Chess";

// ---- Board pictures -------------------------------------------------------------------------

// The 26 stems of the board pictures in index order (Index 24 "light", 25 "dark").
inline constexpr std::array<std::string_view, 26> kBoardPictureStems = {
    "wpl", "bpl", "wpd", "bpd", "wrl", "brl", "wrd", "brd", "wnl", "bnl", "wnd", "bnd",   "wbl",
    "bbl", "wbd", "bbd", "wql", "bql", "wqd", "bqd", "wkl", "bkl", "wkd", "bkd", "light", "dark"};

// Folder plus stem plus ".bmp", for index 0..25. The same name is used for loading and for
// making a set the default, so a case-sensitive file system finds every file it wrote.
std::filesystem::path BoardPicturePath(const std::filesystem::path& folder, int index);

// "Unable to open all the 26 BMP files for boardimages : " + path. The window shows it
// after the warning beep and ends the program.
std::string BoardPicturesFailedMessage(const std::filesystem::path& failedFile);

// The names of the sub-folders of startDirectory whose names end in ".bmp" (any case),
// sorted: the board sets of Edit > Load bitmaps.
std::vector<std::string> BoardSetFolders(const std::filesystem::path& startDirectory);

// startDirectory / folderName: where a chosen board set is loaded from.
std::filesystem::path BoardSetPath(const AppState& app, std::string_view folderName);

// "Make these bitmaps the default?" answered Yes: copies the 26 files of the set into
// startDirectory, each through a temporary file and a rename. FatalError "Open file fail"
// when a source cannot be read, "Create file fail" when a target cannot be written.
void MakeBoardSetDefault(const AppState& app, std::string_view folderName);
inline constexpr std::string_view kMakeBitmapsDefaultQuestion = "Make these bitmaps the default?";

// ---- Start-up -------------------------------------------------------------------------------

// "7 Mar 1999": day without leading zero, three-letter English month, four-digit year.
std::string DateCaption(const Date& date);

// What the window shows after creation besides the state in the session.
struct StartUpResult {
    std::string dateCaption;  // the disabled Date1 item at the right of the menu bar
    std::string caption;      // "QOR Chess"
};

// The logic of TChess.FormCreate: startDirectory := the given folder (without a trailing
// separator), the AppState start values (no file, no game, no tree, libraryDepth 24,
// reuseDetails clear), the settings file read. The pictures are loaded by the window before
// this call; the printer title is set here.
StartUpResult StartUp(Session& session, const std::filesystem::path& startDirectory);

// The first activation (once per run): with at least one command-line argument, the first
// is opened as the game, exactly as given (no change of case), and its folder with a trailing
// separator becomes gamesDirectory. Arguments exclude the program name. (The window then
// loads the library when LoadonStartup1 is checked.)
void FirstActivation(Session& session, const std::vector<std::string>& arguments);

// A PGN file as the first argument (the name ends in ".pgn", in any case), made absolute: the
// desktop hands such files to the program to be imported, so the first activation leaves it
// to Import > PGN file(s) instead of opening it as a game. Nullopt for any other start.
std::optional<std::filesystem::path> PgnFileToImport(const std::vector<std::string>& arguments);

// Every activation, the first included, after FirstActivation: lastAddedNode := none. The
// window then applies ScreenLeft.
void EveryActivation(Session& session);

// The window's left edge: Left 0, Right screen width minus window width, Centre half of
// that difference (integer division).
int ScreenLeft(ScreenPosition position, int screenWidth, int windowWidth);

// The window widened (or narrowed) by a pane of `change` pixels beside the board: never wider
// than the screen (the board's side then gives up the room) and moved left as far as needed
// to stay on it. `frame` is what the frame adds to the window's width.
struct WindowSpan {
    int left = 0;
    int width = 0;
    bool operator==(const WindowSpan&) const = default;
};
WindowSpan SpanWithPane(WindowSpan window, int change, int frame, int screenLeft, int screenWidth);

// ---- Exit -----------------------------------------------------------------------------------

inline constexpr std::string_view kSaveItQuestion = "Game in progress - Save it?";
inline constexpr std::string_view kSaveCurrentGameQuestion =
    "Game in progress - Save current game?";

// FormCloseQuery: when modified, "Game in progress - Save it?" (Yes, No, Cancel). Yes saves
// (session.saveGame), No clears modified. Returns false on Cancel, and on Yes when the game
// was not saved (dialog cancelled or write failed): the program goes on.
bool CloseQuery(Session& session);

// FormClose: when still modified, "Game in progress - Save current game?" (Yes, No); then
// the settings file is written, "INI file not updated" when that fails. Returns false
// (nothing written, the program goes on) only when Yes was answered and the save did not
// happen.
bool CloseMainWindow(Session& session);

}  // namespace qor
