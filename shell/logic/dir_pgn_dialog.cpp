/*
 * Holds the state behind a form that writes a folder's game files into one PGN file. The folder
 * and the two filters decide the list; a change to one of them goes through Rebuild, which asks
 * ExportList for fresh items. The user's selection lives only in those items, and WriteTo copies
 * the selected names into a request for ExportFolderToPgn. Write joins the two output steps, so a
 * caller may also run ChooseOutput and WriteTo separately. Activate has to come first, since the
 * constructor leaves the folder and the list empty.
 */
#include "shell/logic/dir_pgn_dialog.h"

#include <memory>

#include "library/eco_classify.h"
#include "library/eco_table.h"
#include "storage/game_file.h"
#include "storage/scan_game_files.h"
#include "storage/text_file.h"

namespace qor {

namespace {

// The folder games were last opened from while it is there, else the start folder.
std::filesystem::path FirstFolder(const Session& session) {
    const std::filesystem::path games = PathFromName(session.app.gamesDirectory.View());
    std::error_code error;
    // The error_code overload gives false instead of throwing when the folder can't be examined,
    // so a removed or unreachable folder leads to the start folder.
    if (!games.empty() && std::filesystem::is_directory(games, error)) return games;
    return PathFromName(session.app.startDirectory.View());
}

}  // namespace

DirPgnDialog::DirPgnDialog(Session& session) : session_(session) {}

void DirPgnDialog::Activate() {
    if (folder_.empty()) folder_ = FirstFolder(session_);
    Rebuild();
}

void DirPgnDialog::ChooseFolder(const std::filesystem::path& folder) {
    folder_ = folder;
    Rebuild();
}

void DirPgnDialog::SetMyGamesOnly(bool on) {
    myGamesOnly_ = on;
    Rebuild();
}

void DirPgnDialog::SetCompletedOnly(bool on) {
    completedOnly_ = on;
    Rebuild();
}

void DirPgnDialog::Rebuild() {
    // The whole list is replaced, so selections made by hand are lost at each folder or filter
    // change and also each time the form is activated.
    items_ = ExportList(folder_, myGamesOnly_, completedOnly_);
}

void DirPgnDialog::Select(std::size_t item, bool selected) {
    // An index past the end, as may be left from a longer earlier list, is ignored.
    if (item < items_.size()) items_[item].selected = selected;
}

void DirPgnDialog::SelectAll() {
    for (ExportListItem& item : items_)
        item.selected = true;
}

std::optional<FolderExportOutcome> DirPgnDialog::Write() {
    const std::optional<std::filesystem::path> output = ChooseOutput();
    if (!output) return std::nullopt;
    return WriteTo(*output);
}

std::optional<std::filesystem::path> DirPgnDialog::ChooseOutput() {
    FileDialogOptions choice;
    choice.title = std::string(kDirPgnWriteTitle);
    choice.filter = std::string(kDirPgnFilter);
    choice.defaultExtension = "pgn";
    choice.initialFolder = PathFromName(session_.app.gamesDirectory.View());
    return session_.platform.SaveFileDialog(choice);
}

FolderExportOutcome DirPgnDialog::WriteTo(const std::filesystem::path& output) {
    FolderExportRequest request;
    request.folder = folder_;
    request.output = output;
    request.suppressComment = suppressComment_;
    request.variations = variations_;
    request.moveComments = !leaveOutMoveComments_;
    for (const ExportListItem& item : items_) {
        if (item.selected) request.names.push_back(item.name);
    }
    // The table as Info > ECO finds it, read once for all the games.
    const std::optional<EcoTable> table =
        ReadEcoTable(std::filesystem::path(session_.app.startDirectory.Str()));
    // The lambda refers to the local table, so the namers must be made and used before this
    // function returns. Without a table the namer stays unset.
    if (table) request.namer = [&table] { return std::make_unique<EcoLineNamer>(*table); };
    FolderExportOutcome outcome = ExportFolderToPgn(request);
    if (!outcome.written) {
        // The games are not written at all: the file keeps what it held.
        session_.platform.ShowMessage(outcome.message + "\n" + outcome.reason.message(),
                                      MessageKind::Error);
    } else {
        // Both messages can follow one successful export: first the selected files that did not
        // load, then the folder's odd entries, whatever was selected.
        if (const std::string unreadable = UnreadableFilesMessage(outcome); !unreadable.empty())
            session_.platform.ShowMessage(unreadable);
        if (const std::string odd = OddEntriesMessage(folder_); !odd.empty())
            session_.platform.ShowMessage(odd, MessageKind::Warning);
    }
    return outcome;
}

std::string OddEntriesMessage(const std::filesystem::path& folder) {
    const auto odd = OddGameEntries(folder);
    if (odd.empty()) return {};
    std::string text = "Not game files, left out:";
    for (const auto& [entry, what] : odd)
        text += "\n" + entry.filename().string() + " - " + what;
    return text;
}

std::string UnreadableFilesMessage(const FolderExportOutcome& outcome) {
    if (outcome.unreadable.empty()) return {};
    std::string text(kRestoreFailed);
    // Two unreadable names give the heading and two more lines, with no line break at the end.
    for (const std::string& name : outcome.unreadable)
        text += "\n" + name;
    return text;
}

}  // namespace qor
