/*
 * Holds the text rules of the backup file and the mapping between paths and entry names.
 * AppendContentLine and UnescapedLine undo each other, and EntryNameBelow and PathOfEntry
 * translate in opposite directions, so a change on one side needs its match on the other.
 */
#include "storage/backup_format.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "storage/scan_game_files.h"

namespace qor {

namespace fs = std::filesystem;

std::string BackupFileName(const Date& day) {
    char name[32];
    std::snprintf(name, sizeof name, "%04d%02d%02d.bck", day.year, day.month, day.day);
    return name;
}

bool SameNameNoCase(std::string_view a, std::string_view b) {
    // Folds only A to Z, independent of the locale; other bytes must match exactly.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [&](char x, char y) { return lower(x) == lower(y); });
}

std::optional<fs::path> FindSettingsFile(const fs::path& startFolder) {
    const fs::path usual = startFolder / std::string(kSettingsFileOnDisk);
    std::error_code error;
    // The exact name wins where the folder holds several spellings. With the error argument, a
    // failed check reads as false instead of throwing.
    if (fs::is_regular_file(usual, error)) return usual;
    for (const fs::path& file : FilesWithExtension(startFolder, ".ini")) {
        if (SameNameNoCase(file.filename().string(), kSettingsFileOnDisk)) return file;
    }
    return std::nullopt;
}

bool IsEntryHeader(std::string_view line) {
    return !line.empty() && line[0] == '%' &&
           !(line.size() >= 3 && line.substr(0, 2) == kEscapedLinePrefix && line[2] == '%');
}

std::string_view EntryName(std::string_view header) {
    // A lone "%" counts as a header, and substr(2) on it would throw, hence the length check.
    return header.size() > 2 ? header.substr(2) : std::string_view{};
}

std::string_view UnescapedLine(std::string_view line) {
    // A line that begins with "%" and is no header must begin with "%>%", so two characters can be
    // dropped: "%>%x" gives "%x".
    return IsEntryHeader(line) || line.empty() || line[0] != '%' ? line : line.substr(2);
}

std::size_t AppendContentLine(std::string& out, std::string_view line) {
    const std::size_t before = out.size();
    if (!line.empty() && line[0] == '%') out += kEscapedLinePrefix;
    out += line;
    out += "\r\n";
    return out.size() - before;
}

std::string EntryNameBelow(const fs::path& startFolder, const fs::path& file) {
    std::string name;
    // Works on the path text alone, without touching the disk: "games/a.qor" below the start
    // folder becomes "\games\a.qor".
    for (const fs::path& part : file.lexically_relative(startFolder)) {
        name += '\\';
        name += part.string();
    }
    return name;
}

fs::path PathOfEntry(const fs::path& startFolder, std::string_view name) {
    std::string path = startFolder.string();
    std::string part;
    auto flush = [&] {
        // Empty parts vanish, so the leading "\" of an entry name adds no second separator.
        if (part.empty()) return;
        if (path.empty() || path.back() != '/') path += '/';
        path += part;
        part.clear();
    };
    for (char c : name) {
        if (c == '\\' || c == '/') {
            flush();
        } else {
            part += c;
        }
    }
    flush();
    return fs::path(path);
}

}  // namespace qor
