// qor diagram FILE: the board diagram of the Copy to Clipboard dialog as text.
#include <ostream>
#include <string>

#include "cli/commands.h"
#include "cli/game_file_loading.h"
#include "cli/text_output.h"
#include "interchange/board_diagrams.h"
#include "interchange/game_line_position.h"
#include "storage/text_file.h"

namespace qor::cli {

namespace {

// Checks the arguments completely before loading anything, then replays the game line to the
// wanted half-move and prints that position in one of two forms. Usage errors therefore come
// before any file is touched, and a game that fails to load is reported before the translation
// file is opened.
int RunDiagram(const Arguments& args, CommandIo& io) {
    std::string file;
    std::string traFile;
    bool text = false;
    bool border = true;
    bool black = false;
    // Stays -1 when --ply is absent. The option itself can't produce a negative number, so -1 is
    // distinct from --ply 0.
    int ply = -1;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--text") {
            text = true;
        } else if (arg == "--no-border") {
            border = false;
        } else if (arg == "--black") {
            black = true;
        } else if (arg == "--tra" || arg == "--ply") {
            if (i + 1 >= args.size()) return UsageError("diagram", arg + " needs a value", io);
            // Steps i past the value, so that the loop doesn't take it for the game file. The
            // value is accepted as it stands, even if it begins with "--".
            const std::string& value = args[++i];
            if (arg == "--tra") {
                traFile = value;
            } else {
                // At most five digits and nothing else, so std::stoi below gets 99999 at the most
                // and can neither throw nor overflow. A sign or a blank is refused too.
                if (value.empty() || value.size() > 5 ||
                    value.find_first_not_of("0123456789") != std::string::npos)
                    return UsageError("diagram", "--ply takes a number of half-moves", io);
                ply = std::stoi(value);
            }
        } else if (arg.starts_with("--") || !file.empty()) {
            return UsageError("diagram", "unexpected argument " + arg, io);
        } else {
            file = arg;
        }
    }
    if (file.empty()) return UsageError("diagram", "no game file given", io);
    // True when both forms are asked for or neither is: with --text and --tra x it compares true
    // with true, with neither option false with false. An empty --tra value counts as not given.
    if (text == !traFile.empty())
        return UsageError("diagram", "give either --text or --tra FILE.tra", io);

    ToolSession tool(io.err);
    if (!LoadGameFile(tool, file, io)) return kExitRefused;
    const GameText game = GameTextOf(tool.session);
    const GameLinePosition at = PositionAfterGameMoves(game, ply);
    // The text form returns here, before border, black and the translation file come into play;
    // --black and --no-border are accepted with --text but change nothing.
    if (text) {
        io.out << Utf8FromWindows1252(TextDiagram(at.position, tool.session.app.moveLanguage));
        return kExitOk;
    }
    const auto bytes = ReadWholeFile(PathFromName(traFile));
    // The table is empty both when the file could not be read and when its bytes don't form a
    // table, so one test below covers both failures.
    const auto table = bytes ? ReadTranslationTable(*bytes) : std::nullopt;
    if (!table) {
        io.err << kTranslationFileFailed << "\n";
        // Adds a second line only when the file itself can't be read; for a readable file with
        // unusable contents the general message stands alone.
        if (const std::error_code reason = UnreadableReason(PathFromName(traFile)))
            io.err << ReadFailureText(traFile, reason) << "\n";
        return kExitRefused;
    }
    FigurineOptions options;
    options.border = border;
    options.blackAtBottom = black;
    // Comes from the settings of the tool's session and not from an option of this command.
    options.reversedKnights = tool.session.settings.reversedKnights;
    io.out << Utf8FromWindows1252(FigurineDiagram(at.position, *table, options));
    return kExitOk;
}

const CommandRegistration kDiagram{{
    .name = "diagram",
    .synopsis = "diagram FILE [--ply N] (--text | --tra FILE.tra [--no-border]) [--black]",
    .summary = "Prints the board diagram of a game as text or for a chess font.",
    .details =
        "Reads the game file as File > Open does and prints the board after the last game\n"
        "move, or after the first N half-moves of the game line with --ply N, as the Board\n"
        "image button of the Copy to Clipboard dialog copies it (UTF-8, CR LF line ends).\n"
        "--text gives the 18-line text diagram, always with White at the bottom, in the\n"
        "game's move language. --tra FILE.tra gives the figurine diagram through a\n"
        "character translation file, with its border unless --no-border; --black turns\n"
        "it round with Black at the bottom. data/seed/AlphaDia.tra suits the AlphaDia font.\n"
        "Example: qor diagram game.qor --ply 10 --text\n",
    .run = RunDiagram,
}};

}  // namespace

}  // namespace qor::cli
