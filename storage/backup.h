// Tools > Backup (BackupAll): the settings file, the translation files of the start folder
// and every game file below it, packed into one dated text file in the start folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/session.h"

namespace qor {

// A backup above this many characters gets the floppy warning.
inline constexpr std::uint64_t kFloppyCapacity = 1440000;

// The main window's BakRecord group box and its BakFileSource label while a backup runs.
struct BackupDisplay {
    std::function<void(std::string_view backupFile)> caption;  // BakRecord's caption
    std::function<void()> show;                                // BakRecord shown
    std::function<void(std::string_view source)> source;       // the file being copied
    std::function<void()> hide;                                // BakRecord hidden
};

struct BackupReport {
    bool written = false;        // false when the backup file could not be made
    std::filesystem::path file;  // startDirectory + "/" + yyyymmdd + ".bck"
    std::uint64_t total = 0;     // characters written, headers and line ends included
    int files = 0;               // entries written
    std::string message;         // the message shown at the end
    // Each file left out, as its path (line breaks shown as \r and \n) and why: " - it cannot
    // be read" or " - its name holds a line break".
    std::vector<std::string> leftOut;
};

// A path as a message line can show it: a carriage return as "\r", a line feed as "\n".
std::string VisibleName(std::string_view name);

// "Left out of the backup:" and a line for each file left out.
std::string LeftOutMessage(const std::vector<std::string>& leftOut);

// "Size of " + file + " is " + total + ", " + files + " files.  This file should be moved to
// a removeable storage medium or a different physical hard disc." and, above 1440000,
// "  Too big for a floppy.".
std::string BackupSizeMessage(std::string_view file, std::uint64_t total, int files);

// The whole command: asks to save a modified game, writes the backup named after
// platform.Today() (through a temporary file, so a failure leaves an earlier backup of the
// day as it was), shows the size message and leaves the start folder as the current folder.
// A file that cannot be read, or whose name holds a line break (its entry would come back
// under another name), is left out and named in a warning after the size message.
// gameFileName is the same afterwards. When the backup file cannot be made, the message
// "Cannot create " + its name instead. A save question closed without an answer (or a save
// asked for that fails) stops it before anything is written: written false, no message.
BackupReport BackupAll(Session& session, const BackupDisplay& display = {});

}  // namespace qor
