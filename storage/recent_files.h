// The recent-files list of the File menu, kept in Settings: eight entries whose captions are
// "&" + number + " " + path, the newest first.
#pragma once

#include <string_view>

#include "core/session.h"

namespace qor {

// The path an entry's caption names: the caption from its fourth character on.
std::string_view RecentFilePath(const Settings::RecentFile& entry);

// Puts gameFileName at the top of the list: entries above its old place (or all seven when
// it was not among the first seven) move down one place, the eighth drops out. Nothing is
// done during bulk work or an import.
void AddToRecentFiles(Session& session);

// The File menu's entry `number` (1 to 8): offers to save a modified game, then opens the
// file the entry names. False when the entry is hidden or the game was not opened.
bool OpenRecentFile(Session& session, int number);

}  // namespace qor
