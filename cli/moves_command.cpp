// qor moves [FEN] [MOVE...]: the legal-move list of a position.
#include <ostream>

#include "cli/commands.h"
#include "cli/game_arguments.h"
#include "cli/text_output.h"

namespace qor::cli {

namespace {

// A long entry is at most a marker, a blank and 14 characters of long form.
constexpr std::size_t kEntryColumn = 18;

// ToolSession is given io.err, which leaves io.out to the move rows alone.
int RunMoves(const Arguments& args, CommandIo& io) {
    ToolSession tool(io.err);
    tool.announcements = true;
    Session& session = tool.session;
    if (!SetUpGame(session, SplitPositionArguments(args))) return kExitRefused;

    // A reference into the session, so tool has to stay alive until the loop is done.
    const LegalMoveList& list = session.app.legalMoves;
    for (std::size_t i = 0; i < list.longList.size(); ++i) {
        const std::string& entry = list.longList[i];
        std::string line = entry;
        // A 9-character entry gets 9 blanks; one of 18 or more gets none.
        if (line.size() < kEntryColumn) line.append(kEntryColumn - line.size(), ' ');
        // Guards against a short list with fewer entries, and keeps substr(2) within the text. The
        // first two characters are dropped from the short form.
        if (i < list.shortList.size() && list.shortList[i].size() > 2) {
            line += list.shortList[i].substr(2);
        }
        // Converted only after padding: in Windows-1252 a character is one byte, so size() counts
        // columns. In UTF-8 the no-break space takes two bytes and the padding would come out one
        // blank short.
        io.out << Utf8FromWindows1252(line) << "\n";
    }
    return kExitOk;
}

const CommandRegistration kMoves{{
    .name = "moves",
    .synopsis = "moves [FEN] [MOVE...]",
    .summary = "Lists the legal moves of a position with their short forms.",
    .details = "Sets up the position (see FEN and MOVE below) and prints its legal-move list in\n"
               "the program's order of generation, one move a line: the entry as the list\n"
               "holds it (the marker, which is a no-break space for a move not yet in the game,\n"
               "a blank and the long form, such as \"  Ng1-f3\" or \"   e7xd8 =Q +\"), then the\n"
               "short form (\"Nf3\", \" exd8 =Q +\"). Checkmate, stalemate and the 50-move\n"
               "count are announced on stderr.\n"
               "Example: qor moves e4 e5 Nf3 Nc6 Bb5\n",
    .run = RunMoves,
}};

}  // namespace

}  // namespace qor::cli
