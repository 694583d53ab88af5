// TDirPGNForm without Qt: the folder shown, its game files preselected by the two filters,
// the selection the user makes, and Write, which asks for the PGN file and writes the
// selected games there, each with the ECO code of its opening. The games are read apart
// from the open game, which stays as it is. The form shows this state and forwards its
// clicks.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/session.h"
#include "interchange/folder_export.h"

namespace qor {

inline constexpr std::string_view kDirPgnFileHint = "Select files (Shift=multiple, Ctrl=single)";
inline constexpr std::string_view kMyGamesCaption = "My Games only";
inline constexpr std::string_view kCompletedCaption = "Completed Games only";
inline constexpr std::string_view kNoCommentCaption = "Suppress comments from [Site] PGN tag";
inline constexpr std::string_view kVariationsCaption = "Write variations in brackets";
inline constexpr std::string_view kNoMoveCommentsCaption = "Leave out the move comments";
inline constexpr std::string_view kSelectAllCaption = "Select All in list";
inline constexpr std::string_view kWritePgnCaption = "Write PGNs to file";
inline constexpr std::string_view kDirPgnFilter = "PGN|*.PGN";
inline constexpr std::string_view kDirPgnWriteTitle = "Write to";

class DirPgnDialog {
  public:
    explicit DirPgnDialog(Session& session);

    // FormActivate: the folder shown is kept from the last showing; at the first it is the
    // folder games were last opened from, else the start folder. The list is rebuilt.
    void Activate();
    // DirListBoxChange: another folder, its list rebuilt.
    void ChooseFolder(const std::filesystem::path& folder);
    // MyGamesClick, for either box: the list rebuilt with the new preselection.
    void SetMyGamesOnly(bool on);
    void SetCompletedOnly(bool on);
    // The NoComment box, ticked at first.
    void SetSuppressComment(bool on) { suppressComment_ = on; }
    // The Variations box, clear at first: the variations too, each after the move it
    // replaces.
    void SetVariations(bool on) { variations_ = on; }
    // The box that leaves the move comments out, clear at first.
    void SetLeaveOutMoveComments(bool on) { leaveOutMoveComments_ = on; }
    bool LeaveOutMoveComments() const { return leaveOutMoveComments_; }

    const std::filesystem::path& Folder() const { return folder_; }
    bool MyGamesOnly() const { return myGamesOnly_; }
    bool CompletedOnly() const { return completedOnly_; }
    bool SuppressComment() const { return suppressComment_; }
    bool Variations() const { return variations_; }
    // FileList: the game files by name, each with its selection.
    const std::vector<ExportListItem>& Items() const { return items_; }

    // The user's own selection of an item of the list.
    void Select(std::size_t item, bool selected);
    // ResetSelectedClick.
    void SelectAll();

    // WritePGNClick: the output file asked for, then written (a cancel does nothing and
    // gives nullopt).
    std::optional<FolderExportOutcome> Write();
    // Its two steps. The save dialog, ".pgn" by default, in the games folder.
    std::optional<std::filesystem::path> ChooseOutput();
    // The selected files in list order written into the file, the ECO table of the start
    // folder read once for them. A failed write (with the system's reason), and files that
    // did not load, are shown.
    FolderExportOutcome WriteTo(const std::filesystem::path& output);

  private:
    void Rebuild();

    Session& session_;
    std::filesystem::path folder_;
    bool myGamesOnly_ = false;
    bool completedOnly_ = false;
    bool suppressComment_ = true;
    bool variations_ = false;
    bool leaveOutMoveComments_ = false;
    std::vector<ExportListItem> items_;
};

// The message after an export for the files that did not load: the reader's message, then
// their names, one a line; empty when all loaded.
std::string UnreadableFilesMessage(const FolderExportOutcome& outcome);

// The message for the entries of the folder named like game files that are none (a folder, a
// link that leads nowhere, a named pipe): "Not game files, left out:" and a line for each,
// name and what it is; empty when there are none.
std::string OddEntriesMessage(const std::filesystem::path& folder);

}  // namespace qor
