/*
 * Runs the three subcommands that deal with a correspondence server: fetching games, sending a
 * move and listing the state of the games. The arguments are first read into one XfccArguments,
 * whose problem text stops the command before any subcommand starts. Each subcommand then opens
 * its own ToolSession and reads the accounts from the settings of the current folder. Sending
 * changes the game only after the server has accepted, and listing works from the records stored
 * beside the game files. Rows go to io.out, and refusals and failures to io.err.
 */
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <ostream>

#include "cli/commands.h"
#include "cli/game_arguments.h"
#include "cli/game_file_loading.h"
#include "cli/report_arguments.h"
#include "cli/text_output.h"
#include "shell/logic/date_texts.h"
#include "shell/logic/settings_file.h"
#include "storage/game_file.h"
#include "storage/scan_game_files.h"
#include "storage/server_game_record.h"
#include "xfcc/fetch_games.h"
#include "xfcc/password_store.h"
#include "xfcc/send_move.h"

namespace qor::cli {

namespace {

constexpr const char* kPasswordVariable = "QOR_XFCC_PASSWORD";

// When problem is not empty, subcommand and target are still empty and the other fields may be
// half filled, so problem has to be looked at first.
struct XfccArguments {
    std::string subcommand;
    std::string target;  // SERVER or FILE
    bool yes = false;
    bool fetchFirst = false;  // status --fetch
    xfcc::SendChoice choice;
    // Kept apart from the choice itself so that an option that leaves little trace there, such as
    // --message with an empty text, is still noticed when it is given to fetch or status.
    bool choiceGiven = false;
    xfcc::TransportOptions transport;
    std::string problem;
};

// Stops at the first problem and returns it in the result instead of printing it. Options may come
// in any order and before the subcommand, so whether they suit it can be judged only after the
// loop.
XfccArguments ReadArguments(const Arguments& args) {
    XfccArguments parsed;
    std::vector<std::string> words;
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string& word = args[k];
        if (word == "--yes") {
            parsed.yes = true;
        } else if (word == "--fetch") {
            parsed.fetchFirst = true;
        } else if (word == "--offer-draw" || word == "--accept-draw" || word == "--claim-draw" ||
                   word == "--resign") {
            parsed.choiceGiven = true;
            // The chain of conditions below selects one of the four bool members itself, not a
            // copy of its value, and the assignment at its end sets that member.
            xfcc::SendChoice& c = parsed.choice;
            (word == "--offer-draw"    ? c.offerDraw
             : word == "--accept-draw" ? c.acceptDraw
             : word == "--claim-draw"  ? c.claimDraw
                                       : c.resign) = true;
        } else if (word == "--message") {
            if (k + 1 >= args.size()) {
                parsed.problem = "--message needs a text";
                return parsed;
            }
            parsed.choice.messageUtf8 = args[++k];
            // Line breaks, tabs and other control characters become spaces, which keeps the
            // message on one line. The cast stops the bytes of multi-byte characters from counting
            // as negative and being blanked too.
            for (char& c : parsed.choice.messageUtf8)
                if (static_cast<unsigned char>(c) < 32) c = ' ';
            // Converted after the control characters are replaced, so both forms of the message
            // say the same. Characters that Windows-1252 has no form for become "?" in this one
            // only.
            parsed.choice.message = Windows1252FromUtf8(parsed.choice.messageUtf8);
            parsed.choiceGiven = true;
        } else if (word == "--timeout" || word == "--cafile") {
            if (k + 1 >= args.size()) {
                parsed.problem = word + " needs a value";
                return parsed;
            }
            const std::string& value = args[++k];
            if (word == "--cafile") {
                parsed.transport.caFile = value;
                continue;
            }
            char* end = nullptr;
            const double seconds = std::strtod(value.c_str(), &end);
            // The first test catches a value with no number at all, the second anything after the
            // number, as in "60s". Writing !(seconds > 0) rather than seconds <= 0 also refuses
            // "nan", which strtod accepts; "inf" fails the upper limit.
            if (end == value.c_str() || *end != '\0' || !(seconds > 0) || seconds > 3600) {
                parsed.problem = "--timeout takes seconds, more than 0 and at most 3600";
                return parsed;
            }
            const long ms = static_cast<long>(seconds * 1000);
            parsed.transport.totalTimeoutMs = std::max(ms, 1L);
            // The time for connecting is only ever shortened. With --timeout 5 it is at most 5000
            // ms, while a long timeout leaves it as it was.
            parsed.transport.connectTimeoutMs = std::min(parsed.transport.connectTimeoutMs, ms);
        } else if (word.starts_with("--")) {
            parsed.problem = "unknown option " + word;
            return parsed;
        } else {
            words.push_back(word);
        }
    }
    // Send relies on this check: RunXfcc treats whatever is neither status nor fetch as send, so
    // no other word may get through.
    if (words.size() != 2 || (words[0] != "fetch" && words[0] != "send" && words[0] != "status")) {
        parsed.problem = "expected fetch SERVER, send FILE.qor or status SERVER";
        return parsed;
    }
    if (words[0] != "send" && (parsed.yes || parsed.choiceGiven)) {
        parsed.problem = "--yes, --message and the draw and resign options belong to send";
        return parsed;
    }
    if (words[0] != "status" && parsed.fetchFirst) {
        parsed.problem = "--fetch belongs to status";
        return parsed;
    }
    parsed.subcommand = words[0];
    parsed.target = words[1];
    return parsed;
}

// The accounts of the settings file in the current folder, the program's start folder.
void ReadAccounts(ToolSession& tool) {
    // Set before the read, because ReadSettingsFile is given nothing but the session.
    tool.session.app.startDirectory = std::filesystem::current_path().string();
    ReadSettingsFile(tool.session);
}

// The environment variable wins over the password store, whichever account is asked for, and a
// variable that is set but empty counts as not set. When neither has a password the reason is
// already printed here, so callers only need to return.
std::optional<std::string> PasswordFor(const xfcc::Account& account, CommandIo& io) {
    if (const char* typed = std::getenv(kPasswordVariable); typed != nullptr && *typed != '\0')
        return std::string(typed);
    if (auto kept = xfcc::PasswordStore().Lookup(account.name, account.user)) return kept;
    io.err << account.name << ": no password is kept for " << account.user
           << "; set it in the window's server accounts or in " << kPasswordVariable << "\n";
    return std::nullopt;
}

// Compares names exactly, in Windows-1252, so callers convert what was typed first. The pointer
// returned points into the settings and holds only as long as their list of accounts lives
// unchanged. When it is null the message has already been printed.
const xfcc::Account* FindAccount(const Settings& settings, const std::string& name, CommandIo& io) {
    for (const ServerAccount& account : settings.serverAccounts)
        if (account.name == name) return &account;
    io.err << "There is no server account named " << name << " in " << kSettingsFileName << "\n";
    return nullptr;
}

// Also sets the clock of the session's platform to today, because the date text is made from that
// platform. Fetch depends on this side effect.
std::string ReceivedStamp(ToolSession& tool) {
    tool.platform.clock.date = LocalToday();
    return CutTo(ShortDateText(tool.platform, 0), 6);
}

// Status calls this with printRows false to bring the files up to date without mixing two kinds of
// rows. The result tells a complete failure (kExitRefused) from one where only some games failed
// (kExitUsage).
int Fetch(const XfccArguments& arguments, CommandIo& io, bool printRows = true) {
    ToolSession tool(io.err);
    ReadAccounts(tool);
    const std::string server = Windows1252FromUtf8(arguments.target);
    const xfcc::Account* account = FindAccount(tool.session.settings, server, io);
    if (account == nullptr) return kExitRefused;
    const std::optional<std::string> password = PasswordFor(*account, io);
    if (!password) return kExitRefused;

    xfcc::FetchOptions options;
    options.startFolder = std::filesystem::current_path();
    options.receivedStamp = ReceivedStamp(tool);
    // Must follow the call of ReceivedStamp, which is what puts today's date into the clock.
    options.today = tool.platform.clock.date;
    options.transport = arguments.transport;
    const xfcc::FetchOutcome outcome = xfcc::FetchMyGames(*account, *password, options);
    for (const std::string& message : outcome.messages)
        io.err << Utf8FromWindows1252(message) << "\n";
    // The messages are printed before this test, so the reasons appear on io.err whether the whole
    // fetch failed or only single games did.
    if (outcome.failed) return kExitRefused;
    if (!printRows) return outcome.gamesFailed > 0 ? kExitUsage : kExitOk;
    for (const xfcc::FetchRow& row : outcome.rows) {
        const ServerGameRecord& r = row.record;
        const std::optional<int> rating = r.hasWhite ? r.blackElo : r.whiteElo;
        // Each row has ten fields separated by tabs, and a missing value leaves its field empty so
        // that the later columns do not shift. The texts from the record are converted from
        // Windows-1252; those of the row itself are printed as UTF-8 already.
        io.out << RowField(row.gameId) << '\t' << RowField(row.file) << '\t'
               << RowField(row.players) << '\t' << (row.myTurn ? "my move" : "opponent's move")
               << '\t' << RowField(row.timeLeft) << '\t' << RowField(row.state) << '\t'
               << (r.opponentMinutes ? ClockText(r.opponentMinutes) : "") << '\t'
               << RowField(Utf8FromWindows1252(r.timeControl)) << '\t'
               << (rating ? std::to_string(*rating) : "") << '\t'
               << RowField(Utf8FromWindows1252(r.message)) << "\n";
    }
    return outcome.gamesFailed > 0 ? kExitUsage : kExitOk;
}

bool UserAgrees(const XfccArguments& arguments, CommandIo& io, const char* prompt) {
    if (arguments.yes) return true;
    // Asking makes sense only when the prompt goes to the real standard output and the answer
    // comes from a terminal. With output into another stream or input from a pipe, it refuses at
    // once instead of waiting for or misreading an answer.
    if (&io.out != &std::cout || isatty(STDIN_FILENO) == 0) {
        io.err << "Not sent: no terminal to ask; give --yes to send without asking\n";
        return false;
    }
    io.out << prompt << " (y/n) " << std::flush;
    std::string answer;
    // End of input counts as a no.
    if (!std::getline(std::cin, answer)) return false;
    // Only these four answers agree; an empty line or anything else means no.
    const bool yes = answer == "y" || answer == "Y" || answer == "yes" || answer == "Yes";
    if (!yes) io.err << "Not sent\n";
    return yes;
}

// Goes through plan, password, check with the server, question, sending and saving, in that order.
// Each return before the sending succeeds leaves the game file as it was.
int Send(const XfccArguments& arguments, CommandIo& io) {
    ToolSession tool(io.err);
    ReadAccounts(tool);
    if (!LoadGameFile(tool, arguments.target, io)) return kExitRefused;
    Session& game = tool.session;
    const xfcc::PlanOutcome planned =
        xfcc::PlanSend(game.game, game.settings.serverAccounts, arguments.choice);
    // Without a plan, refusal holds the reason, for instance when the chosen options do not fit
    // the game.
    if (!planned.plan) {
        io.err << Utf8FromWindows1252(planned.refusal) << "\n";
        return kExitRefused;
    }
    const xfcc::SendPlan& plan = *planned.plan;
    const std::optional<std::string> password = PasswordFor(plan.account, io);
    if (!password) return kExitRefused;
    // An empty string means success here and in SendPlannedMove below; any other text is the
    // reason for stopping. The check comes before the question, so the user is not asked about
    // something that already failed.
    if (std::string why = xfcc::ConfirmWithServer(game.game, plan, *password, arguments.transport);
        !why.empty()) {
        io.err << Utf8FromWindows1252(why) << "\n";
        return kExitRefused;
    }
    io.out << Utf8FromWindows1252(plan.question) << "\n";
    if (!UserAgrees(arguments, io, "Send it?")) return kExitRefused;
    // Only some plans carry a second question. Both must be agreed to before anything is sent, and
    // --yes answers both.
    if (!plan.secondQuestion.empty()) {
        io.out << Utf8FromWindows1252(plan.secondQuestion) << "\n";
        if (!UserAgrees(arguments, io, "Resign?")) return kExitRefused;
    }
    // The point of no return: once this succeeds the server has the move, and what follows only
    // brings the local game into line with it.
    if (std::string why = xfcc::SendPlannedMove(plan, *password, arguments.transport);
        !why.empty()) {
        io.err << Utf8FromWindows1252(why) << "\n";
        return kExitRefused;
    }
    // The node may be null, as there are plans without a move, such as accepting a draw; then
    // there is nothing to stamp.
    if (plan.node != nullptr) plan.node->Sent = ReceivedStamp(tool);
    const xfcc::SentOutcome outcome = xfcc::AcceptedOutcome(plan, game.header.IPlayed);
    xfcc::KeepAccepted(game.game, plan, outcome);
    game.app.modified = true;
    // Said before the file is written, so that the user learns of the acceptance even when saving
    // fails.
    io.out << Utf8FromWindows1252(outcome.said) << "\n";
    // A failed save does not return kExitRefused, since that would suggest nothing had happened,
    // while the server has already accepted.
    if (!WriteGame(game, arguments.target)) {
        io.err << "The server accepted, but the game could not be saved in " << arguments.target
               << "\n";
        return kExitUsage;
    }
    // Reached only after the game is saved, so the record does not note a sending that the game
    // file lacks.
    xfcc::NoteSentInRecord(arguments.target, plan);
    return kExitOk;
}

// Minutes for sorting: none last.
long SortMinutes(const std::optional<long>& minutes) {
    return minutes ? *minutes : std::numeric_limits<long>::max();
}

int Status(const XfccArguments& arguments, CommandIo& io) {
    if (arguments.fetchFirst) {
        const int fetched = Fetch(arguments, io, false);
        // Only a complete failure ends the command. When some games could not be fetched, the list
        // is still printed from the records there are.
        if (fetched == kExitRefused) return fetched;
    }
    ToolSession tool(io.err);
    ReadAccounts(tool);
    const std::string server = Windows1252FromUtf8(arguments.target);
    // The account is looked up only to refuse an unknown server name; no password is needed, as
    // this part works from files.
    if (FindAccount(tool.session.settings, server, io) == nullptr) return kExitRefused;
    // Taken once, so that the sorting and the printed times use the same day even if midnight
    // passes in between.
    const Date today = LocalToday();
    const std::filesystem::path folder =
        xfcc::ServerFolder(std::filesystem::current_path(), server);
    struct Row {
        ServerGameRecord record;
        std::filesystem::path file;
    };
    std::vector<Row> rows;
    // Game files without a readable server record are left out of the list.
    for (const std::filesystem::path& file : FilesWithExtension(folder, ".qor"))
        if (std::optional<ServerGameRecord> record = ReadServerRecord(file))
            rows.push_back({std::move(*record), file});
    // Least time first, with the file path deciding between equal times so that the order is the
    // same on every run. Games with no known time count as the largest possible value: 300, none
    // and 120 minutes come out as 120, 300, none.
    std::stable_sort(rows.begin(), rows.end(), [&today](const Row& a, const Row& b) {
        const long left = SortMinutes(MyMinutesNow(a.record, today));
        const long right = SortMinutes(MyMinutesNow(b.record, today));
        if (left != right) return left < right;
        return a.file < b.file;
    });
    for (const Row& row : rows) {
        const ServerGameRecord& r = row.record;
        std::string offers;
        if (r.drawOffered) offers = "draw offered to me";
        // Comes second on purpose of order: when both flags are set, my own offer is the one
        // shown.
        if (r.myDrawOffer) offers = "my draw offer";
        const std::optional<long> mine = MyMinutesNow(r, today);
        io.out << RowField(Utf8FromWindows1252(r.gameId)) << '\t'
               << RowField(Utf8FromWindows1252(r.opponent)) << '\t'
               << (ServerGameFinished(r) ? "finished " + r.result
                   : r.myTurn            ? std::string("my move")
                                         : std::string("opponent's move"))
               << '\t' << ClockText(mine) << (TimeRunsShort(r, today) ? " (short)" : "") << '\t'
               << ClockText(r.opponentMinutes) << '\t' << Utf8FromWindows1252(r.timeControl) << '\t'
               << Utf8FromWindows1252(r.lastMove) << '\t' << offers << '\t'
               << RowField(row.file.filename().string()) << "\n";
    }
    return kExitOk;
}

int RunXfcc(const Arguments& args, CommandIo& io) {
    const XfccArguments arguments = ReadArguments(args);
    if (!arguments.problem.empty()) return UsageError("xfcc", arguments.problem, io);
    if (arguments.subcommand == "status") return Status(arguments, io);
    return arguments.subcommand == "fetch" ? Fetch(arguments, io) : Send(arguments, io);
}

// The help lists the fields of the fetch and status rows in the order in which Fetch and Status
// print them, so a column added or moved there has to be changed here too.
const CommandRegistration kXfcc{{
    .name = "xfcc",
    .synopsis = "xfcc (fetch SERVER | send FILE.qor [SEND OPTIONS] | status SERVER [--fetch]) "
                "[OPTIONS]",
    .summary = "Fetches my games from a correspondence server, sends my move, or lists them.",
    .details =
        "The server accounts are those of RIDUZURE.INI in the current folder (set them with\n"
        "Tools > Server accounts in the window); the password is the one kept for the\n"
        "account, or QOR_XFCC_PASSWORD when that is set.\n"
        "\n"
        "fetch SERVER: asks the server for my games and brings each into its game file in the\n"
        "folder SERVER below the current folder, found by My Reference xfcc:SERVER:ID or made\n"
        "anew (two fetches at once take turns; a reply that lists one game twice is refused).\n"
        "Moves the server has and the file lacks are added to the game line, each new\n"
        "opponent move stamped as received today; the opponent's message is added to the\n"
        "comment of their last move as \"Message: ...\"; a result the server gives is entered.\n"
        "A file whose game line disagrees with the server's is named on stderr and left\n"
        "alone. What the server says besides (clocks, time control, ratings, whether engines,\n"
        "books and databases are allowed, offers, the game's link) is kept in GAME.xfcc beside\n"
        "the game file. One row per game: id, file, players, whose move, my time left, what\n"
        "was done, the opponent's time left, time control, the opponent's rating, message.\n"
        "\n"
        "send FILE.qor: sends the last game move when it is mine, not yet sent, and the server\n"
        "waits for it after the same moves. Prints what will be sent and asks on the terminal\n"
        "(without a terminal it refuses unless --yes is given). When the server accepts, the\n"
        "move's sent date is stamped and the file saved; otherwise nothing changes.\n"
        "SEND OPTIONS: --message TEXT goes to the opponent and is kept as the comment of my\n"
        "move; --offer-draw offers a draw with the move; --accept-draw accepts the opponent's\n"
        "offer (only when the server shows one; no move is sent); --claim-draw claims a draw\n"
        "by the same position for the third time or 50 moves without a pawn move or capture,\n"
        "checked here first (with my move when one waits, else without); --resign resigns\n"
        "the game without a move, asked twice. A resignation or an accepted draw enters the\n"
        "result. --yes answers the questions.\n"
        "\n"
        "status SERVER: one row per game of SERVER as the last fetch left it, without asking\n"
        "the server (--fetch fetches first): id, opponent, whose move, my time left (\"(short)\"\n"
        "when less than 5 days), the opponent's, time control, last move, offers pending\n"
        "(\"draw offered to me\", \"my draw offer\"), file; least time left first.\n"
        "\n"
        "OPTIONS: --timeout SECONDS limits each exchange with the server (60 by default);\n"
        "--cafile FILE trusts the certificates in FILE besides the system's.\n"
        "Exit status: 0 all went well; 1 some games could not be brought in; 2 nothing could\n"
        "be done (no account, no password, the server failed, the move was refused).\n",
    .run = RunXfcc,
}};

}  // namespace

}  // namespace qor::cli
