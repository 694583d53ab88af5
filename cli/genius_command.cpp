// qor genius import FILE.gam OUT.qor, qor genius export FILE.qor OUT.gam: Genius game files.
#include <ostream>

#include "cli/commands.h"
#include "cli/file_problems.h"
#include "cli/game_arguments.h"
#include "cli/text_output.h"
#include "core/fatal_error.h"
#include "interchange/genius_file.h"
#include "storage/game_file.h"
#include "storage/text_file.h"

namespace qor::cli {

namespace {

// The import broke off, but the moves before the fault were saved.
constexpr int kExitPartly = 1;

// Saves the game before looking at whether the source was read to its end, so that a file that
// breaks off still leaves its good moves in the output. Only a failed write gives kExitRefused.
int Import(const std::string& from, const std::string& to, CommandIo& io) {
    GeniusImportOutcome outcome = ImportGeniusFile(from);
    if (!WriteGameFile(outcome.game, to, false)) {
        io.err << Utf8FromWindows1252("Cannot open " + to) << "\n";
        return kExitRefused;
    }
    if (!outcome.result.loaded) io.err << outcome.result.failure << "\n";
    // Printed after a partial import too, so the count tells how far the reading came. Only 1
    // takes the singular: "imported 1 move", "imported 0 moves".
    io.out << "imported " << outcome.plies << (outcome.plies == 1 ? " move" : " moves") << "\n";
    return outcome.result.loaded ? kExitOk : kExitPartly;
}

int Export(const std::string& from, const std::string& to, CommandIo& io) {
    ToolSession tool(io.err);
    Session& session = tool.session;
    // ReadGameFile is given no path: it takes the file from the session's app state, so the name
    // must be set before the call.
    session.app.gameFileName = from;
    const GameLoadResult loaded = ReadGameFile(session, false);
    if (!loaded.loaded) {
        io.err << from << ": " << Utf8FromWindows1252(LoadProblem(from, loaded)) << "\n";
        return kExitRefused;
    }
    // Works on the game the load above left in the session, hence the return when nothing was
    // loaded.
    const GeniusExportOutcome outcome = ExportGeniusFile(session.game, to);
    if (!outcome.written) {
        io.err << outcome.message << "\n";
        // The reason is set only when the system gave one. A refusal for the game's own sake, such
        // as a set-up start, has just the message.
        if (outcome.reason) io.err << WriteFailureText(to, outcome.reason) << "\n";
        return kExitRefused;
    }
    io.out << "exported " << outcome.moves << (outcome.moves == 1 ? " move" : " moves") << "\n";
    return kExitOk;
}

int RunGenius(const Arguments& args, CommandIo& io) {
    // The size is tested first, so args[0] is not touched when the list is empty.
    if (args.size() != 3 || (args[0] != "import" && args[0] != "export"))
        return UsageError("genius", "import or export and two files expected", io);
    return args[0] == "import" ? Import(args[1], args[2], io) : Export(args[1], args[2], io);
}

// The details name the exit status 1 and the message of a broken import, so they must change
// together with Import above.
const CommandRegistration kGenius{{
    .name = "genius",
    .synopsis = "genius import FILE.gam OUT.qor | genius export FILE.qor OUT.gam",
    .summary = "Reads or writes a game as a Genius game file.",
    .details =
        "import: reads the Genius game file as Import > Genius reads it (from the initial\n"
        "position, each stored move the one at its rank among the legal moves) and saves the\n"
        "game as OUT.qor; prints the number of moves. A file that breaks off or names a rank\n"
        "beyond the legal moves gets \"Error in import\" on stderr, the moves before it are\n"
        "saved, and the exit status is 1.\n"
        "export: writes the game line of the game file as Export > Genius does; comments and\n"
        "variations are not part of the format. A game with a set-up start is refused. The\n"
        "file is written through a temporary file, so a failed export leaves none behind.\n"
        "Example: qor genius export game.qor game.gam\n",
    .run = RunGenius,
}};

}  // namespace

}  // namespace qor::cli
