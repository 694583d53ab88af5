// qor resave IN OUT: a game file of any layout written again in the current one.
#include <ostream>
#include <string>

#include "cli/commands.h"
#include "cli/file_problems.h"
#include "cli/game_arguments.h"
#include "cli/text_output.h"
#include "storage/game_file.h"

namespace qor::cli {

namespace {

// Loads IN into a new session and writes that session to OUT, so OUT holds what the reader
// understood and is not a byte copy. The order matters: the name goes into the session first,
// because ReadGameFile is handed just the session, and WriteGame runs after a load that succeeded,
// so a file that fails to load leaves OUT untouched. Either failure names the file concerned on
// stderr and returns kExitRefused.
int RunResave(const Arguments& args, CommandIo& io) {
    if (args.size() != 2) return UsageError("resave", "give the game file and the new file", io);
    ToolSession tool(io.err);
    tool.fileNames = args;
    Session& session = tool.session;
    session.app.gameFileName = args[0];
    const GameLoadResult loaded = ReadGameFile(session, false);
    if (!loaded.loaded) {
        // The reason is Windows-1252 text and must become UTF-8 for the terminal; the name is
        // printed as it was typed.
        io.err << args[0] << ": " << Utf8FromWindows1252(LoadProblem(args[0], loaded)) << "\n";
        return kExitRefused;
    }
    std::error_code reason;
    if (!WriteGame(session, args[1], &reason)) {
        io.err << args[1] << ": " << WriteProblem(reason) << "\n";
        return kExitRefused;
    }
    io.out << args[0] << " -> " << args[1] << " (" << session.tree.NodeCount << " nodes)\n";
    return kExitOk;
}

// RunResave is local to this file, so other code reaches it through .run. The help text promises
// status 2 for both failures and must change together with the returns above.
const CommandRegistration kResave{{
    .name = "resave",
    .synopsis = "resave IN OUT",
    .summary = "Writes a game file again in the current layout.",
    .details = "Reads IN as File > Open reads it, whatever its layout (compressed, written\n"
               "before version 1.3, or without the days-taken field), and writes it to OUT as\n"
               "Save writes a game: plain, with short forms and days taken, CR LF line ends,\n"
               "through a temporary file so that an OUT already there is replaced whole or not\n"
               "at all. IN itself is left as it is. A file that does not load, or an OUT that\n"
               "cannot be written, gets the file's name and the reason on stderr (no such\n"
               "file, is a folder, path too long, not a game file with the line and field where\n"
               "the reader stopped, or the system's reason for a write, such as no space left),\n"
               "and exit status 2.\n"
               "Example: qor resave old/smith.qor smith.qor\n",
    .run = RunResave,
}};

}  // namespace

}  // namespace qor::cli
