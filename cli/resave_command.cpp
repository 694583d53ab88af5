// qor resave IN OUT: a game file of any layout written again in the current one.
#include <ostream>
#include <string>

#include "cli/commands.h"
#include "cli/game_arguments.h"
#include "cli/text_output.h"
#include "storage/game_file.h"

namespace qor::cli {

namespace {

int RunResave(const Arguments& args, CommandIo& io) {
    if (args.size() != 2) return UsageError("resave", "give the game file and the new file", io);
    ToolSession tool(io.err);
    Session& session = tool.session;
    constexpr std::size_t kMaxName = decltype(AppState::gameFileName)::Capacity();
    if (args[0].size() > kMaxName) {
        io.err << Utf8FromWindows1252(kRestoreFailed) << "\n";
        return kExitRefused;
    }
    session.app.gameFileName = args[0];
    if (!LoadGame(session, false)) return kExitRefused;
    if (!WriteGame(session, args[1])) return kExitRefused;
    io.out << Utf8FromWindows1252(args[0]) << " -> " << Utf8FromWindows1252(args[1]) << " ("
           << session.tree.NodeCount << " nodes)\n";
    return kExitOk;
}

const CommandRegistration kResave{{
    .name = "resave",
    .synopsis = "resave IN OUT",
    .summary = "Writes a game file again in the current layout.",
    .details = "Reads IN as File > Open reads it, whatever its layout (compressed, written\n"
               "before version 1.3, or without the days-taken field), and writes it to OUT as\n"
               "Save writes a game: plain, with short forms and days taken, CR LF line ends,\n"
               "through a temporary file so that an OUT already there is replaced whole or not\n"
               "at all. IN itself is left as it is. A file that does not load, or an OUT that\n"
               "cannot be written, gets the program's message on stderr and exit status 2.\n"
               "Example: qor resave old/smith.qor smith.qor\n",
    .run = RunResave,
}};

}  // namespace

}  // namespace qor::cli
