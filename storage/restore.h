// Tools > Restore without its window: TRestoreForm's list of what a backup file holds, the
// selection and its total, and the restoring of the selected files under the start folder
// with the overwrite questions. The window shows this state and forwards its events.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/session.h"
#include "storage/restore_listing.h"

namespace qor {

inline constexpr std::string_view kRestoreCaption = "Restore from BCK file";
inline constexpr std::string_view kBackupFilter = "Backup files|*.bck";
inline constexpr std::string_view kRestoreProblem = "Unidentified file problem - please report";

// Where an entry is restored: the path shown in the questions and messages, and the file
// actually written (links followed, "." and ".." resolved).
struct RestoreTarget {
    std::filesystem::path shown;
    std::filesystem::path file;
};

// The target of an entry name, or nullopt when the name leads anywhere but to a file below
// the start folder: out through "..", through a link that points elsewhere, onto the start
// folder itself, or with a character no file name can hold.
std::optional<RestoreTarget> ResolveRestoreTarget(const std::filesystem::path& startFolder,
                                                  std::string_view name);

struct RestoreResult {
    int restored = 0;      // files written
    bool stopped = false;  // Cancel, an entry not found or an unreadable backup ended it early
    std::vector<std::string> refused;  // entry names that would have left the start folder
    std::vector<std::string> failed;   // entry names whose file or folder could not be written
};

class RestoreDialog {
  public:
    explicit RestoreDialog(Session& session) : session_(session) {}

    // Opening the dialog: the list emptied, then the open dialog "BCK source" in the start
    // folder and the listing of the chosen file. False when the user cancels or the file
    // cannot be read; the dialog then stays open with an empty list.
    bool Open();
    // The list emptied, Restore disabled, the title set, no backup file chosen.
    void Reset();
    // Lists a backup file as the open dialog's choice would ("Cannot retrieve from file"
    // when it cannot be read). Every item is selected.
    bool Load(const std::filesystem::path& backupFile);

    std::string Caption() const;    // "Restore from BCK file", then "Restoring from " + file
    std::string TitleText() const;  // "Filename (less " + startDirectory + ") -- (size)"
    const std::vector<BackupEntry>& Entries() const { return listing_.entries; }
    std::vector<std::string> ItemTexts() const;
    std::uint64_t Total() const { return listing_.total; }
    const std::optional<std::filesystem::path>& BackupFile() const { return backupFile_; }

    bool Selected(std::size_t item) const { return selected_.at(item); }
    void SetSelected(std::size_t item, bool selected) { selected_.at(item) = selected; }
    void SelectAll();
    void DeselectAll();
    std::uint64_t SelectedSize() const;
    // selected size + " of " + total + " bytes selected"
    std::string TotalSizeText() const;
    bool RestoreEnabled() const { return restoreEnabled_; }

    // "Restore selected files". Missing folders are created, every level of them; a file
    // that cannot be written is named (path + " could not be written - the restore goes on
    // without it") and the restore goes on with the next.
    RestoreResult RestoreSelected();

  private:
    Session& session_;
    std::optional<std::filesystem::path> backupFile_;
    BackupListing listing_;
    std::vector<bool> selected_;
    bool restoreEnabled_ = false;
};

}  // namespace qor
