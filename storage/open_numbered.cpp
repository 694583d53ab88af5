/*
 * Picks a file name without a dialog and loads it in place of the open game. Each command first
 * finds out whether it has a name to open, then offers to save, and only then loads. The name
 * reaches the loader through gameFileName, which LoadNamed sets just before the call.
 */
#include "storage/open_numbered.h"

#include "storage/file_commands.h"
#include "storage/game_file.h"
#include "storage/recent_files.h"

namespace qor {

namespace {

constexpr std::size_t kMaxPath = decltype(AppState::gameFileName)::Capacity();

// A plain range test, unlike std::isdigit, also accepts negative char values from accented names.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Loads a name the program can keep whole; a cut name would lead to another file.
bool LoadNamed(Session& session, const std::string& name) {
    // Tested before any field changes, so a refused name leaves the session's file name as it was.
    if (name.size() > kMaxPath) {
        session.platform.ShowMessage(kRestoreFailed);
        return false;
    }
    session.app.gameFileName = name;
    session.app.pickedSquare = {};
    return LoadGame(session, true);
}

}  // namespace

std::optional<std::string> NextNumberedFileName(std::string_view name) {
    if (name.empty()) return std::nullopt;
    const std::size_t slash = name.find_last_of("\\/");
    // Starting at the separator skips digits in folder names: in "games2/a7.qor" the 7 is counted
    // up. The first run wins, so "match3_game09" becomes "match4_game09".
    const std::size_t from = slash == std::string_view::npos ? 0 : slash;
    std::size_t start = from;
    while (start < name.size() && !IsDigit(name[start]))
        ++start;
    if (start >= name.size()) return std::nullopt;
    std::size_t end = start;
    while (end < name.size() && IsDigit(name[end]))
        ++end;

    // Counted up as text, so that a run of any length is safe.
    std::string number(name.substr(start, end - start));
    // Carries from the right: "199" turns into "200", while "99" becomes "00" and then gets a
    // leading 1.
    std::size_t i = number.size();
    while (i > 0) {
        --i;
        if (number[i] == '9') {
            number[i] = '0';
            if (i == 0) number.insert(number.begin(), '1');
        } else {
            ++number[i];
            break;
        }
    }
    return std::string(name.substr(0, start)) + number + std::string(name.substr(end));
}

bool OpenNextNumberedFile(Session& session) {
    // Worked out before the offer to save, so a save under another name does not change which file
    // comes next.
    const std::optional<std::string> next = NextNumberedFileName(session.app.gameFileName);
    if (!next) {
        session.platform.ShowMessage(kNoDigitsInFileName);
        return false;
    }
    if (!OfferToSaveGame(session)) return false;
    return LoadNamed(session, *next);
}

bool OpenLatestReversed(Session& session) {
    const Settings::RecentFile& latest = session.settings.recentFiles[0];
    if (!latest.visible) {
        session.platform.Sound(Beep::Warning);
        return false;
    }
    if (!OfferToSaveGame(session)) return false;
    if (!LoadNamed(session, std::string(RecentFilePath(latest)))) return false;
    // Loading replaces the view side, so the swap has to follow it; a failed load returns before
    // this.
    session.app.viewSide = Swapped(session.app.viewSide);
    session.view->Redraw();
    return true;
}

}  // namespace qor
