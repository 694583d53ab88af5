// qor show FILE...: what a game file holds, read as the program opens it.
#include <ostream>
#include <string>

#include "cli/commands.h"
#include "cli/file_problems.h"
#include "cli/game_arguments.h"
#include "cli/text_output.h"
#include "core/position_codes.h"
#include "core/refresh.h"
#include "game/game_tree.h"
#include "storage/game_file.h"
#include "storage/text_file.h"

namespace qor::cli {

namespace {

// Like kExitUsage in value, as the tool's documentation promises for a file that failed.
constexpr int kExitSomeFileFailed = 1;

// There is no default label, so a compiler can warn when a new result is added without a case.
// Unknown, and a value outside the enumeration, both reach the last line.
std::string ResultText(GameResult result) {
    switch (result) {
        case GameResult::WhiteWin:
            return "White win (1-0)";
        case GameResult::BlackWin:
            return "Black win (0-1)";
        case GameResult::Draw:
            return "Draw (1/2-1/2)";
        case GameResult::Unknown:
            break;
    }
    return "unknown";
}

std::string PlayedText(PlayedAs played) {
    switch (played) {
        case PlayedAs::White:
            return "White";
        case PlayedAs::Black:
            return "Black";
        case PlayedAs::Neither:
            break;
    }
    return "neither";
}

// The flag letters of the file's second line, after its count.
std::string FlagLetters(std::string_view fileName) {
    // Reads the file a second time, apart from ReadGameFile, because the letters are wanted as
    // they stand in it. A failed read and a file with fewer than two lines both give an empty
    // string, which the caller cannot tell from a line without letters.
    const auto bytes = ReadWholeFile(PathFromName(fileName));
    if (!bytes) return {};
    const auto lines = SplitLines(*bytes);
    if (lines.size() < 2) return {};
    std::string letters;
    // Drops spaces and digits wherever they stand and keeps the rest in file order, unknown
    // letters included: "12 LE*" gives "LE*".
    for (char c : lines[1]) {
        if (c != ' ' && (c < '0' || c > '9')) letters += c;
    }
    return letters;
}

// Walks the table rather than the letters, so meanings come in table order and a repeated letter
// is named once: "*L" gives "days-taken field, short forms". A letter that is not in the table
// adds nothing here, though PrintGame still shows it.
std::string FlagMeanings(const std::string& letters) {
    static const std::pair<char, const char*> meanings[] = {{'L', "days-taken field"},
                                                            {'E', "English"},
                                                            {'S', "Espanol"},
                                                            {'F', "Francais"},
                                                            {'G', "Deutsch"},
                                                            {'I', "international notation as well"},
                                                            {'X', "excluded from the library"},
                                                            {'W', "White at the bottom"},
                                                            {'B', "Black at the bottom"},
                                                            {'M', "side to move at the bottom"},
                                                            {'N', "side not to move at the bottom"},
                                                            {'*', "short forms"},
                                                            {'#', "set-up start"},
                                                            {'C', "compressed"}};
    std::string text;
    for (const auto& [letter, meaning] : meanings) {
        if (letters.find(letter) == std::string::npos) continue;
        if (!text.empty()) text += ", ";
        text += meaning;
    }
    // The age of a file is told by the absence of '*', so it cannot be a table entry. "LE" gives
    // "days-taken field, English, before 1.3", and an empty string gives "before 1.3" without the
    // comma.
    if (letters.find('*') == std::string::npos)
        text += text.empty() ? "before 1.3" : ", before 1.3";
    return text;
}

// A stored short form as it reads in a line of moves: " e4" as e4, "Nf3 +" as Nf3+.
std::string MoveText(std::string_view stored) {
    std::string text;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const char c = stored[i];
        // The '\0' stands in for the character after the last one, so the look-ahead does not read
        // past the view.
        const char next = i + 1 < stored.size() ? stored[i + 1] : '\0';
        // A space goes when nothing has been written yet or when a '+', '#' or '=' follows: "e8
        // =Q" becomes "e8=Q". Other spaces stay.
        if (c == ' ' && (text.empty() || next == '+' || next == '#' || next == '=')) continue;
        text += c;
    }
    return text;
}

// Follows NextGameChild from the root, which itself adds no move, and numbers the moves by ply.
// The root must exist, since it is dereferenced unchecked; a game without moves gives an empty
// string.
std::string GameLine(const Session& session) {
    // Even plies are White's. A set-up game with Black to move starts at 1, so its line reads
    // "1... e5 2. Nf3", while a start at 0 gives "1. e4 e5 2. Nf3". Numbering begins at 1 in both
    // cases.
    int ply = session.tree.SetUpStart && !session.setUp.whiteMove ? 1 : 0;
    std::string line;
    bool first = true;
    for (const MoveNode* node = NextGameChild(*session.app.rootNode); node != nullptr;
         node = NextGameChild(*node), ++ply, first = false) {
        if (!line.empty()) line += ' ';
        // White's move gets its number, ply / 2 + 1, so ply 2 gives "2. ". Black's gets one just
        // when it opens the line; elsewhere White's number before it serves both.
        if (ply % 2 == 0)
            line += std::to_string(ply / 2 + 1) + ". ";
        else if (first)
            line += std::to_string(ply / 2 + 1) + "... ";
        line += MoveText(node->ShortMove.View());
    }
    return line;
}

// The start position of a set-up game as FEN, in English letters.
std::string StartFen(Session& session) {
    // MakeFen works on the session's present position and language, so both are saved, changed for
    // the call and put back. Callers therefore find the session as they left it, except that with
    // no current node it stays at the start.
    MoveNode* const current = session.app.currentNode;
    const MoveLanguage language = session.app.moveLanguage;
    session.app.moveLanguage = MoveLanguage::English;
    GoToStart(session);
    std::string fen = MakeFen(session);
    session.app.moveLanguage = language;
    if (current != nullptr) GoToNode(session, *current, false);
    return fen;
}

// Prints a loaded game as "label: value" lines. The session must still hold the name it was loaded
// from, as the flags are read from that file again. It is not const because StartFen moves through
// the game for a moment.
void PrintGame(Session& session, CommandIo& io) {
    const GameHeader& h = session.header;
    auto field = [&io](std::string_view label, std::string_view value) {
        io.out << label << ": " << Utf8FromWindows1252(value) << "\n";
    };
    field("White", h.White);
    field("Black", h.Black);
    field("Tournament", h.Tournament);
    field("Start date", h.StartDate);
    field("Adjudication date", h.AdjDate);
    field("My reference", h.MyRef);
    field("Comment", h.Comment);
    field("Result", ResultText(h.Result));
    field("I played", PlayedText(h.IPlayed));
    const std::string letters = FlagLetters(session.app.gameFileName.View());
    // With letters the meanings go in brackets, as in "LE* (days-taken field, English, short
    // forms)"; without letters the text of FlagMeanings stands alone.
    field("Flags", letters + (letters.empty() ? "" : " (") + FlagMeanings(letters) +
                       (letters.empty() ? "" : ")"));
    if (session.tree.SetUpStart) field("Start", StartFen(session));
    field("Nodes", std::to_string(session.tree.NodeCount));
    field("Game", GameLine(session));
}

// Shows the files in turn, and one that fails does not stop the rest: it is remembered in
// anyFailed, which decides the exit status after the last file.
int RunShow(const Arguments& args, CommandIo& io) {
    if (args.empty()) return UsageError("show", "no game file given", io);
    bool anyFailed = false;
    bool firstFile = true;
    for (const std::string& file : args) {
        if (!firstFile) io.out << "\n";
        firstFile = false;
        io.out << "File: " << file << "\n";
        // Pushes the heading out before the reader can write to stderr, so that on a shared
        // terminal a complaint appears below the file it belongs to.
        io.out.flush();
        // The session is made inside the loop, so nothing from one file, such as its header or
        // tree, carries over into the next.
        ToolSession tool(io.err);
        tool.fileNames = {file};
        Session& session = tool.session;
        session.app.gameFileName = file;
        const GameLoadResult loaded = ReadGameFile(session, false);
        if (!loaded.loaded) {
            io.err << file << ": " << Utf8FromWindows1252(LoadProblem(file, loaded)) << "\n";
            anyFailed = true;
            continue;
        }
        PrintGame(session, io);
    }
    return anyFailed ? kExitSomeFileFailed : kExitOk;
}

// The shell expands a pattern such as the one in the example, or passes it on unchanged; RunShow
// takes each word as a file name.
const CommandRegistration kShow{{
    .name = "show",
    .synopsis = "show FILE...",
    .summary = "Prints the header, flags, node count and game line of game files.",
    .details =
        "Reads each game file as File > Open reads it (plain, compressed and older layouts,\n"
        "with every check of the reader) and prints its header fields, the flag letters of\n"
        "its second line with their meanings, the start position of a set-up game as FEN,\n"
        "the number of nodes and the game line in short algebraic notation. A file written\n"
        "before version 1.3 is shown with the short forms worked out but is not rewritten.\n"
        "A file that does not load gets its name and the reason on stderr (no such file, is\n"
        "a folder, path too long, or not a game file with the line and field where the\n"
        "reader stopped), and the next file is shown; the exit status is then 1.\n"
        "Example: qor show games/*.qor\n",
    .run = RunShow,
}};

}  // namespace

}  // namespace qor::cli
