// The settings file "RIDUZURE.INI" in startDirectory: read at start, written whenever the
// settings change and at exit, merged with what other windows wrote in the meantime. Line 1 holds
// option letters (read in any order, written in a fixed one), line 2 the games folder when line 1
// holds "I", then the visibility line of the eight recent files and their eight captions. The
// engine settings follow as "Name=value" lines, each written only when it differs from its default,
// so the file of a user who never chose an engine keeps its eleven lines.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/session.h"

namespace qor {

inline constexpr std::string_view kSettingsFileName = "RIDUZURE.INI";
inline constexpr std::string_view kSettingsNotWritten = "INI file not updated";

// After the captions, one line per correspondence server account: "Xfcc", its name, URL and
// user name, separated by tabs.
inline constexpr std::string_view kServerAccountTag = "Xfcc";
inline constexpr std::size_t kMaxServerAccounts = 32;

// The account of such a line; nullopt for any other line.
std::optional<ServerAccount> ParseServerAccountLine(std::string_view line);

// An account field as typed, fit for its line: no tabs or other control characters, no
// blanks around it.
std::string CleanAccountField(std::string_view text);

// startDirectory plus a separator plus "RIDUZURE.INI".
std::filesystem::path SettingsFilePath(const AppState& app);

// The lines of the file, without line ends, in the order they are written:
// "S"/"L", "X"/"Y"/"Z", "5", "*", "H", "I", "B", "F", "O", "R", "T", "P", "G", "E" + the two
// ClipboardOptions characters; the games folder (only with "I"); the visibility line
// ("T"/"F" per recent file); the eight captions; "EnginePath=", "EngineThreads=",
// "EngineHash=", "EngineLines=" where not the default; "WindowSize=" when the window is not
// the classic size; "AwaitingFolder=" when one was chosen.
std::vector<std::string> SettingsLines(const Settings& settings, std::string_view gamesDirectory);

// Applies the lines as read. Each letter of line 1 counts wherever it stands; of "X", "Y",
// "Z" the last present in that test order wins; the two ClipboardOptions characters are
// the two after the first "E". Reading stops silently where the lines run out: what was not
// read keeps its value (the defaults, at start). Lines longer than a recent file's caption
// of the longest path can be are cut. After the
// captions, a line of an engine setting counts wherever it stands; other lines and values
// out of range are passed over.
void ApplySettingsLines(const std::vector<std::string>& lines, Settings& settings,
                        PathText& gamesDirectory);
// The same for a folder held in a fixed field, cut to its width.
template <std::size_t Width>
void ApplySettingsLines(const std::vector<std::string>& lines, Settings& settings,
                        FixedText<Width>& gamesDirectory) {
    PathText folder(gamesDirectory.View());
    ApplySettingsLines(lines, settings, folder);
    gamesDirectory = folder.View();
}

// Reads SettingsFilePath into session.settings and app.gamesDirectory. A missing or
// unreadable file leaves the defaults and shows nothing. Accepts CR LF and LF line ends.
void ReadSettingsFile(Session& session);

// Writes the file with CR LF line ends through a temporary file in the same folder that is
// renamed over the old one, so a failed write leaves the old file whole. Another window or
// program may have written the file since this one read it: under an advisory lock on the
// start folder, the file is read again and merged setting by setting (each option letter,
// the games folder, the recent-files list, each engine setting, each server account by
// name, the window size): a setting changed here since the last read or write takes this
// window's value, any other keeps the file's. Returns false on any failure and shows
// nothing (the exit shows kSettingsNotWritten).
bool WriteSettingsFile(Session& session);

// WriteSettingsFile when the settings differ from those last read or written; true when
// there was nothing to write or the write succeeded.
bool WriteSettingsIfChanged(Session& session);

// The merge of WriteSettingsFile on the lines of the three versions: those last read or
// written here, this window's, and the file's now.
std::vector<std::string> MergeSettingsLines(const std::vector<std::string>& before,
                                            const std::vector<std::string>& mine,
                                            const std::vector<std::string>& theirs);

// The line after the captions that keeps the size of the main window's client area, when
// it is not the classic one: "WindowSize=" + width + " " + height. A size below the classic
// 632 x 434, above 16000 or not written so is passed over and the classic size used.
inline constexpr std::string_view kWindowSizeName = "WindowSize=";
inline constexpr int kMinimumWindowWidth = 632;
inline constexpr int kMinimumWindowHeight = 434;
inline constexpr int kLargestWindow = 16000;
std::string WindowSizeLine(int width, int height);
void ReadWindowSizeLine(std::string_view line, Settings& settings);

// The line after the captions with the folder Awaiting my move looks over, when chosen.
inline constexpr std::string_view kAwaitingFolderName = "AwaitingFolder=";

// The separator N12 above the recent-files list is visible exactly when NFile1 is.
inline bool RecentSeparatorVisible(const Settings& settings) {
    return settings.recentFiles[0].visible;
}

}  // namespace qor
