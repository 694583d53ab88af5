/*
 * Prepares the session when the program starts, opens a game named on the command line, handles
 * the board picture files, works out window positions and asks about unsaved work at exit. StartUp
 * has to run before the first activation, since it resets the game fields that opening a file then
 * fills. At exit the two questions are linked by the modified flag: once it is cleared, the second
 * one is not asked. Settings are read during start-up and written as the last step of closing.
 */
#include "shell/logic/app_lifecycle.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <sstream>
#include <system_error>

#include "core/fatal_error.h"
#include "shell/logic/board_display.h"
#include "shell/logic/settings_file.h"
#include "storage/file_commands.h"
#include "storage/scan_game_files.h"
#include "storage/text_file.h"

namespace qor {

namespace {

constexpr std::array<const char*, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Only the name's characters are lowered, as the suffix is lower case already. The cast is needed
// because tolower is undefined for negative char values.
bool EndsWithBmp(std::string_view name) {
    constexpr std::string_view suffix = ".bmp";
    if (name.size() < suffix.size()) return false;
    const std::string_view tail = name.substr(name.size() - suffix.size());
    return std::equal(tail.begin(), tail.end(), suffix.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}

// With no save function installed this counts as a failed save, so both exit paths keep the
// program running.
bool SaveGame(Session& session) {
    return session.saveGame && session.saveGame(session);
}

}  // namespace

std::filesystem::path BoardPicturePath(const std::filesystem::path& folder, int index) {
    if (index < 0 || index >= static_cast<int>(kBoardPictureStems.size())) {
        throw FatalError("Unrecognised piece");
    }
    return folder / (std::string(kBoardPictureStems[static_cast<std::size_t>(index)]) + ".bmp");
}

std::string BoardPicturesFailedMessage(const std::filesystem::path& failedFile) {
    return "Unable to open all the 26 BMP files for boardimages : " + failedFile.string();
}

std::vector<std::string> BoardSetFolders(const std::filesystem::path& startDirectory) {
    std::vector<std::string> folders;
    std::error_code error;
    // A folder that cannot be read gives an empty list, and an error midway ends the listing with
    // the names found so far. An entry whose kind cannot be read has its own error code and is
    // merely skipped.
    for (std::filesystem::directory_iterator it(startDirectory, error), end; !error && it != end;
         it.increment(error)) {
        std::error_code kindError;
        if (!it->is_directory(kindError)) continue;
        std::string name = it->path().filename().string();
        if (EndsWithBmp(name)) folders.push_back(std::move(name));
    }
    std::sort(folders.begin(), folders.end());
    return folders;
}

std::filesystem::path BoardSetPath(const AppState& app, std::string_view folderName) {
    return std::filesystem::path(app.startDirectory.Str()) / std::string(folderName);
}

void MakeBoardSetDefault(const AppState& app, std::string_view folderName) {
    const std::filesystem::path source = BoardSetPath(app, folderName);
    const std::filesystem::path target(app.startDirectory.Str());
    // Files are copied one by one under the same names in both folders. An exception leaves the
    // pictures copied before it in place.
    for (int index = 0; index < static_cast<int>(kBoardPictureStems.size()); ++index) {
        const std::optional<std::string> bytes = ReadWholeFile(BoardPicturePath(source, index));
        if (!bytes) throw FatalError("Open file fail");
        if (!ReplaceFileContents(BoardPicturePath(target, index), *bytes)) {
            throw FatalError("Create file fail");
        }
    }
}

std::string DateCaption(const Date& date) {
    // Keeps the table index within 0 to 11: month 0 shows as Jan and 13 as Dec.
    const int month = std::clamp(date.month, 1, 12);
    return std::to_string(date.day) + " " + kMonthNames[static_cast<std::size_t>(month - 1)] + " " +
           std::to_string(date.year);
}

StartUpResult StartUp(Session& session, const std::filesystem::path& startDirectory) {
    AppState& app = session.app;
    StartUpResult result;
    result.dateCaption = DateCaption(session.platform.Today());
    result.caption = std::string(kInitialCaption);

    std::string folder = startDirectory.string();
    // Strips repeated separators, so "/games//" becomes "/games". The size test keeps a lone "/"
    // from turning into an empty path.
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) {
        folder.pop_back();
    }
    app.startDirectory = folder;
    app.gameFileName = "";
    app.gamesDirectory = "";
    app.currentNode = nullptr;
    app.savingShown = false;
    app.importRunning = false;
    app.legalMoves = LegalMoveList{};
    ReadSettingsFile(session);

