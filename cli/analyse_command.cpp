// qor analyse: a position of a game file, or a FEN, analysed by a UCI engine.
#include <cstdlib>
#include <ostream>

#include "cli/commands.h"
#include "cli/game_arguments.h"
#include "cli/game_file_loading.h"
#include "cli/text_output.h"
#include "core/movegen.h"
#include "engine/analysis_run.h"
#include "engine/engine_path.h"
#include "game/game_tree.h"
#include "shell/logic/settings_file.h"
#include "storage/server_game_record.h"

namespace qor::cli {

namespace {

using engine::AnalysisLine;
using engine::SearchLimit;

// Reads a whole decimal number from low to high, or gives nullopt. Digits alone pass, so "-3",
// "+3" and "12x" are rejected. At most nine characters are let through, so the largest value is
// 999999999, which fits an int and keeps std::stoi from throwing.
std::optional<int> CountArgument(const std::string& value, int low, int high) {
    if (value.empty() || value.size() > 9 ||
        value.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int number = std::stoi(value);
    if (number < low || number > high) return std::nullopt;
    return number;
}

// The moves of a line as a PGN move text, numbered from the position's ply.
std::string SanLine(const AnalysisLine& line, int startPly) {
    std::string text;
    int ply = startPly;
    for (std::size_t i = 0; i < line.moves.moves.size(); ++i, ++ply) {
        if (!text.empty()) text += ' ';
        // An even ply is White's move: ply 0 gives "1. " and ply 6 gives "4. ".
        if (ply % 2 == 0) {
            text += std::to_string(ply / 2 + 1) + ". ";
        } else if (i == 0) {
            // Black's move gets a number only at the head of the line. With startPly 5 the text
            // begins "3... ", and the White move after it, ply 6, gets "4. ".
            text += std::to_string(ply / 2 + 1) + "... ";
        }
        text += engine::SanText(line.moves.moves[i]);
    }
    return text;
}

// The node after `ply` half-moves of the game line; nullptr when the line is shorter.
MoveNode* GameLineNode(const Session& session, int ply) {
    MoveNode* node = session.app.rootNode;
    // The null test comes before each step because NextGameChild takes a reference. With ply 0 the
    // loop does not run and the root itself is returned.
    for (int i = 0; i < ply && node != nullptr; ++i)
        node = NextGameChild(*node);
    return node;
}

// Reads all the arguments before it loads anything, so a usage mistake returns kExitUsage without
// a file or engine being touched. It then makes the wanted position the session's current node,
// runs the engine on the path to that node and prints the report; failures from there on return
// kExitRefused.
int RunAnalyse(const Arguments& args, CommandIo& io) {
    std::string file;
    std::optional<Arguments> fenArguments;
    // -1 means that --ply was not given, since 0 is a valid value: the position before the first
    // move.
    int ply = -1;
    std::optional<SearchLimit> limit;
    std::optional<int> lines;
    std::string enginePath;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--fen") {
            fenArguments.emplace();
            // A FEN may come as one quoted argument or as separate words, so every word up to the
            // next one starting with "--" belongs to it. The single "-" for no castling or no en
            // passant square is therefore kept, and a file name placed after the FEN would be
            // swallowed too.
            while (i + 1 < args.size() && !args[i + 1].starts_with("--"))
                fenArguments->push_back(args[++i]);
            if (fenArguments->empty()) return UsageError("analyse", "--fen needs a FEN", io);
            continue;
        }
        if (!arg.starts_with("--")) {
            if (!file.empty()) return UsageError("analyse", "unexpected argument " + arg, io);
            file = arg;
            continue;
        }
        // The name is checked before the value, so an unknown option at the end is called unknown
        // and not short of a value.
        if (arg != "--ply" && arg != "--depth" && arg != "--movetime" && arg != "--lines" &&
            arg != "--engine")
            return UsageError("analyse", "unknown option " + arg, io);
        if (i + 1 >= args.size()) return UsageError("analyse", arg + " needs a value", io);
        const std::string& value = args[++i];
        if (arg == "--engine") {
            enginePath = value;
            continue;
        }
        if (arg == "--ply") {
            const std::optional<int> n = CountArgument(value, 0, 99999);
            if (!n) return UsageError("analyse", "--ply takes a number of half-moves", io);
            ply = *n;
        } else if (arg == "--lines") {
            lines = CountArgument(value, 1, 64);
            if (!lines) return UsageError("analyse", "--lines takes a number from 1 to 64", io);
        } else {
            // Both options fill the same limit, so a second --depth is refused just as --depth
            // with --movetime is.
            if (limit) return UsageError("analyse", "give --depth or --movetime, not both", io);
            const bool depth = arg == "--depth";
            // The upper bound for --movetime is one day in milliseconds, 24 * 60 * 60 * 1000; its
            // eight digits stay within what CountArgument accepts.
            const std::optional<int> n = CountArgument(value, 1, depth ? 200 : 86400000);
            if (!n) return UsageError("analyse", arg + " takes a positive number", io);
            limit = SearchLimit{depth ? SearchLimit::Kind::Depth : SearchLimit::Kind::MoveTime, *n};
        }
    }
    // The two sides are equal when neither a file nor a FEN was given, and also when both were;
    // exactly one of them must be present.
    if (file.empty() == !fenArguments)
        return UsageError("analyse", "give a game file or --fen FEN", io);
    if (fenArguments && ply >= 0) return UsageError("analyse", "--ply goes with a game file", io);

