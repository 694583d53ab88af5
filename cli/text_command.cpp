// qor text FILE STYLE: the text the Copy to Clipboard dialog puts on the clipboard.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/eco_folder.h"
#include "cli/game_file_loading.h"
#include "cli/text_output.h"
#include "core/refresh.h"
#include "interchange/game_text.h"
#include "library/eco_classify.h"
#include "library/eco_table.h"

namespace qor::cli {

namespace {

// Parses the argument list into one TextArguments, loads the game file into a ToolSession and
// prints the game as a single rendered text. The command line is checked completely before the
// file is touched, so a usage error never depends on the file. The notation options start from
// what the session gives, are then replaced by the command line, and are last adjusted by the
// branch of the chosen style, so the later step wins. The render functions return Windows-1252
// text, which is converted to UTF-8 in one place just before printing.
constexpr std::string_view kNotAtLastMove = "Not at the last move of the game";

// The match is exact and case-sensitive, so "english" is not found. An empty result means an
// unknown name, which RunText turns into a usage error instead of falling back to some language.
std::optional<MoveLanguage> LanguageNamed(std::string_view name) {
    if (name == "English" || name == "en") return MoveLanguage::English;
    if (name == "Espanol" || name == "es") return MoveLanguage::Espanol;
    if (name == "Francais" || name == "fr") return MoveLanguage::Francais;
    if (name == "Deutsch" || name == "de") return MoveLanguage::Deutsch;
    return std::nullopt;
}

// The flags can only switch something on. An empty language means the game's own choice stays, and
// an empty ecoFolder means the default folder is used.
struct TextArguments {
    std::string file;
    std::string style;
    bool comments = false;
    // Holds an item number, not a number of move pairs: --pairs 4 is stored as 2. The value 0 on
    // the command line has its own constant, kJustTheLastMove.
    int pairsItem = kDefaultCorrespondenceMoves;
    std::optional<MoveLanguage> language;
    bool longForms = false;
    bool international = false;
    bool numbers = false;
    bool applets = false;
    bool pgnVariations = false;
    bool ccsnt = false;
    std::optional<std::filesystem::path> ecoFolder;
};

// Works in three stages: parse and check, load the game and build its options, then render by
// style. Text reaches io.out only in the last stage, so a refused call prints nothing there.
int RunText(const Arguments& args, CommandIo& io) {
    TextArguments a;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--comments") {
            a.comments = true;
        } else if (arg == "--long") {
            a.longForms = true;
        } else if (arg == "--international") {
            a.international = true;
        } else if (arg == "--numbers") {
            a.numbers = true;
        } else if (arg == "--applets") {
            a.applets = true;
        } else if (arg == "--pgn-variations") {
            a.pgnVariations = true;
        } else if (arg == "--ccsnt") {
            a.ccsnt = true;
        } else if (arg == "--eco") {
            // The bound is tested before the index moves on, because args[++i] reads the next word
            // unchecked. That word is taken as the value even when it begins with two dashes.
            if (i + 1 >= args.size()) return UsageError("text", "--eco needs a folder", io);
            a.ecoFolder = args[++i];
        } else if (arg == "--pairs" || arg == "--language") {
            if (i + 1 >= args.size()) return UsageError("text", arg + " needs a value", io);
            // The reference arg still names the option after the index has moved to its value, so
            // the tests below can tell --language from --pairs.
            const std::string& value = args[++i];
            if (arg == "--language") {
                a.language = LanguageNamed(value);
                if (!a.language) return UsageError("text", "unknown language " + value, io);
            } else if (value == "0") {
                a.pairsItem = kJustTheLastMove;
            } else if (value.size() == 1 && value[0] >= '3' && value[0] <= '7') {
                // Maps 3 to 7 pairs onto items 1 to 5: for "5" the digit is 5, and 5 - 2 gives 3.
                // The size test before it keeps out an empty value and longer ones such as "10".
                a.pairsItem = value[0] - '0' - 2;
            } else {
                return UsageError("text", "--pairs takes 3 to 7, or 0 for the last move", io);
            }
        } else if (arg.starts_with("--")) {
            // Stands after all known options, so it catches just the unknown ones. A file whose
            // name begins with two dashes has to be given with a path, as in ./--game.qor.
            return UsageError("text", "unknown option " + arg, io);
        } else {
            positional.push_back(arg);
        }
    }
    // Options may stand before, between or after the two words, since only the words that are not
    // options are counted. Their order decides which is the file and which the style.
    if (positional.size() != 2) return UsageError("text", "give a game file and a style", io);
    a.file = positional[0];
    a.style = positional[1];
    // Must agree with the chain of styles further down. Its last branch has no test of its own and
    // relies on this list to let only "variations" and "html" get that far; a style added here
    // alone would be rendered as variations.
    static const std::vector<std::string> kStyles = {
        "pgn",     "newlines",   "semicolons", "correspondence",
        "details", "variations", "html",       "international"};
    if (std::find(kStyles.begin(), kStyles.end(), a.style) == kStyles.end())
        return UsageError("text", "unknown style " + a.style, io);

