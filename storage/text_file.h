// Whole-file reading split into lines, and replacing a file without ever losing it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace qor {

// The bytes of a file; nullopt when it is missing, a folder or unreadable.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file);
// The same into a buffer that keeps its capacity from one file to the next; false (and the
// buffer empty) when the file is missing, a folder or unreadable.
bool ReadWholeFileInto(const std::filesystem::path& file, std::string& bytes);

// The lines of a text, ended by CR LF or by LF alone; a last line without an end counts.
// The views point into the text.
std::vector<std::string_view> SplitLines(std::string_view text);

// A path from the bytes of a file name as the program keeps it.
std::filesystem::path PathFromName(std::string_view name);

// Writes the bytes to a temporary file in the target's folder and renames it over the
// target, so that a failure at any point leaves the old file as it was; temporary files of
// the same target left by an earlier write that was cut off (a minute or more untouched) are
// removed first. The temporary name has 30 bytes, whatever the target's. With a backup name,
// an existing target is first copied there (in the same careful way). False on any failure;
// nothing of the attempt is left behind. A read-only target is refused, as writing into it
// would be. With `reason`, a failure leaves there the system's error (no space left,
// permission denied, is a directory, ...), a success an empty code.
bool ReplaceFileContents(const std::filesystem::path& target, std::string_view bytes,
                         const std::optional<std::filesystem::path>& backup = std::nullopt,
                         std::error_code* reason = nullptr);

}  // namespace qor
