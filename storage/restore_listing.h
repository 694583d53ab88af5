// What a backup file holds, as the restore dialog lists it: one item per entry with content,
// its name and its size (the sum of (length + 2) over its lines as they will be restored).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qor {

struct BackupEntry {
    std::string name;        // the header without its first two characters
    std::uint64_t size = 0;  // bytes of the restored file, CR LF line ends
    bool operator==(const BackupEntry&) const = default;
};

struct BackupListing {
    std::vector<BackupEntry> entries;  // entries without content lines are left out
    std::uint64_t total = 0;           // the sum of the sizes listed
};

// Lines before the first header belong to no file and are not listed.
BackupListing ListBackup(std::string_view backupText);

// The list item: name + " -- (" + size + ")".
std::string BackupItemText(const BackupEntry& entry);

}  // namespace qor