    ToolSession tool(io.err);
    if (!LoadGameFile(tool, a.file, io)) return kExitRefused;
    Session& session = tool.session;
    GameText game = GameTextOf(session);
    TextOptions options = NotationOf(session);
    // From here on the command line overrides the game's notation. An option that is not given
    // leaves the game's setting alone, so a game set to long notation stays long without --long.
    if (a.language) options.language = *a.language;
    if (a.longForms) options.shortAlgebraic = false;
    if (a.international) options.internationalAsWell = true;
    options.correspondenceMoves = a.pairsItem;
    options.comments = a.comments;
    // As the program's PGN: the code of the classified opening, "?" without a table.
    if (const auto table = ReadEcoTable(a.ecoFolder ? *a.ecoFolder : DefaultEcoFolder()))
        options.eco = ClassifyOpening(*table, *session.app.rootNode, StartPosition(session)).code;

    std::string text;
    if (a.style == "pgn") {
        // PGN shares TextStyle::Newlines with the "newlines" style, and this flag is what tells
        // them apart. --pgn-variations and --ccsnt are passed on only in this branch; with another
        // style they are accepted and have no effect.
        options.pgn = true;
        options.variations = a.pgnVariations;
        options.ccsnt = a.ccsnt;
        text = RenderGameText(game, TextStyle::Newlines, options);
    } else if (a.style == "newlines") {
        text = RenderGameText(game, TextStyle::Newlines, options);
    } else if (a.style == "semicolons") {
        text = RenderGameText(game, TextStyle::Semicolons, options);
    } else if (a.style == "correspondence") {
        // The null test must come first because the second test dereferences the current node. A
        // game standing at an earlier move is refused rather than moved to its end.
        if (game.current == nullptr || !IsAtLastGameMove(*game.current)) {
            io.err << kNotAtLastMove << "\n";
            return kExitRefused;
        }
        // Overrides --comments, which was copied into the options above: this style is rendered
        // without comments even when they were asked for.
        options.comments = false;
        text = RenderGameText(game, TextStyle::Correspondence, options);
    } else if (a.style == "details") {
        // The opposite of the correspondence style: comments are switched on here whether or not
        // --comments was given.
        options.comments = true;
        text = RenderGameText(game, TextStyle::GameDetails, options);
    } else if (a.style == "international") {
        text = RenderInternationalNotation(game, options);
    } else {
        // Reached by "variations" and "html", which differ only in the last argument of the call.
        // The single --comments flag sets the comments of the game line and of the variations
        // together; --numbers and --applets are used nowhere else.
        VariationOptions variations;
        variations.gameComments = a.comments;
        variations.variationComments = a.comments;
        variations.variationNumbers = a.numbers;
        variations.appletCalls = a.applets;
        text = RenderMovesWithVariations(game, options, variations, a.style == "html");
    }
    // Nothing is added after the text, not even a line end, so the output is exactly what was
    // rendered.
    io.out << Utf8FromWindows1252(text);
    return kExitOk;
}

// The options listed in these texts are parsed by hand in RunText and the styles are checked
// against kStyles, so a new option or style has to be entered here as well.
const CommandRegistration kText{{
    .name = "text",
    .synopsis =
        "text FILE STYLE [--comments] [--pairs N] [--language L] [--long] "
        "[--international] [--numbers] [--applets] [--pgn-variations] [--ccsnt] [--eco DIR]",
    .summary = "Prints a game as the Copy to Clipboard dialog copies it.",
    .details =
        "Reads the game file as File > Open does and prints, in UTF-8 with CR LF line ends,\n"
        "exactly the text the dialog's button puts on the clipboard. STYLE is one of:\n"
        "  pgn             PGN (English short algebraic whatever the notation options)\n"
        "  newlines        one move pair per line\n"
        "  semicolons      many moves per line\n"
        "  correspondence  the last move pairs with the day totals\n"
        "  details         the game details alone\n"
        "  variations      the game with its variations as plain text\n"
        "  html            the game with its variations as an HTML page\n"
        "  international   the game line in international numeric notation\n"
        "Each move shows its glyphs: pgn writes every annotation glyph as \"$n\", the other\n"
        "styles the move glyphs after the move (\"Nf3!?\").\n"
        "--comments adds the move comments (with variations and html, those of the\n"
        "variations too; in pgn with their arrows and coloured squares as \"[%cal ...]\"\n"
        "and \"[%csl ...]\"). --pairs N sets the correspondence moves: 3 to 7 move pairs\n"
        "(3 by default), 0 for just the last move. --language (English, Espanol, Francais,\n"
        "Deutsch), --long and --international replace the game's own notation options.\n"
        "--numbers numbers the variation moves; --applets writes the applet calls of the\n"
        "HTML page. With pgn, --pgn-variations writes the variations in parentheses and\n"
        "--ccsnt the Sent dates as \"[%ccsnt yyyy.mm.dd]\" commands. The ECO tag of the\n"
        "PGN names the opening by the ECO table of DIR (by default the program's own, as\n"
        "qor eco finds it); without a table it is \"?\".\n"
        "Example: qor text game.qor correspondence --pairs 4\n",
    .run = RunText,
}};

}  // namespace

}  // namespace qor::cli
