// qor search DIR TEXT: Tools > Text Search over the game files of a folder and its subfolders.
#include <filesystem>
#include <ostream>

#include "cli/commands.h"
#include "cli/progress_line.h"
#include "cli/report_arguments.h"
#include "cli/text_output.h"
#include "platform/headless_platform.h"
#include "reports/text_search.h"

namespace qor::cli {

namespace {

// Turns the words into SearchOptions, runs SearchGameFiles with a progress counter attached, then
// prints hits and tally on stdout and messages about single files on stderr. A refusal ends the
// command before a row is printed.
int RunSearch(const Arguments& args, CommandIo& io) {
    const ReportArguments parsed =
        ParseReportArguments(args, {"--match-case", "--no-moves", "--mine"}, {});
    if (parsed.problem) return UsageError("search", *parsed.problem, io);
    if (parsed.words.size() != 2) return UsageError("search", "give a folder and a text", io);
    std::error_code error;
    const std::filesystem::path folder(parsed.words[0]);
    if (!std::filesystem::is_directory(folder, error)) {
        io.err << "qor search: " << parsed.words[0] << " is not a folder\n";
        return kExitRefused;
    }
    SearchOptions options;
    // The argument arrives as UTF-8, while the search takes Windows-1252 text; without the
    // conversion accented letters would be compared as different bytes.
    options.text = Windows1252FromUtf8(parsed.words[1]);
    options.matchCase = parsed.Has("--match-case");
    // This flag switches something off, hence the negation: with no flags given, moves is true
    // while matchCase and mineOnly are false.
    options.moves = !parsed.Has("--no-moves");
    options.mineOnly = parsed.Has("--mine");
    // Counting the files needs a walk of its own through the folder, so it is skipped and the
    // total left at 0 when no progress is shown.
    ProgressLine progress(io, "game files searched", io.progressShown ? GameFilesBelow(folder) : 0);
    HeadlessPlatform walk;
    // The callback holds a reference to progress, which is declared before walk and so outlives
    // it. Each call adds one to the count.
    walk.onPendingEvents = [&progress] { ++progress.Done(); };
    const SearchOutcome outcome = SearchGameFiles(folder, options, &walk);
    // Ends the progress line before other output starts, so that rows and messages do not run into
    // it.
    progress.Finish();
    if (outcome.refusal) {
        io.err << *outcome.refusal << "\n";
        return kExitRefused;
    }
    for (const SearchHit& hit : outcome.hits) {
        const std::optional<int> node = hit.NodeId();
        // The test is whether an Id is present, not its value: Id 0 prints "0", and a hit without
        // an Id prints "header".
        io.out << RowField(hit.folder) << '\t' << RowField(hit.name) << '\t'
               << (node ? std::to_string(*node) : std::string("header")) << "\n";
    }
    for (const std::string& message : outcome.messages)
        io.err << message << "\n";
    io.out << outcome.Tally() << "\n";
    // The status depends on messages, not hits: a search that finds nothing still returns kExitOk.
    // kExitUsage is used here for its value 1, which the help text promises for unreadable files.
    return outcome.messages.empty() ? kExitOk : kExitUsage;
}

const CommandRegistration kSearch{{
    .name = "search",
    .synopsis = "search DIR TEXT [--match-case] [--no-moves] [--mine]",
    .summary = "Finds the game files of a folder that contain a text.",
    .details =
        "Searches every game file in DIR and its subfolders, compressed ones included, as\n"
        "Tools > Text Search does, and prints one row per file that holds TEXT: its folder, a\n"
        "tab, its name, a tab and where the first match is: the node Id of the move, or\n"
        "\"header\" for the game details. The last line is the tally (\"2 hits out of 9\n"
        "files\"). Case is ignored unless --match-case; --no-moves searches only the comments\n"
        "and dates of the moves, not their move texts; --mine searches only games that say\n"
        "which side I played. A file that cannot be read is named on stderr (exit status 1).\n",
    .run = RunSearch,
}};

}  // namespace

}  // namespace qor::cli
