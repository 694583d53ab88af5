// qor export DIR OUT.pgn: the game files of a folder written into one PGN file.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <thread>

#include "cli/commands.h"
#include "cli/eco_folder.h"
#include "cli/file_problems.h"
#include "cli/progress_line.h"
#include "cli/text_output.h"
#include "interchange/folder_export.h"
#include "library/eco_classify.h"
#include "library/eco_table.h"
#include "storage/scan_game_files.h"

namespace qor::cli {

namespace {

// Means that the PGN file was written but some entry of the folder was left out; a failed write
// returns kExitRefused instead.
constexpr int kExitSomeFileFailed = 1;
constexpr unsigned kMostJobs = 8;

// Gathers the options into one FolderExportRequest, picks the names to export, and leaves reading
// and writing to ExportFolderToPgn. Problems with single files are listed afterwards and don't
// undo the export; they only change the exit status.
int RunExport(const Arguments& args, CommandIo& io) {
    // Collects the arguments that are not options. Their order decides their role, folder first
    // and PGN file second, wherever the options stand between them.
    std::vector<std::string> positional;
    bool mine = false;
    bool completed = false;
    bool keepSite = false;
    bool variations = false;
    bool ccsnt = false;
    bool moveComments = true;
    std::optional<std::filesystem::path> ecoFolder;
    // hardware_concurrency may return 0 when the number is unknown; the clamp turns that into 1,
    // and 16 cores into 8. The upper bound applies to this default only, not to a number given
    // with --jobs.
    unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMostJobs);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--eco") {
            if (i + 1 >= args.size()) return UsageError("export", "--eco needs a folder", io);
            ecoFolder = args[++i];
        } else if (arg == "--jobs" && i + 1 < args.size()) {
            const std::string& value = args[++i];
            // The order of the tests matters: std::stoi runs only once the value is known to be
            // one to four digits, so it can't throw, and it then rejects "0" and "0000".
            if (value.empty() || value.size() > 4 ||
                value.find_first_not_of("0123456789") != std::string::npos || std::stoi(value) < 1)
                return UsageError("export", "--jobs needs 1 or more", io);
            threads = static_cast<unsigned>(std::stoi(value));
        } else if (arg == "--mine") {
            mine = true;
        } else if (arg == "--completed") {
            completed = true;
        } else if (arg == "--keep-site") {
            keepSite = true;
        } else if (arg == "--variations") {
            variations = true;
        } else if (arg == "--ccsnt") {
            ccsnt = true;
        } else if (arg == "--no-comments") {
            moveComments = false;
        } else if (arg.starts_with("--")) {
            return UsageError("export", "unknown option " + arg, io);
        } else {
            positional.push_back(arg);
        }
    }
    // Exactly two are required, so a forgotten output name or a surplus argument ends the command
    // before anything is read or written.
    if (positional.size() != 2) return UsageError("export", "a folder and a PGN file expected", io);

    FolderExportRequest request;
    request.folder = positional[0];
    request.output = positional[1];
    // The request states the opposite of the option: without --keep-site the comment is
    // suppressed, with it suppressComment is false.
    request.suppressComment = !keepSite;
    request.variations = variations;
    request.ccsnt = ccsnt;
    request.moveComments = moveComments;
    request.threads = threads;
    // One table for the whole export; without one every ECO tag reads "?".
    const std::optional<EcoTable> table = ReadEcoTable(ecoFolder ? *ecoFolder : DefaultEcoFolder());
    // Each call makes a new EcoLineNamer over the one shared table. The lambda refers to the local
    // table, which therefore has to outlive the export. Without a table namer stays unset.
    if (table) request.namer = [&table] { return std::make_unique<EcoLineNamer>(*table); };
    if (!mine && !completed) {
        // Every file goes, whatever its header line: none is read to preselect by.
        request.names = ExportNames(request.folder);
    } else {
        // With --mine or --completed the list decides by its selected mark. An item is dropped
        // only if its header line was read and it was not selected; one with an unread header is
        // kept, since nothing is known to exclude it.
        for (const ExportListItem& item : ExportList(request.folder, mine, completed)) {
            // A file without a header line is tried all the same, so that it is named below.
            if (item.selected || !item.headerRead) request.names.push_back(item.name);
        }
    }
    // Created after the names are chosen, so the total counts the games to be tried and not all
    // files of the folder.
    ProgressLine progress(io, "games exported", static_cast<long>(request.names.size()));
    // Lends the export the address of the progress line's own counter, so progress must exist
    // until ExportFolderToPgn has returned.
    request.done = &progress.Done();
    const FolderExportOutcome outcome = ExportFolderToPgn(request);
    // Ends the progress display before the messages below are written.
    progress.Finish();
    // These names and the odd entries below are reported before the write result is checked, so
    // they are listed even when the PGN file could not be written.
    for (const std::string& name : outcome.unreadable)
        io.err << Utf8FromWindows1252(name)
               << ": Cannot restore from this file - absent or corrupt?\n";
    // Entries named like game files that are none: named, so that a game is never lost unseen.
    const auto odd = AnyOddGameEntry(request.folder)
                         ? OddGameEntries(request.folder)
                         : std::vector<std::pair<std::filesystem::path, std::string>>{};
    for (const auto& [entry, what] : odd)
        io.err << Utf8FromWindows1252(entry.filename().string()) << ": " << what << "\n";
    // A failed write outranks the skipped files: it returns here, without the count of games and
    // with the stronger status.
    if (!outcome.written) {
        io.err << outcome.message << ": " << WriteProblem(outcome.reason) << "\n";
        return kExitRefused;
    }
    io.out << "exported " << outcome.games << (outcome.games == 1 ? " game" : " games") << "\n";
    // Success needs both lists empty. With 10 games exported and one unreadable file, the count
    // line still says 10 but the status is 1.
    return outcome.unreadable.empty() && odd.empty() ? kExitOk : kExitSomeFileFailed;
}

