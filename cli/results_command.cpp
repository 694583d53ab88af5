// qor results DIR: Info > Results over the game files of a folder and its subfolders.
#include <filesystem>
#include <ostream>

#include "cli/commands.h"
#include "cli/report_arguments.h"
#include "cli/text_output.h"
#include "reports/my_results.h"

namespace qor::cli {

namespace {

// Checks the words, then the folder, then lets MyResults build the whole report, of which one part
// is printed: the open games with --in-progress, otherwise the table of rows. A folder without
// games is no failure: the loops print what there is and the status is kExitOk.
int RunResults(const Arguments& args, CommandIo& io) {
    const ReportArguments parsed = ParseReportArguments(args, {"--in-progress"}, {});
    if (parsed.problem) return UsageError("results", *parsed.problem, io);
    if (parsed.words.size() != 1) return UsageError("results", "give one folder", io);
    std::error_code error;
    const std::filesystem::path folder(parsed.words[0]);
    // The overload with an error_code reports trouble through it instead of throwing, so a missing
    // path, a plain file and a folder that cannot be examined all end in the same message.
    if (!std::filesystem::is_directory(folder, error)) {
        io.err << "qor results: " << parsed.words[0] << " is not a folder\n";
        return kExitRefused;
    }
    const ResultsReport report = MyResults(folder);
    if (parsed.Has("--in-progress")) {
        for (const std::string& file : report.inProgress)
            io.out << RowField(file) << "\n";
        return kExitOk;
    }
    for (const ResultsRow& row : report.rows) {
        // A row with neither folder nor results is a separator. It becomes a bare line end,
        // because the other branch would print a lone tab.
        if (row.folder.empty() && row.results.empty()) {
            io.out << "\n";
        } else {
            io.out << RowField(row.folder) << '\t' << RowOfFields(Utf8FromWindows1252(row.results))
                   << "\n";
        }
    }
    return kExitOk;
}

// The flag is spelled here, in the set given to ParseReportArguments and in the Has call; the
// three must agree.
const CommandRegistration kResults{{
    .name = "results",
    .synopsis = "results DIR [--in-progress]",
    .summary = "Counts my wins, draws and losses over a folder of games.",
    .details =
        "Reads the header line of every game file in DIR and its subfolders, as Info >\n"
        "Results does, and prints one row per folder that holds a game: the folder, a tab and\n"
        "its results \" +wins, =draws, -losses, (score%); ?in-progress, &not-my-games\"; then\n"
        "an empty line and the \"Total\" row. A game counts as mine when it says which side I\n"
        "played. Files that cannot be read are passed over.\n"
        "--in-progress prints instead the full paths of my games whose result is open.\n",
    .run = RunResults,
}};

}  // namespace

}  // namespace qor::cli