    ToolSession tool(io.err);
    Session& session = tool.session;
    // The engine settings of the window, from the settings file of the working folder.
    session.app.startDirectory = ".";
    ReadSettingsFile(session);
    if (fenArguments) {
        if (!SetUpGame(session, SplitPositionArguments(*fenArguments))) return kExitRefused;
    } else {
        tool.fileNames.push_back(file);
        if (!LoadGameFile(tool, file, io)) return kExitRefused;
        // Without --ply the current node stays where loading left it. With it, GoToNode moves the
        // current node, which is what the path for the engine is built from below.
        if (ply >= 0) {
            MoveNode* node = GameLineNode(session, ply);
            if (node == nullptr) {
                io.err << "The game line is shorter than " << ply << " half-moves\n";
                return kExitRefused;
            }
            GoToNode(session, *node, false);
        }
    }

    if (const std::optional<std::string> refusal = EngineRefusalFor(session)) {
        io.err << "Not analysed: " << Utf8FromWindows1252(*refusal) << "\n";
        return kExitRefused;
    }
    engine::AnalysisRun run;
    // A path from --engine takes precedence over the one in the settings, which is why the
    // settings are read earlier. An empty result means that no engine was found.
    run.enginePath =
        engine::FindEnginePath(enginePath.empty() ? session.settings.engine.path : enginePath);
    if (run.enginePath.empty()) {
        io.err << engine::kNoEngine << "\n";
        return kExitRefused;
    }
    // Threads and hash size come from the settings alone, the number of lines from the command
    // line alone. The limit is replaced only when one was given; otherwise the default of
    // AnalysisRun stands.
    run.options.threads = session.settings.engine.threads;
    run.options.hashMb = session.settings.engine.hashMb;
    run.options.lines = lines.value_or(1);
    if (limit) run.limit = *limit;
    // A search to a depth that runs this long is stopped and its lines printed as they stand.
    run.depthSearchMs = 10 * 60 * 1000;

    const engine::GamePath path = engine::PathToNode(session.game, *session.app.currentNode);
    const engine::AnalysisReport report = engine::RunAnalysis(run, path);
    if (!report.failure.empty()) {
        io.err << Utf8FromWindows1252(report.failure) << "\n";
        return kExitRefused;
    }
    // Illegal moves are only warned about here; the lines cut short before them are still printed,
    // and the exit status can still be kExitOk.
    for (const std::string& illegal : report.illegalMoves)
        io.err << "The engine sent an illegal move, " << Utf8FromWindows1252(illegal)
               << "; its line ends before it\n";
    // Nothing legal from the engine in a position that has moves: the analysis failed.
    if (report.lines.empty() && !report.bestMove && !GenerateLegalMoves(path.position).empty()) {
        // "(none)" and "0000" are how engines say that they have no move, so they are not reported
        // as illegal moves.
        if (report.best && report.best->move != "(none)" && report.best->move != "0000") {
            io.err << "The engine's best move " << Utf8FromWindows1252(report.best->move)
                   << " is not legal here\n";
        }
        io.err << "The engine sent no legal move for this position\n";
        return kExitRefused;
    }
    for (const AnalysisLine& line : report.lines) {
        // PlyCount of the analysed position is the starting ply for SanLine, so the numbering goes
        // on from the game or the FEN.
        io.out << line.multiPv << "\t" << engine::ScoreText(line.whiteScore) << "\t" << line.depth
               << "\t" << SanLine(line, path.position.PlyCount) << "\n";
    }
    if (report.bestMove) {
        // Three cases: a legal best move is printed; a best move that was sent but is not legal,
        // or is no move at all, gives "(none)"; when none was sent there is no row. A mated or
        // stalemated side has no legal moves, so it passes the check above and can end here with
        // "(none)" and kExitOk.
        io.out << "bestmove\t" << engine::SanText(*report.bestMove) << "\n";
    } else if (report.best) {
        io.out << "bestmove\t(none)\n";
        if (report.best->move != "(none)" && report.best->move != "0000") {
            io.err << "The engine's best move " << Utf8FromWindows1252(report.best->move)
                   << " is not legal here\n";
        }
    }
    return kExitOk;
}

// The help repeats values set elsewhere, such as the ten minutes of depthSearchMs and the order in
// which engine paths are tried, so it must follow changes to them.
const CommandRegistration kAnalyse{{
    .name = "analyse",
    .synopsis = "analyse (FILE.qor [--ply N] | --fen FEN) [--depth D | --movetime MS] [--lines K] "
                "[--engine PATH]",
    .summary = "Analyses a position with a UCI engine and prints its lines and best move.",
    .details =
        "Analyses the position at the last game move of FILE.qor (after the first N half-moves\n"
        "of its game line with --ply N), or the position of a FEN, with a chess engine that\n"
        "speaks UCI, to depth D (12 unless given; stopped after ten minutes) or for MS\n"
        "milliseconds. Prints one row per line, best first (K lines with --lines K, else one),\n"
        "TAB-separated: its number, the score from White's side in pawns (+0.35) or as a mate\n"
        "(#3 when White mates in 3, #-2 when Black does), the depth and the moves in SAN,\n"
        "numbered; then the row \"bestmove\" and the best move. Every move the engine sends\n"
        "is checked: a line ends before its first illegal move, which is named on stderr;\n"
        "an engine that sends no legal move for a position that has moves gets exit status 2.\n"
        "The engine is --engine PATH, else the one in the settings file of the working\n"
        "folder, else $QOR_ENGINE, else stockfish on PATH or /usr/games/stockfish. An engine\n"
        "that is missing, ends or does not answer is reported in words, exit status 2.\n"
        "Examples: qor analyse game.qor --ply 20 --depth 18 --lines 3\n"
        "          qor analyse --fen \"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1\" --depth 8\n",
    .run = RunAnalyse,
}};

}  // namespace

}  // namespace qor::cli
