// What a file looked like when the program last read or wrote it, so that a later change by
// something else can be told apart from the program's own.
#pragma once

#include <cstdint>

namespace qor {

struct FileStamp {
    bool exists = false;  // false also for "not known"
    std::uintmax_t size = 0;
    std::int64_t modifiedNanoseconds = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileStamp&) const = default;
};

}  // namespace qor
