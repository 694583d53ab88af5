// qor perft DEPTH [FEN] [MOVE...]: the number of leaf positions DEPTH half-moves ahead.
#include <charconv>
#include <ostream>

#include "cli/commands.h"
#include "cli/game_arguments.h"
#include "core/movegen.h"

namespace qor::cli {

namespace {

// Far beyond anything that finishes; a larger number is a slip of the keyboard.
constexpr int kMaxDepth = 30;

int RunPerft(const Arguments& args, CommandIo& io) {
    if (args.empty()) return UsageError("perft", "DEPTH is missing", io);
    const std::string& text = args[0];
    // from_chars leaves depth alone when it finds no number, so the start value is itself out of
    // range.
    int depth = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), depth);
    // The end check refuses "5x", where reading stops at the x; a number too large for int comes
    // back as an error. 0 and 30 pass, -1 and 31 do not.
    if (error != std::errc{} || end != text.data() + text.size() || depth < 0 ||
        depth > kMaxDepth) {
        return UsageError("perft",
                          "DEPTH must be a number from 0 to " + std::to_string(kMaxDepth) +
                              ", not \"" + text + "\"",
                          io);
    }

    // Reached only with a valid depth, so a mistyped one is reported before a position is set up.
    ToolSession tool(io.err);
    tool.announcements = true;
    Session& session = tool.session;
    // The 1 skips DEPTH: the FEN or the moves begin at args[1].
    if (!SetUpGame(session, SplitPositionArguments(args, 1))) return kExitRefused;
    // Counts from the position after the given moves have been played, not from the one they
    // started from.
    io.out << Perft(session.position, depth) << "\n";
    return kExitOk;
}

const CommandRegistration kPerft{{
    .name = "perft",
    .synopsis = "perft DEPTH [FEN] [MOVE...]",
    .summary = "Counts the positions DEPTH half-moves ahead.",
    .details = "Sets up the position (see FEN and MOVE below) and prints the number of\n"
               "sequences of DEPTH legal half-moves from it, the leaf count of a full search\n"
               "(DEPTH 0 gives 1). It checks the move generator against published counts:\n"
               "\"qor perft 5\" prints 4865609.\n",
    .run = RunPerft,
}};

}  // namespace

}  // namespace qor::cli
