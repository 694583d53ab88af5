// qor list FILE.pgn: the games of a PGN file as the PGN dialog lists them.
#include <ostream>

#include "cli/commands.h"
#include "cli/file_problems.h"
#include "cli/text_output.h"
#include "interchange/pgn_listing.h"
#include "storage/text_file.h"

namespace qor::cli {

namespace {

// Gathers the whole listing in one string and writes it once at the end; each refusal returns
// before that, so stdout holds either every row or nothing.
int RunList(const Arguments& args, CommandIo& io) {
    if (args.size() != 1) return UsageError("list", "one PGN file expected", io);
    const std::optional<PgnFile> file = PgnFile::Read(args[0]);
    if (!file) {
        // Read answers only with an empty optional, so the cause is worked out by a separate call
        // on the same path.
        io.err << ReadFailureText(args[0], UnreadableReason(args[0])) << "\n";
        return kExitRefused;
    }
    // An empty, binary or UTF-16 file without a BOM: said so, not an empty listing.
    if (file->Games().empty()) {
        io.err << args[0] << ": " << kNoPgnGames << "\n";
        return kExitRefused;
    }
    std::string out;
    for (const PgnGameRow& row : file->Games()) {
        out += std::to_string(row.number);
        out += '\t';
        out += std::to_string(row.line);
        out += '\t';
        // The details are Windows-1252 text and are converted for output; the number and the line
        // are plain digits and need no conversion.
        out += RowField(Utf8FromWindows1252(row.details));
        out += '\n';
    }
    io.out << out;
    return kExitOk;
}

// Nothing calls RunList by name: this object is constructed at static initialization, before main
// runs, and carries the function pointer, so main.cpp needs no list of commands.
const CommandRegistration kList{{
    .name = "list",
    .synopsis = "list FILE.pgn",
    .summary = "Lists the games of a PGN file: number, line and tag values.",
    .details = "Prints one row per game of the PGN file, TAB-separated: the game's number, the\n"
               "line of its Event tag, and its details (the Event value, then \" : \" and each\n"
               "further tag value of the game in file order), as Import > PGN file(s) lists\n"
               "them. A game starts at each tag named Event. The file may be UTF-8 (with or\n"
               "without a byte-order mark) or Windows-1252, with CR LF or LF line ends.\n"
               "Example: qor list games.pgn | grep Carlsen\n",
    .run = RunList,
}};

}  // namespace

}  // namespace qor::cli
