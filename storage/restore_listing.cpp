/*
 * Turns a backup's text into named entries with their restored sizes, adding up lines until the
 * next header closes the entry.
 */
#include "storage/restore_listing.h"

#include "storage/backup_format.h"
#include "storage/text_file.h"

namespace qor {

BackupListing ListBackup(std::string_view backupText) {
    BackupListing listing;
    bool inEntry = false;
    BackupEntry current;
    auto close = [&] {
        if (inEntry && current.size > 0) {
            listing.total += current.size;
            listing.entries.push_back(std::move(current));
        }
        current = BackupEntry{};
    };
    for (std::string_view line : SplitLines(backupText)) {
        if (IsEntryHeader(line)) {
            close();
            inEntry = true;
            current.name = EntryName(line);
        } else {
            // The 2 is for CR LF: an unescaped line "abc" counts 5. Lines before the first header
            // are added too, but close discards them.
            current.size += UnescapedLine(line).size() + 2;
        }
    }
    // No header follows the last entry, so it is closed here.
    close();
    return listing;
}

std::string BackupItemText(const BackupEntry& entry) {
    return entry.name + " -- (" + std::to_string(entry.size) + ")";
}

}  // namespace qor
