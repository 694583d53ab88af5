// qor backup START-FOLDER: Tools > Backup for the program started in START-FOLDER.
#include <ctime>
#include <filesystem>
#include <ostream>

#include "cli/commands.h"
#include "cli/game_arguments.h"
#include "cli/progress_line.h"
#include "storage/backup.h"

namespace qor::cli {

namespace {

// As for any command where some items failed: each is named on stderr.
constexpr int kExitSomeFileLeftOut = 1;

// std::tm counts years from 1900 and months from 0, so tm_year 124 and tm_mon 2 become 2024 and 3.
// localtime_r fills the caller's own struct and not a shared static one.
DateTime LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday},
            local.tm_hour,
            local.tm_min,
            local.tm_sec};
}

// The start folder as the program keeps it: absolute, without a trailing separator.
std::string StartDirectory(const std::string& argument) {
    // lexically_normal can leave a separator at the end: "/home/me/." becomes "/home/me/". The
    // loop strips it, and its size test keeps the root folder "/" from becoming empty.
    std::string folder = std::filesystem::absolute(argument).lexically_normal().string();
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

int RunBackup(const Arguments& args, CommandIo& io) {
    if (args.size() != 1) return UsageError("backup", "give the start folder", io);
    std::error_code error;
    if (!std::filesystem::is_directory(args[0], error)) {
        io.err << "qor backup: " << args[0] << " is not a folder\n";
        return kExitRefused;
    }

    ToolSession tool(io.err);
    tool.platform.onMessage = nullptr;  // the size message goes to the standard output
    // Set before the backup runs, because the backup file is named after today.
    tool.platform.clock = LocalNow();
    tool.session.app.startDirectory = StartDirectory(args[0]);
    // Counting the game files means an extra pass over the folder, so it is done only when a
    // progress line is shown; otherwise the total is 0.
    ProgressLine progress(io, "game files backed up",
                          io.progressShown ? GameFilesBelow(args[0]) : 0);
    // Each call for pending events counts as one more file done. The handler holds a reference, so
    // progress must live until BackupAll returns.
    tool.platform.onPendingEvents = [&progress] { ++progress.Done(); };
    const BackupReport report = BackupAll(tool.session);
    progress.Finish();
    for (const std::string& text : tool.platform.MessageTexts()) {
        // The report's message is a result only if the backup was written; after a failure the
        // same text goes to stderr with the others.
        if (text == report.message && report.written) {
            io.out << text << "\n";
        } else {
            io.err << text << "\n";
        }
    }
    // A backup that was not written outranks files left out, so status 2 wins over 1.
    if (!report.written) return kExitRefused;
    return report.leftOut.empty() ? kExitOk : kExitSomeFileLeftOut;
}

const CommandRegistration kBackup{{
    .name = "backup",
    .synopsis = "backup START-FOLDER",
    .summary = "Backs up the settings, translation and game files of a start folder.",
    .details =
        "Writes START-FOLDER/yyyymmdd.bck, named after today, as Tools > Backup does: the\n"
        "settings file, the \"*.tra\" files of START-FOLDER and every game file in it and its\n"
        "subfolders, then prints its size and number of files. A file that cannot be read,\n"
        "or whose name holds a line break, is left out and named on stderr, and the exit\n"
        "status is then 1. When the backup file cannot be written the exit status is 2.\n",
    .run = RunBackup,
}};

}  // namespace

}  // namespace qor::cli
