// qor library build DIR [--depth N] and qor library find DIR ...: Library > Create for the
// program started in DIR, and the hit list of a position in the library of DIR.

#include <charconv>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>

#include "cli/commands.h"
#include "cli/game_arguments.h"
#include "cli/progress_line.h"
#include "cli/text_output.h"
#include "core/refresh.h"
#include "game/game_tree.h"
#include "library/hit_list.h"
#include "library/library_build.h"
#include "library/library_key.h"
#include "library/position_library.h"
#include "storage/game_file.h"

namespace qor::cli {

namespace {

// The library was written, but at least one game failed to get into it.
constexpr int kExitSomeFailed = 1;

namespace fs = std::filesystem;

// The whole text must be a number: from_chars stops at the "x" of "24x", and the test of end
// refuses it. Empty text and values too large for an int give an error. A minus sign is accepted,
// so the callers check the range themselves.
std::optional<int> WholeNumber(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The folder as the program keeps its start folder: absolute, without a trailing separator.
std::string AbsoluteFolder(const std::string& argument) {
    // Normalising works on the text alone: it removes "." and ".." without following links, but
    // keeps a trailing separator, which the loop then strips. The size test leaves the root folder
    // "/" as it is.
    std::string folder = fs::absolute(argument).lexically_normal().string();
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

// The overload with an error code does not throw, so a missing folder or one that cannot be looked
// at gives the same message as a plain file. The caller passes its own word to be named in it.
bool IsFolder(const std::string& argument, std::string_view command, CommandIo& io) {
    std::error_code error;
    if (fs::is_directory(argument, error)) return true;
    io.err << "qor library " << command << ": " << argument << " is not a folder\n";
    return false;
}

// Checks the arguments, builds the library through a session whose messages go to stderr, and
// turns the outcome into an exit status.
int RunBuild(const Arguments& args, CommandIo& io) {
    if (args.size() != 2 && args.size() != 4)
        return UsageError("library", "give the folder, and --depth N if you like", io);
    int depth = 24;
    if (args.size() == 4) {
        // A word other than "--depth" gives no value, so a wrong option and a bad number end in
        // the same usage error.
        const std::optional<int> value = args[2] == "--depth" ? WholeNumber(args[3]) : std::nullopt;
        if (!value || *value < 1)
            return UsageError("library", "the depth is a whole number of at least 1", io);
        depth = *value;
    }
    if (!IsFolder(args[1], "build", io)) return kExitRefused;

    ToolSession tool(io.err);
    LibraryCreation request;
    request.startFolder = AbsoluteFolder(args[1]);
    request.depth = depth;
    // The builder reports the share of the files done; the line counts files.
    const long files = io.progressShown ? GameFilesBelow(request.startFolder) : 0;
    ProgressLine progress(io, "game files", files);
    // Turns the builder's percentage back into files: 40 percent of 250 files is 250 * 40 / 100 =
    // 100. Multiplying first keeps the integer division from giving 0 below 100 percent. The
    // function holds a reference to progress, which must outlive the build.
    request.gauge = [&progress, files](int percent) {
        progress.Done() = static_cast<int>(files * percent / 100);
    };
    const LibraryCreationOutcome outcome = CreateLibrary(tool.session, request);
    progress.Finish();

    // Lines about failed games go to stderr and the others to stdout, in the order the builder
    // noted them.
    for (const auto& line : outcome.memoLines)
        (line.failed ? io.err : io.out) << line.text << "\n";
    if (!outcome.written) {
        io.err << outcome.message << "\n";
        return kExitRefused;
    }
    io.out << outcome.message << "\n";
    // Failed games do not undo a written library; they only raise the status to 1.
    return outcome.failures == 0 ? kExitOk : kExitSomeFailed;
}

// The game of --game FILE at ply N of its game line; false after a message on err.
bool OpenGameAt(ToolSession& tool, const std::string& file, const std::string& plyText,
                CommandIo& io) {
    const std::optional<int> ply = WholeNumber(plyText);
    if (!ply || *ply < 0) {
        io.err << "qor library find: the ply is a whole number of at least 0\n";
        return false;
    }
    Session& session = tool.session;
    // Starts from a fresh game, so that nothing of an earlier one is left when the file is loaded
    // into the session.
    NewGame(session, false);
    session.app.gameFileName = fs::absolute(file).lexically_normal().string();
    if (!LoadGame(session, false)) return false;
    session.app.gameActive = true;
    MoveNode* node = session.app.rootNode;
    // Walks the game line from the root, one child for each half-move. Ply 0 skips the loop and
    // stays at the start. For ply 3 in a game of two half-moves the third step finds no child with
    // i at 2, which is just the length the message gives.
    for (int i = 0; i < *ply; ++i) {
        MoveNode* next = NextGameChild(*node);
        if (next == nullptr) {
            io.err << "qor library find: the game line of " << file << " has " << i
                   << " half-moves\n";
            return false;
        }
        node = next;
    }
    // The walk only found the node; this brings the session's position to it, from which RunFind
    // computes the key.
    GoToNode(session, *node, false);
    return true;
}

// Sets up the position, loads the library for its key, looks the position up and prints the hits.
// The order of the steps differs from the order of the messages, which is why those of the set-up
// go through a buffer.
int RunFind(const Arguments& args, CommandIo& io) {
    if (args.size() < 2) return UsageError("library", "give the folder and a position", io);
    const bool byGame = args.size() >= 3 && args[2] == "--game";
    // The form is fixed: find DIR --game FILE --ply N is six words, and the options cannot change
    // places.
    if (byGame && (args.size() != 6 || args[4] != "--ply"))
        return UsageError("library", "give --game FILE.qor --ply N", io);
    if (!IsFolder(args[1], "find", io)) return kExitRefused;

    // The position comes first, so that the load can keep only its key's entries; what
    // setting it up says is held back and told after the load, where it always came.
    std::ostringstream held;
    ToolSession tool(held);
    // Shares the buffer with the tool's session, so what OpenGameAt writes and what the program
    // says stay in the order they came.
    CommandIo heldIo{io.out, held, io.width, false};
    const bool placed = byGame ? OpenGameAt(tool, args[3], args[5], heldIo)
                               : SetUpGame(tool.session, SplitPositionArguments(args, 2));

    // One look-up asks only the files of the games it would list whether they changed; when
    // the command cannot go on, every file is asked, for the list of the changed ones.
    PositionLibrary library;
    LibraryLoadScope scope;
    scope.times = FileTimeCheck::WhenHit;
    // Computed even when the position was refused. The key then comes from whatever the set-up
    // left behind, but no look-up follows, as the branch on placed returns first.
    scope.onlyKey = ComputeLibraryKey(tool.session.position);
    const LibraryLoadOutcome load =
        LoadLibrary(library, AbsoluteFolder(args[1]), PlatformFileTimes(tool.platform), scope);
    // The changed games met, then the load message without them.
    auto tellLoad = [&library, &io](const std::string& message) {
        // The list fills as files are asked about, so this function must run after the look-up, or
        // after the loop that asks for every game.
        const std::vector<std::string> omitted = library.OmittedPaths();
        if (!omitted.empty()) {
            io.err << "Games changed since Library Create - not included in Hit tests ...\n";
            for (const std::string& path : omitted)
                io.err << path << "\n";
        }
        io.err << message << "\n";
    };
    if (!load.loaded || !placed) {
        // Game numbers start at 1. The answer of Omitted is not used here: the call is made so
        // that each changed game gets on the list which tellLoad prints.
        for (std::size_t number = 1; number <= library.Games().size(); ++number)
            library.Omitted(static_cast<std::int32_t>(number));
        tellLoad(load.loaded ? library.Summary() : load.message);
        // A failed load gives its own problem, and the held messages are dropped. If the library
        // did load, the position was at fault, and the held text says why.
        if (!load.loaded) {
            io.err << "qor library find: " << load.problem << "\n";
        } else {
            io.err << held.str();
        }
        return kExitRefused;
    }

    const std::optional<HitList> hits = LookUp(tool.session, library);
    // Comes after LookUp because only the look-up finds out which of the games to be listed have
    // changed; the summary then counts without them.
    tellLoad(library.Summary());
    io.err << held.str();
    for (const HitRow& row : hits->rows) {
        // Texts pass through RowField, so a tab or line break in a name cannot split the row. The
        // colour and the node number are printed as they are.
        io.out << RowField(Utf8FromWindows1252(row.result)) << '\t' << row.colour << '\t'
               << RowField(row.folder) << '\t' << RowField(row.fileName) << '\t' << row.nodeId
               << '\n';
    }
    // The totals line comes without any hits too, and the status is still kExitOk.
    io.out << hits->TotalText() << '\n';
    return kExitOk;
}

// Hands on the whole argument list, so in RunBuild and RunFind the folder is args[1] and their
// counts include the first word.
int RunLibrary(const Arguments& args, CommandIo& io) {
    if (args.empty()) return UsageError("library", "give build or find", io);
    if (args[0] == "build") return RunBuild(args, io);
    if (args[0] == "find") return RunFind(args, io);
    return UsageError("library", "the first word is build or find", io);
}

// The default depth of 24 and the exit statuses are written out in the details as well as in
// RunBuild and RunFind, and must be kept in step.
const CommandRegistration kLibrary{{
    .name = "library",
    .synopsis = "library build DIR [--depth N] | find DIR POSITION",
    .summary = "Builds the position library of a folder, or lists the games that reached a "
               "position.",
    .details =
        "build: writes DIR/LibFile1.dat and DIR/LibFile2.dat as Library > Create does for the\n"
        "  program started in DIR: every game file below DIR is read, and the positions after\n"
        "  half-moves 1 to N - 1 (N is 24 unless given) of the game line and of every\n"
        "  variation are stored. DIR/LibHash.dat beside them holds a strong hash of each\n"
        "  position. The three files replace the old ones as one: a build that fails or is\n"
        "  stopped leaves the old library. Prints \"Excluding \" and the path for each game\n"
        "  marked as excluded, then the closing message. A game left out for another reason\n"
        "  (it cannot be read, its path is too long) is named on stderr and the exit status is\n"
        "  1; when the files cannot be written it is 2, with the file and the reason. On a\n"
        "  terminal stderr shows the progress.\n"
        "  The game files are read on one thread per core.\n"
        "find: loads the library of DIR as Library > Load does and prints one\n"
        "  line per hit, in the order of the hit list: result, colour (after \"? \" for a\n"
        "  variation move), folder, file name and the move's node Id, separated by tabs; then\n"
        "  the totals line. A game is a hit only when it reached the very position (pieces,\n"
        "  castling rights, en-passant square; either side to move), not merely one of the\n"
        "  same library key. The exit status is 0 also when there is no hit; 2 when no\n"
        "  library loads, with the damaged or missing file and what is wrong. POSITION is\n"
        "  [FEN] [MOVE...] (see below), or --game FILE.qor --ply N: the position after\n"
        "  half-move N (0 is the start) of the game line of FILE.qor, whose own hits are then\n"
        "  not listed. Only the files of the games that would be listed are asked\n"
        "  whether they changed since the library was built: those that did are left\n"
        "  out and named on stderr, then the load message counts the library without\n"
        "  them.\n",
    .run = RunLibrary,
}};

}  // namespace

}  // namespace qor::cli
