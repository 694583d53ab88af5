// The backup file (".bck"): a text file of entries, each a header line followed by the lines
// of one file.
//
//   "%*" + name   a file of fixed name in the start folder (the settings file, "\Riduzure.ini")
//   "%%" + path   a file found by search, its path below the start folder, beginning with "\"
//
// An entry ends where the next header starts. A file line that itself begins with "%" would
// pass for a header, so it is written with "%>" in front; "%>%" can begin no header, and a
// backup of files without such lines is exactly the plain layout. Reading takes "%>%" lines
// back without the two characters and any other line beginning with "%" as a header, so
// backups made before the escape still read as they always did.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/path_text.h"
#include "platform/platform.h"

namespace qor {

inline constexpr std::string_view kFixedEntryHeader = "%*";
inline constexpr std::string_view kFoundEntryHeader = "%%";
inline constexpr std::string_view kEscapedLinePrefix = "%>";
// The settings file as the backup names it.
inline constexpr std::string_view kSettingsBackupName = "\\Riduzure.ini";
// The name the program gives the settings file on disk; the backup's "\Riduzure.ini" is
// that file whatever the case of its letters.
inline constexpr std::string_view kSettingsFileOnDisk = "RIDUZURE.INI";
// Lines of "%*" entries are kept to this length, as far as the settings file is read: a recent
// file's caption of the longest path the system opens.
inline constexpr std::size_t kFixedEntryLineLength = PathText::Capacity() + 8;

// "yyyymmdd.bck" for the day.
std::string BackupFileName(const Date& day);

// True for a line that starts an entry.
bool IsEntryHeader(std::string_view line);
// The name a header gives its entry: the line from its third character.
std::string_view EntryName(std::string_view header);
// A content line as it was in its file (undoes the escape).
std::string_view UnescapedLine(std::string_view line);
// Appends a content line as the backup holds it, CR LF ended; returns the characters added.
std::size_t AppendContentLine(std::string& out, std::string_view line);

// Names compared as the file systems the backups come from compare them: without case.
bool SameNameNoCase(std::string_view a, std::string_view b);

// The settings file of the start folder: "RIDUZURE.INI", else a file whose name is the same
// but for case; nullopt when there is none.
std::optional<std::filesystem::path> FindSettingsFile(const std::filesystem::path& startFolder);

// The path of a file below the start folder as a "%%" entry names it: "\" + the folders and
// the file name, separated by "\".
std::string EntryNameBelow(const std::filesystem::path& startFolder,
                           const std::filesystem::path& file);

// The path an entry name leads to on this system: the start folder, then the name's parts
// ("\" and "/" both separate them). Nothing is resolved; see RestoreTarget for that.
std::filesystem::path PathOfEntry(const std::filesystem::path& startFolder, std::string_view name);

}  // namespace qor
