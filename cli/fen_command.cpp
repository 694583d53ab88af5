// qor fen [FEN] [MOVE...]: the position codes of a position, as the copy-to-clipboard window
// writes them.
#include <ostream>

#include "cli/commands.h"
#include "cli/game_arguments.h"
#include "cli/text_output.h"
#include "core/position_codes.h"

namespace qor::cli {

namespace {

// Does no counting of arguments itself; the list, which may be empty, is split into position and
// moves and handed to SetUpGame. All three codes describe the one position that is left in the
// session afterwards.
int RunFen(const Arguments& args, CommandIo& io) {
    ToolSession tool(io.err);
    // Set before SetUpGame, because the moves are played there and a later change would miss what
    // they announce.
    tool.announcements = true;
    Session& session = tool.session;
    // Returns before the first line is printed, so a refused position or move leaves no partial
    // set of codes on out.
    if (!SetUpGame(session, SplitPositionArguments(args))) return kExitRefused;
    io.out << "FEN: " << Utf8FromWindows1252(MakeFen(session)) << "\n";
    io.out << "GBR: " << GbrText(session.position, false) << "\n";
    // The same function and position as the line above; only the flag asks for the long form.
    io.out << "GBR full: " << GbrText(session.position, true) << "\n";
    return kExitOk;
}

const CommandRegistration kFen{{
    .name = "fen",
    .synopsis = "fen [FEN] [MOVE...]",
    .summary = "Prints the FEN and GBR codes of a position.",
    .details = "Sets up the position (see FEN and MOVE below) and prints its codes, one a line:\n"
               "  FEN: the Forsyth-Edwards code, with the en-passant square after every\n"
               "       double step of a pawn and the half-move clock counted along the moves\n"
               "  GBR: the Guy Blandford Roycroft code (4888.88 for the initial position)\n"
               "  GBR full: the king squares, the code, the squares of queens, rooks, bishops,\n"
               "       knights and pawns, and the number of pieces of each side\n"
               "Example: qor fen e4 c5 Nf3\n",
    .run = RunFen,
}};

}  // namespace

}  // namespace qor::cli
