// The walk over every game file of a folder and its subfolders, shared by the backup, the
// library builder and the reports.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/session.h"

namespace qor {

// Called once per game file with its full path; gameFileName holds the same path.
using GameFileVisitor = std::function<void(const std::filesystem::path& file)>;

// True for a name the game-file mask "*.qor" takes: the extension ".qor" in any case, as the
// file systems the program was made for compare names.
bool HasGameFileExtension(std::string_view fileName);

// True for a name with the given extension (".tra", ".qor"), compared without case.
bool HasExtensionNoCase(std::string_view fileName, std::string_view extension);

// The ordinary files of one folder (no folders, no hidden files, links to files included)
// whose names end in the extension, compared without case, in natural order of their names
// (storage/natural_order.h). An unreadable
// folder gives none.
std::vector<std::filesystem::path> FilesWithExtension(const std::filesystem::path& folder,
                                                      std::string_view extension);

// An entry named like a game file that is not read as one, and what it is: "a folder, not a
// game file", "a link that leads nowhere", a named pipe or a device, and, where links are
// left out, "a link, left out".
using OddEntryVisitor =
    std::function<void(const std::filesystem::path& entry, std::string_view what)>;

struct OddEntries {
    OddEntryVisitor visitor;
    // Links to game files are named and left out instead of read (the backup keeps only
    // what lives in the folder).
    bool linksLeftOut = false;
};

// The odd entries of one folder (not its subfolders), as the walk below finds them.
std::vector<std::pair<std::filesystem::path, std::string>> OddGameEntries(
    const std::filesystem::path& folder);

// Calls the visitor for each game file of the folder, then walks each subfolder the same way.
// Hidden files and folders (names beginning with ".") are left out, and so are links to
// folders, which could lead round in a circle or out of the tree. Names are taken in natural
// order (numbers by value) so that every run lists the same files the same way. Between files the
// pending window messages are handled. Unreadable folders are passed over.
// With `odd`, the entries named like game files that are not read are told to it.
void ScanGameFiles(Session& session, const std::filesystem::path& folder,
                   const GameFileVisitor& visitor, const OddEntries* odd = nullptr);

// The same over the current folder.
void ScanGameFiles(Session& session, const GameFileVisitor& visitor);

// The same walk for work that has no game open of its own (the reports): only the visitor is
// called, and the platform, when given, handles the pending window messages between files.
void ForEachGameFile(const std::filesystem::path& folder, const GameFileVisitor& visitor,
                     Platform* platform = nullptr, const OddEntries* odd = nullptr);

}  // namespace qor