const CommandRegistration kExport{{
    .name = "export",
    .synopsis = "export DIR OUT.pgn [--mine] [--completed] [--keep-site] [--eco DIR] [--jobs J] "
                "[--variations] [--ccsnt] [--no-comments]",
    .summary = "Writes the game files of a folder into one PGN file.",
    .details =
        "Writes each game file of DIR (\"*.qor\", in the order of their names) as the PGN of\n"
        "Copy to Clipboard, with the moves' comments, glyphs ($1, $14), arrows and coloured\n"
        "squares ([%cal], [%csl]), one game after the other, as Export > Directory to PGN\n"
        "does with the files it preselects: --no-comments leaves out the comments with their\n"
        "arrows and squares (the glyphs stay), --mine leaves out the games I\n"
        "did not play, --completed those without a result. The game comment is written as\n"
        "\"?\" in the Site tag unless --keep-site is given. The file is UTF-8, written through\n"
        "a temporary file, so that a failed export leaves no half file. Each ECO tag carries\n"
        "the code of the game's opening from the ECO table in the folder given with --eco (by\n"
        "default the program's working folder, else the table it ships), \"?\" without a\n"
        "table or a match. A game file that does not load is named on stderr and left out;\n"
        "the exit status is then 1. --jobs sets how many games are read side by side (the\n"
        "number of cores, at most 8, by default); the file is the same for any number.\n"
        "--variations writes the variations too, each in parentheses after the move it\n"
        "replaces (moves after the last game move have no place in PGN and are left out).\n"
        "--ccsnt adds \"{[%ccsnt yyyy.mm.dd]}\" to each move whose Sent date reads as a date\n"
        "(one without its year, as \"14 Mar\", takes the year of the dates before it).\n"
        "Example: qor export games games.pgn --completed\n",
    .run = RunExport,
}};

}  // namespace

}  // namespace qor::cli
