// qor compress DIR: Tools > Compress Directory over every game file of a folder.
#include <filesystem>
#include <ostream>

#include "cli/commands.h"
#include "cli/game_arguments.h"
#include "cli/progress_line.h"
#include "cli/text_output.h"
#include "storage/compress_run.h"

namespace qor::cli {

namespace {

// The header and the data rows both go through here, so they keep the same four fields and three
// tabs. Only the name passes through RowField; the other three fields are written exactly as they
// are given.
void PrintRow(std::ostream& out, std::string_view name, std::string_view oldSize,
              std::string_view newSize, std::string_view ratio) {
    out << RowField(name) << '\t' << oldSize << '\t' << newSize << '\t' << ratio << '\n';
}

int RunCompress(const Arguments& args, CommandIo& io) {
    if (args.size() != 1) return UsageError("compress", "give one folder", io);
    const std::filesystem::path folder(args[0]);
    std::error_code error;
    // With the error_code overload a missing or unreachable path yields false instead of throwing,
    // so it gets the same message as a path that names a plain file.
    if (!std::filesystem::is_directory(folder, error)) {
        io.err << "qor compress: " << args[0] << " is not a folder\n";
        return kExitRefused;
    }

    ToolSession tool(io.err);
    std::vector<std::string> files = CompressibleFiles(folder);
    // Counted before the list is moved into the run on the next line; afterwards files no longer
    // holds the names reliably.
    const long total = static_cast<long>(files.size());
    CompressionRun run(tool.session, folder, std::move(files));
    ProgressLine progress(io, "game files compressed", total);
    // The callback holds progress by reference and is called while Run works, so progress has to
    // stay alive until Run returns.
    run.onGauge = [&progress, total](int percent) {
        // Turns the percentage back into a file count, multiplying before the integer division so
        // that small folders don't lose everything: 7 files at 50 percent give 350 / 100 = 3, and
        // 100 percent gives all 7.
        progress.Done() = static_cast<int>(total * percent / 100);
    };
    const CompressionRun::Outcome outcome = run.Run();
    progress.Finish();
    PrintRow(io.out, kCompressGridHeader[0], kCompressGridHeader[1], kCompressGridHeader[2],
             kCompressGridHeader[3]);
    // The rows are printed whatever the outcome, so a run that stopped early still reports the
    // rows it has collected; only the exit status below tells the two cases apart.
    for (const CompressRow& row : run.Rows())
        PrintRow(io.out, row.name, row.oldSize, row.newSize, row.ratio);
    return outcome == CompressionRun::Outcome::Finished ? kExitOk : kExitRefused;
}

const CommandRegistration kCompress{{
    .name = "compress",
    .synopsis = "compress DIR",
    .summary = "Compresses every game file of a folder.",
    .details =
        "Compresses each \"*.qor\" file of DIR (not of its subfolders) as Tools > Compress\n"
        "Directory does, and prints the grid: a header row, one row per file with its name,\n"
        "old and new size in bytes and new/old in percent, separated by tabs, then the row\n"
        "\"Total (compressed files)\". \"Already\" marks a file compressed before, \"Ignored\"\n"
        "one that would not get smaller; neither is written. Links are skipped, as backup\n"
        "skips links to folders: a file a link points to, perhaps outside DIR, is never\n"
        "rewritten. Compressed files open like any other and are written plain again when\n"
        "the program saves them. A file that cannot be read or written stops the run (exit\n"
        "status 2); files done stay done.\n",
    .run = RunCompress,
}};

}  // namespace

}  // namespace qor::cli
