// The [FEN] [MOVE...] arguments that several commands share, and the session they set up.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "core/session.h"
#include "platform/headless_platform.h"

namespace qor::cli {

// A session for one run of the tool. The program's messages go to err as they are shown;
// a question gets its first button, as there is nobody to ask.
class ToolSession {
  public:
    explicit ToolSession(std::ostream& err);
    ToolSession(const ToolSession&) = delete;
    ToolSession& operator=(const ToolSession&) = delete;

    HeadlessPlatform platform;
    Session session;
    // Files named on the command line. Their names are the file system's bytes, so a
    // message that holds one prints it as it is rather than as Windows-1252 text.
    std::vector<std::string> fileNames;
    // Whether the board's announcements of a game's end ("Checkmate", "Stalemate", "Draw on
    // 50 move rule") go to stderr: the commands on one position (moves, perft, fen) give
    // them to say why a position has no moves; for the commands that read finished games
    // they are no errors, and those leave them out.
    bool announcements = false;
};

struct PositionArguments {
    std::optional<std::string> fen;  // the FEN line, its fields joined by blanks
    std::vector<std::string> moves;
};

// Splits args[first..] into an optional FEN and the moves. The first argument is a FEN when
// it holds a "/"; the fields of a FEN typed without quotes (side, castling, en-passant
// square, two counters) are taken from the arguments after it, in this order.
PositionArguments SplitPositionArguments(const Arguments& args, std::size_t first = 0);

// Starts a game as the program does: a FEN is read as File > Import > FEN reads the clipboard
// line and accepted as the OK of the set-up panel accepts it, and a new game starts from it;
// without a FEN, a new game from the initial position. Then each move is recognised as the
// move-text import recognises a token and played. Returns false after the program's
// message when it refuses the FEN or a move.
bool SetUpGame(Session& session, const PositionArguments& arguments);

// The help text on FEN and MOVE arguments.
std::string PositionArgumentsHelp();

}  // namespace qor::cli
