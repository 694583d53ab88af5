// Tools > Unix to DOS format: a copy of a file with every bare line feed preceded by a
// carriage return.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace qor {

inline constexpr std::string_view kTargetExists = "File already exists";
inline constexpr std::string_view kRecordsConverted = " records converted";

// The text with a CR put before every LF that has none; a CR LF already there stays as it
// is. `converted` receives the number of line feeds that got one.
std::string DosLineEnds(std::string_view text, std::size_t& converted);

struct UnixToDosOutcome {
    bool written = false;
    std::size_t converted = 0;  // line feeds that got a carriage return
    std::string message;        // what the user is told, success or not
};

// Converts source into a new file target. A target that exists is refused ("File already
// exists") and left alone; an unreadable source writes nothing. The target is written
// through a temporary file beside it and a rename, so a failed write leaves no half file.
// On success the message is the count followed by " records converted".
UnixToDosOutcome ConvertUnixToDos(const std::filesystem::path& source,
                                  const std::filesystem::path& target);

}  // namespace qor
