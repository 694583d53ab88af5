// qor reference build|tree|games|game: the reference collections on the command line, on the
// same code as the window's Opening tree pane.

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "cli/commands.h"
#include "cli/progress_line.h"
#include "cli/text_output.h"
#include "reference/collection.h"
#include "reference/reference_index.h"

namespace qor::cli {

namespace {

// Part of the work failed; when every file given fails, the commands return kExitRefused instead.
constexpr int kExitSomeFailed = 1;

namespace fs = std::filesystem;
using namespace qor::reference;

// The whole text has to be the number: "12a" and an empty text give nothing. "-3" is accepted, so
// callers check the lower bound themselves.
std::optional<int> WholeNumber(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Messages hold file names (UTF-8 from the file system) and game texts (Windows-1252); the
// reasons we print name files only.
void Say(CommandIo& io, const std::string& text) {
    // Writes the text as it is; callers convert game texts to UTF-8 before passing them in.
    io.err << text << "\n";
}

// The options common to the commands, and the words left over.
struct Options {
    // The words after the subcommand that are not options, in their order. For tree, games and
    // game the first is the index or PGN, and the rest is the position or the game number.
    std::vector<std::string> words;
    // Empty means that --into was not given.
    std::string into;
    int depth = kDefaultDepth;
    std::size_t limit = 100;
    bool force = false;
    bool deleteIndex = false;
    GameFilter filter;
};

// One parser serves all the subcommands, and options may stand before, between or after the words.
// An empty result means the usage error has already been printed and its exit status put in
// status; on success status is left untouched.
std::optional<Options> ReadOptions(const Arguments& args, CommandIo& io, int& status) {
    Options o;
    // Reads the number after the option at i and moves i on to it, so that the loop's own step
    // goes past the value. It reports its own errors; the caller only has to return.
    auto number = [&](std::size_t& i, int least, const char* what) -> std::optional<int> {
        if (i + 1 >= args.size()) {
            status = UsageError("reference", std::string(args[i]) + " needs " + what, io);
            return std::nullopt;
        }
        const auto value = WholeNumber(args[++i]);
        if (!value || *value < least) {
            // i already stands on the value here, so the option's name is one place back.
            status = UsageError("reference", std::string(args[i - 1]) + " needs " + what, io);
            return std::nullopt;
        }
        return value;
    };
    // args[0] is the subcommand, which RunReference handles.
    for (std::size_t i = 1; i < args.size(); ++i) {
        // Stays bound to the option's own text when i moves on to the value, so the comparisons
        // and messages below still see the option.
        const std::string& a = args[i];
        if (a == "--into" || a == "--player" || a == "--colour" || a == "--color") {
            if (i + 1 >= args.size()) {
                status = UsageError("reference", a + " needs a value", io);
                return std::nullopt;
            }
            const std::string value = args[++i];
            if (a == "--into") {
                o.into = value;
            } else if (a == "--player") {
                // The command line is UTF-8 while the game texts are Windows-1252, so the name is
                // converted before it is compared with them.
                o.filter.player = Windows1252FromUtf8(value);
            } else if (value == "white") {
                // --into and --player are dealt with above, so from here on the option can only be
                // --colour or --color.
                o.filter.colour = PlayerColour::White;
            } else if (value == "black") {
                o.filter.colour = PlayerColour::Black;
            } else {
                status = UsageError("reference", "the colour is white or black", io);
                return std::nullopt;
            }
        } else if (a == "--depth") {
            const auto v = number(i, 1, "a depth of 1 to 255");
            if (!v || *v > 255) {
                // With v empty, number has already complained (as for 0 or "x"); only a value
                // above 255, such as 300, still needs its message here.
                if (v) status = UsageError("reference", "--depth needs a depth of 1 to 255", io);
                return std::nullopt;
            }
            o.depth = *v;
        } else if (a == "--limit") {
            const auto v = number(i, 0, "a whole number");
            if (!v) return std::nullopt;
            o.limit = static_cast<std::size_t>(*v);
        } else if (a == "--since" || a == "--until" || a == "--rating") {
            // The three share one check, 0 or more. The conditional below yields the filter field
            // itself, not a copy, so the assignment lands in the field that belongs to the option.
            const auto v = number(i, 0, "a whole number");
            if (!v) return std::nullopt;
            (a == "--since"   ? o.filter.sinceYear
             : a == "--until" ? o.filter.untilYear
                              : o.filter.minimumRating) = *v;
        } else if (a == "--result") {
            if (i + 1 >= args.size()) {
                status = UsageError("reference", "--result needs 1-0, 1/2, 0-1 or *", io);
                return std::nullopt;
            }
            const std::string value = args[++i];
            // 0 marks a text that is none of the results and is refused below.
            std::uint8_t bit = value == "1-0"                         ? results::WhiteWins
                               : value == "1/2" || value == "1/2-1/2" ? results::Draws
                               : value == "0-1"                       ? results::BlackWins
                               : value == "*"                         ? results::Unfinished
                                                                      : 0;
            if (bit == 0) {
                status = UsageError("reference", "--result needs 1-0, 1/2, 0-1 or *", io);
                return std::nullopt;
            }
            // The filter starts with all results allowed. The first --result clears that, and
            // later ones add to it: "--result 1-0 --result 1/2" leaves White wins and draws.
            if (o.filter.results == results::All) o.filter.results = 0;
            o.filter.results |= bit;
        } else if (a == "--force") {
            o.force = true;
        } else if (a == "--delete-index") {
            o.deleteIndex = true;
        } else {
            // Everything else is kept as a word. A FEN typed without quotes arrives in several
            // pieces, "-" possibly among them, so a leading hyphen alone does not make an option.
            o.words.push_back(a);
        }
    }
    return o;
}

// Both branches depend on the current folder: the default root lies with it, and a relative --into
// is resolved against it.
fs::path IndexRoot(const Options& o) {
    return o.into.empty() ? DefaultIndexRoot(fs::current_path()) : fs::absolute(o.into);
}

// Builds one PGN's index, with progress on a terminal. The outcome's reasons go to stderr.
BuildOutcome BuildOne(const fs::path& pgn, const fs::path& folder, const Options& o,
                      CommandIo& io) {
    BuildRequest request;
    request.pgn = pgn;
    request.indexFolder = folder;
    request.depth = o.depth;
    request.force = o.force;
    // Made before the build, so its clock covers the whole run, and it outlives the callback
    // below, which holds it by reference.
    ProgressLine progress(io, "games");
    if (io.progressShown) {
        request.progress = [&progress](const BuildProgress& p) {
            // The counter is an int while the build counts in 64 bits, so the value is capped at
            // 2,000,000,000, just below the largest int. It is set, not added to, because each
            // report carries the count so far.
            progress.Done() = static_cast<int>(std::min<std::int64_t>(p.games, 2000000000));
            // The number of games is not known beforehand, so it is estimated from the bytes: 1000
            // games in the first 20 MB of a 100 MB file make a total of 5000. The test also keeps
            // the division from 0, and doubles keep the product from overflowing.
            if (p.bytesRead > 0 && p.bytesTotal > 0)
                progress.SetTotal(static_cast<long>(static_cast<double>(p.games) *
                                                    static_cast<double>(p.bytesTotal) /
                                                    static_cast<double>(p.bytesRead)));
        };
    }
    BuildOutcome outcome = BuildIndex(request);
    // The line is wiped and its thread joined before the messages, since both write to io.err.
    progress.Finish();
    for (const auto& reason : outcome.outcome.reasons)
        Say(io, reason);
    // The file name is printed as it is; only the text about the game needs converting.
    for (const auto& game : outcome.unreadable)
        Say(io, pgn.string() + ": " + Utf8FromWindows1252(UnreadableText(game)));
    return outcome;
}

int RunBuild(const Options& o, CommandIo& io) {
    if (o.words.empty()) return UsageError("reference", "give one or more PGN files", io);
    int failed = 0;
    bool someUnreadable = false;
    for (const auto& word : o.words) {
        // Normalized, so that "./a.pgn" and "a.pgn" lead to the same path before the index folder
        // is derived from it.
        const fs::path pgn = fs::absolute(word).lexically_normal();
        const fs::path folder = IndexFolderFor(pgn, IndexRoot(o));
        const BuildOutcome outcome = BuildOne(pgn, folder, o, io);
        // One failed file does not stop the others; it is counted and the loop goes on.
        if (!outcome.outcome.ok) {
            Say(io, "qor reference build: " + pgn.string() + ": " + BuildSummary(outcome));
            ++failed;
            continue;
        }
        // The index was built, but games were left out: the row is still printed and only the exit
        // status shows it.
        if (!outcome.unreadable.empty()) someUnreadable = true;
        io.out << RowField(folder.string()) << '\t' << BuildSummary(outcome) << '\n';
    }
    // Of three files, three failures give kExitRefused and one or two give 1; no failure but an
    // unreadable game also gives 1. The list is not empty here, so 0 failures cannot equal its
    // size.
    if (failed == static_cast<int>(o.words.size())) return kExitRefused;
    return failed > 0 || someUnreadable ? kExitSomeFailed : kExitOk;
}

// The index DB names: an index folder, or a PGN whose index is found (and built or brought up
// to date when it has to be) below the root. Nothing after a message when it cannot be had.
std::unique_ptr<ReferenceIndex> OpenDb(const std::string& db, const Options& o, CommandIo& io) {
    // With an error code the two tests below answer false instead of throwing when the path cannot
    // be examined, which ends in the message of the last branch.
    std::error_code error;
    fs::path folder;
    fs::path pgn;
    if (fs::is_directory(db, error)) {
        folder = fs::absolute(db).lexically_normal();
    } else if (fs::is_regular_file(db, error)) {
        pgn = fs::absolute(db).lexically_normal();
        // The same derivation as in RunBuild, so a PGN built with --into DIR is found again only
        // when the same --into is given.
        folder = IndexFolderFor(pgn, IndexRoot(o));
    } else {
        Say(io, "qor reference: " + db + " is neither an index folder nor a PGN file");
        return nullptr;
    }
    OpenAnswer answer = ReferenceIndex::Open(folder);
    // An index that opens is returned at once; everything below deals with one that did not.
    if (answer.index) return std::move(answer.index);
    // A copy, because the depth may be replaced by the one the index was built with.
    Options build = o;
    if (pgn.empty()) {
        // Only an index folder was named, so its PGN and depth come from what the folder records,
        // and the depth recorded there wins over --depth. When DB is a PGN, the depth of the
        // options holds.
        if (const auto origin = OriginOf(folder)) {
            pgn = origin->pgn;
            build.depth = origin->depth;
        }
    }
    // Without a PGN there is nothing to build from, so the reasons of the failed opening are all
    // that can be given.
    if (pgn.empty() || answer.check.state == IndexState::PgnMissing) {
        for (const auto& reason : answer.outcome.reasons)
            Say(io, reason);
        return nullptr;
    }
    // A stale, damaged or missing index is built before it answers, never served as it is.
    if (answer.check.state != IndexState::Missing)
        for (const auto& reason : answer.outcome.reasons)
            Say(io, reason + " It is brought up to date.");
    // Can take long on a large PGN; the progress line and the messages go to stderr, so the
    // caller's rows on stdout stay unmixed.
    const BuildOutcome outcome = BuildOne(pgn, folder, build, io);
    if (!outcome.outcome.ok) {
        Say(io, "qor reference: " + pgn.string() + ": " + BuildSummary(outcome));
        return nullptr;
    }
    // Opened afresh after the build. If that fails too, its reasons are printed and the null
    // pointer goes back, which callers take as a refusal.
    answer = ReferenceIndex::Open(folder);
    if (!answer.index)
        for (const auto& reason : answer.outcome.reasons)
            Say(io, reason);
    // The move is needed: index is a member of a local, which a return does not move by itself,
    // and a unique_ptr cannot be copied.
    return std::move(answer.index);
}

// A negative score stands for none and prints "-"; 0.545 prints "54.5%".
std::string Percent(double score) {
    if (score < 0) return "-";
    char text[16];
    std::snprintf(text, sizeof text, "%.1f%%", 100.0 * score);
    return text;
}

// The average year has a fraction and is rounded: 2011.6 gives 2012. 0 or less means no year is
// known and prints "-".
std::string Year(double year) {
    return year > 0 ? std::to_string(static_cast<int>(std::lround(year))) : "-";
}

// Ten fields in a fixed order, which RunTree uses for both the moves and the total. Missing
// figures print as "-", so the columns after them do not shift.
std::string RowText(const TreeRow& row) {
    std::string text = row.san + '\t' + std::to_string(row.games) + '\t' + Percent(row.score) +
                       '\t' + std::to_string(row.whiteWins) + '\t' + std::to_string(row.draws) +
                       '\t' + std::to_string(row.blackWins) + '\t' + Year(row.averageYear) + '\t' +
                       Year(row.lastYear) + '\t' + RowField(Utf8FromWindows1252(row.player));
    text += '\t';
    text += row.playerRating > 0 ? std::to_string(row.playerRating) : "-";
    return text;
}

// The position the words after the index name (a FEN or moves); its reasons are said when
// it cannot be set up.
PositionAnswer PositionOfWords(const Options& o, CommandIo& io) {
    std::string text;
    // Starts after the index name and joins with single blanks: the words "db", "e4", "c5" give
    // "e4 c5". A quoted FEN in one word and an unquoted one in several come out alike.
    for (std::size_t i = 1; i < o.words.size(); ++i)
        text += (i > 1 ? " " : "") + o.words[i];
    PositionAnswer position = PositionFromText(text);
    if (!position.outcome.ok) {
        for (const auto& reason : position.outcome.reasons)
            Say(io, "qor reference: " + reason);
    }
    // Returned after a failure as well, so callers have to test outcome.ok before they use the
    // position.
    return position;
}

int RunTree(const Options& o, CommandIo& io) {
    if (o.words.empty()) return UsageError("reference", "give the index and a position", io);
    // The position is read before the index is opened, since OpenDb may start a long build that a
    // mistyped move would waste.
    const PositionAnswer position = PositionOfWords(o, io);
    if (!position.outcome.ok) return kExitRefused;
    const auto index = OpenDb(o.words[0], o, io);
    if (!index) return kExitRefused;
    const TreeAnswer tree = index->Tree(position.position, o.filter);
    if (!tree.outcome.ok) {
        for (const auto& reason : tree.outcome.reasons)
            Say(io, reason);
        return kExitRefused;
    }
    for (const auto& row : tree.rows)
        io.out << RowText(row) << '\n';
    // Copied because the answer is const; named "total" in the move's place, it goes through the
    // same RowText and keeps the same columns.
    TreeRow total = tree.total;
    total.san = "total";
    io.out << RowText(total) << '\n';
    return kExitOk;
}

int RunGames(const Options& o, CommandIo& io) {
    if (o.words.empty()) return UsageError("reference", "give the index and a position", io);
    const PositionAnswer position = PositionOfWords(o, io);
    if (!position.outcome.ok) return kExitRefused;
    const auto index = OpenDb(o.words[0], o, io);
    if (!index) return kExitRefused;
    // The limit cuts the rows only; total still counts the games beyond it, which is what the
    // closing message relies on.
    const GameListAnswer list = index->Games(position.position, o.filter, o.limit);
    if (!list.outcome.ok) {
        for (const auto& reason : list.outcome.reasons)
            Say(io, reason);
        return kExitRefused;
    }
    for (const auto& row : list.rows) {
        io.out << row.number << '\t' << RowField(Utf8FromWindows1252(row.white)) << '\t'
               << RowField(Utf8FromWindows1252(row.black)) << '\t'
               << (row.year > 0 ? std::to_string(row.year) : "-") << '\t' << ResultText(row.result)
               << '\t' << RowField(Utf8FromWindows1252(row.event)) << '\t' << row.offset << '\n';
    }
    // Goes to stderr, so stdout holds game rows and nothing else.
    Say(io, std::to_string(list.rows.size()) + " of " + std::to_string(list.total) + " games");
    return kExitOk;
}

int RunGame(const Options& o, CommandIo& io) {
    if (o.words.size() != 2) return UsageError("reference", "give the index and a game number", io);
    const auto number = WholeNumber(o.words[1]);
    // Both usage checks come before OpenDb, which may build an index. Zero and negative numbers
    // pass WholeNumber and are caught here.
    if (!number || *number < 1) return UsageError("reference", "the game number is 1 or more", io);
    const auto index = OpenDb(o.words[0], o, io);
    if (!index) return kExitRefused;
    const GameText game = index->ReadGame(*number);
    if (!game.outcome.ok) {
        for (const auto& reason : game.outcome.reasons)
            Say(io, reason);
        return kExitRefused;
    }
    // Written without the conversion to UTF-8 that the rows of tree and games go through.
    io.out << game.text << '\n';
    return kExitOk;
}

// The collections registered in the current folder (as the window's Library > Reference
// collections keeps them): add, remove, list.
int RunAdd(const Options& o, CommandIo& io) {
    if (o.words.empty()) return UsageError("reference", "give one or more PGN files", io);
    int failed = 0;
    for (const auto& word : o.words) {
        Collection added;
        // Without --into an empty path is passed, which leaves the choice of the index folder to
        // AddCollection; IndexRoot is not used here.
        const Outcome outcome =
            AddCollection(fs::current_path(), fs::absolute(word),
                          o.into.empty() ? fs::path() : fs::absolute(o.into), &added);
        // Printed whether or not the call succeeded, so a success can carry remarks too.
        for (const auto& reason : outcome.reasons)
            Say(io, reason);
        if (!outcome.ok) {
            ++failed;
            continue;
        }
        // Prints the entry that AddCollection filled in, not the word typed, so the paths are
        // those of the collection.
        io.out << RowField(added.pgn.string()) << '\t' << RowField(added.indexFolder.string())
               << '\n';
    }
    if (failed == static_cast<int>(o.words.size())) return kExitRefused;
    return failed > 0 ? kExitSomeFailed : kExitOk;
}

int RunRemove(const Options& o, CommandIo& io, bool deleteIndex) {
    if (o.words.empty()) return UsageError("reference", "give one or more PGN files", io);
    int failed = 0;
    for (const auto& word : o.words) {
        // The path is made absolute just as in RunAdd, so the same word typed in the same folder
        // names the same collection.
        const Outcome outcome =
            RemoveCollection(fs::current_path(), fs::absolute(word), deleteIndex);
        for (const auto& reason : outcome.reasons)
            Say(io, reason);
        if (!outcome.ok) ++failed;
    }
    // The same rule as in RunAdd: refused when every word failed, 1 when some did.
    if (failed == static_cast<int>(o.words.size())) return kExitRefused;
    return failed > 0 ? kExitSomeFailed : kExitOk;
}

int RunList(const Options& o, CommandIo& io) {
    if (!o.words.empty()) return UsageError("reference", "list takes no more words", io);
    for (const Collection& c : LoadCollections(fs::current_path())) {
        // The state is worked out anew for each listing from the PGN and its index folder; nothing
        // is built or repaired here.
        const IndexCheck check = CheckIndex(c.pgn, c.indexFolder);
        io.out << RowField(c.pgn.string()) << '\t' << RowField(c.indexFolder.string()) << '\t'
               << StateText(check.state) << '\n';
    }
    return kExitOk;
}

int RunReference(const Arguments& args, CommandIo& io) {
    if (args.empty())
        return UsageError("reference", "give build, tree, games, game, add, remove or list", io);
    int status = kExitOk;
    // Options are read before the subcommand is looked at, so "foo --depth" complains about the
    // depth, not about "foo". An option that a subcommand has no use for is accepted and ignored.
    const auto options = ReadOptions(args, io, status);
    if (!options) return status;
    if (args[0] == "build") return RunBuild(*options, io);
    if (args[0] == "tree") return RunTree(*options, io);
    if (args[0] == "games") return RunGames(*options, io);
    if (args[0] == "game") return RunGame(*options, io);
    if (args[0] == "add") return RunAdd(*options, io);
    if (args[0] == "remove") return RunRemove(*options, io, options->deleteIndex);
    if (args[0] == "list") return RunList(*options, io);
    return UsageError("reference",
                      "the first word is build, tree, games, game, add, remove or list", io);
}

// The help states the defaults as figures: the 100 for --limit repeats the start value in Options,
// so a change there has to be made in this text as well.
const CommandRegistration kReference{{
    .name = "reference",
    .synopsis = "reference build PGN... [--into DIR] [--depth N] | tree DB POSITION [FILTER] | "
                "games DB POSITION [FILTER] [--limit N] | game DB N | add PGN... [--into DIR] | "
                "remove PGN... [--delete-index] | list",
    .summary = "Indexes PGN files as reference collections and answers the opening tree of a "
               "position over them.",
    .details =
        "build: indexes each PGN file for the opening tree: the positions before half-moves 1\n"
        "  to N (40 unless given) of every game's main line, set-up games included. The index\n"
        "  goes into DIR (References in the current folder unless given), into a folder named\n"
        "  after the PGN, and the PGN stays the store of the games. An index that is up to\n"
        "  date is left alone; one whose PGN only grew at its end is extended; one whose PGN\n"
        "  changed otherwise, or a damaged or foreign one, is built anew (--force always\n"
        "  builds anew). Prints the index folder and what was done, tab-separated, one line per\n"
        "  PGN. A game that cannot be read is named on stderr with its number and line, the\n"
        "  rest are indexed, and the exit status is 1; a PGN that cannot be indexed is named\n"
        "  too (status 1, or 2 when none could be). A build that is stopped or killed leaves\n"
        "  the previous index whole. On a terminal stderr shows the progress.\n"
        "tree: one line per move played in the position, most games first: the move, games,\n"
        "  the score for the side to move, White wins, draws, Black wins, the average and the\n"
        "  last year, and the best-rated player who chose the move (else the one of the most\n"
        "  recent game) with the rating; then the same figures of the position as \"total\".\n"
        "  Transpositions count as one position. DB is an index folder or a PGN file (with\n"
        "  --into DIR when its index is not in References); an index whose PGN changed is\n"
        "  built again before it answers.\n"
        "games: the games that reached the position, by number, the first N (100 unless\n"
        "  given): number, White, Black, year, result, event and the offset of the game in\n"
        "  the PGN; stderr says how many there are in all.\n"
        "game: prints game N of the collection as its PGN has it.\n"
        "add, remove, list: the reference collections of the program started in the current\n"
        "  folder (References/collections.txt there), as Library > Reference collections keeps\n"
        "  them: add registers each PGN with the folder of its index (below DIR if given) and\n"
        "  prints both, building nothing; remove takes a PGN off the list (with --delete-index\n"
        "  its index files go too, never the PGN); list prints each PGN, its index folder and\n"
        "  the index's state (up to date, grown, stale, damaged, foreign, missing, PGN\n"
        "  missing).\n"
        "POSITION is a FEN or the moves from the initial position (\"e4 c5 Nf3\", with or\n"
        "  without move numbers); none is the initial position. FILTER is any of --player NAME\n"
        "  (\"Smith, J.\" matches \"Smith, John\"), --colour white|black (the player's),\n"
        "  --since YEAR, --until YEAR, --rating ELO (both players at least) and --result\n"
        "  1-0|1/2|0-1|* (repeatable).\n",
    .run = RunReference,
}};

}  // namespace

}  // namespace qor::cli