    // These values are set after the settings file has been read, so they hold whatever that
    // reading left in the session.
    app.autoplayRunning = false;
    app.autoplayPaused = false;
    app.modified = false;
    app.refreshSuspended = false;
    app.gameActive = false;
    app.libraryDepth = 24;
    app.reuseDetails = false;
    app.daysPresent = false;
    session.platform.Printer().SetTitle(kPrinterTitle);
    InstallSaveCommand(session);
    return result;
}

std::optional<std::filesystem::path> PgnFileToImport(const std::vector<std::string>& arguments) {
    if (arguments.empty() || !HasExtensionNoCase(arguments.front(), ".pgn")) return std::nullopt;
    std::error_code error;
    std::filesystem::path file = std::filesystem::absolute(arguments.front(), error);
    // If no absolute path can be formed, the name is used as it was given.
    if (error) file = arguments.front();
    return file;
}

void FirstActivation(Session& session, const std::vector<std::string>& arguments) {
    if (PgnFileToImport(arguments)) return;
    if (!arguments.empty() && !arguments.front().empty()) {
        // The name is taken as given: on a case-sensitive file system a name turned to upper
        // case would name another file, or none.
        std::error_code error;
        std::filesystem::path file = std::filesystem::absolute(arguments.front(), error);
        if (error) file = arguments.front();
        OpenGameFile(session, file.string());
    }
}

void EveryActivation(Session& session) {
    session.app.lastAddedNode = nullptr;
}

// Half of the difference for Centre: a window of 800 on a screen of 1024 starts at 112. A window
// wider than the screen gets a negative edge for Right and Centre.
int ScreenLeft(ScreenPosition position, int screenWidth, int windowWidth) {
    switch (position) {
        case ScreenPosition::Left:
            return 0;
        case ScreenPosition::Right:
            return screenWidth - windowWidth;
        case ScreenPosition::Centre:
            return (screenWidth - windowWidth) / 2;
    }
    return 0;
}

// Widths exclude the frame, so it is added wherever the screen edge matters. On a screen from 0 to
// 1000 with a frame of 10, a window at 600 of width 300 widened by 200 becomes 500 wide and moves
// to 490. The left limit is applied last, so the left edge wins if both cannot fit.
WindowSpan SpanWithPane(WindowSpan window, int change, int frame, int screenLeft, int screenWidth) {
    WindowSpan span = window;
    span.width = std::min(window.width + change, screenWidth - frame);
    span.width = std::max(span.width, 1);
    const int screenRight = screenLeft + screenWidth;
    if (span.left + span.width + frame > screenRight) span.left = screenRight - span.width - frame;
    span.left = std::max(span.left, screenLeft);
    return span;
}

bool CloseQuery(Session& session) {
    AppState& app = session.app;
    if (!app.modified) return true;
    switch (session.platform.Confirm(kSaveItQuestion, Buttons::YesNoCancel)) {
        case Answer::Cancel:
            return false;
        case Answer::Yes:
            // A save that was asked for and did not happen (dialog cancelled, write failed)
            // keeps the program running rather than letting the game go.
            return SaveGame(session);
        default:
            // Clearing the flag keeps CloseMainWindow from asking again about the same game.
            app.modified = false;
            return true;
    }
}

bool CloseMainWindow(Session& session) {
    AppState& app = session.app;
    if (app.modified) {
        if (session.platform.Confirm(kSaveCurrentGameQuestion, Buttons::YesNo) == Answer::Yes) {
            if (!SaveGame(session)) return false;
        } else {
            app.modified = false;
        }
    }
    // A failed write is only reported; closing goes on.
    if (!WriteSettingsFile(session)) session.platform.ShowMessage(kSettingsNotWritten);
    return true;
}

}  // namespace qor
