// qor unix2dos IN OUT: Tools > Unix to DOS format.
#include <filesystem>
#include <ostream>

#include "cli/commands.h"
#include "cli/text_output.h"
#include "tools/unix_to_dos.h"

namespace qor::cli {

namespace {

// Leaves the work to ConvertUnixToDos and turns its outcome into a stream and an exit status. The
// argument order matters: source first, new file second.
int RunUnixToDos(const Arguments& args, CommandIo& io) {
    if (args.size() != 2) return UsageError("unix2dos", "give the source and the new file", io);
    const UnixToDosOutcome outcome = ConvertUnixToDos(args[0], args[1]);
    // The message holds the reason when nothing was written and the success line otherwise, so
    // written has to be tested before choosing the stream.
    if (!outcome.written) {
        io.err << Utf8FromWindows1252(outcome.message) << "\n";
        return kExitRefused;
    }
    io.out << outcome.message << "\n";
    return kExitOk;
}

// The help promises exit status 2 for a refusal, which is what kExitRefused has to stand for.
const CommandRegistration kUnixToDos{{
    .name = "unix2dos",
    .synopsis = "unix2dos IN OUT",
    .summary = "Copies a text file with DOS line ends (CR LF).",
    .details =
        "Writes OUT as IN with a carriage return put before every line feed that has none,\n"
        "as Tools > Unix to DOS format does, and prints the number of line feeds that got\n"
        "one, followed by \" records converted\". Line ends that are CR LF already stay as\n"
        "they are, so converting a file twice changes nothing the second time. OUT must not\n"
        "exist: \"File already exists\" and exit status 2, and the file there is left alone.\n"
        "An IN that cannot be read also gives exit status 2, and nothing is written.\n"
        "Example: qor unix2dos games.pgn games-dos.pgn\n",
    .run = RunUnixToDos,
}};

}  // namespace

}  // namespace qor::cli
