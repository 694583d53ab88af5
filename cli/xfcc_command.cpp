#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <ostream>

#include "cli/commands.h"
#include "cli/game_arguments.h"
#include "cli/game_file_loading.h"
#include "cli/report_arguments.h"
#include "cli/text_output.h"
#include "shell/logic/date_texts.h"
#include "shell/logic/settings_file.h"
#include "storage/game_file.h"
#include "xfcc/fetch_games.h"
#include "xfcc/password_store.h"
#include "xfcc/send_move.h"

namespace qor::cli {

namespace {

constexpr const char* kPasswordVariable = "QOR_XFCC_PASSWORD";

struct XfccArguments {
    std::string subcommand;
    std::string target;  // SERVER or FILE
    bool yes = false;
    xfcc::TransportOptions transport;
    std::string problem;
};

XfccArguments ReadArguments(const Arguments& args) {
    XfccArguments parsed;
    std::vector<std::string> words;
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string& word = args[k];
        if (word == "--yes") {
            parsed.yes = true;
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
            if (end == value.c_str() || *end != '\0' || !(seconds > 0) || seconds > 3600) {
                parsed.problem = "--timeout takes seconds, more than 0 and at most 3600";
                return parsed;
            }
            const long ms = static_cast<long>(seconds * 1000);
            parsed.transport.totalTimeoutMs = std::max(ms, 1L);
            parsed.transport.connectTimeoutMs = std::min(parsed.transport.connectTimeoutMs, ms);
        } else if (word.starts_with("--")) {
            parsed.problem = "unknown option " + word;
            return parsed;
        } else {
            words.push_back(word);
        }
    }
    if (words.size() != 2 || (words[0] != "fetch" && words[0] != "send")) {
        parsed.problem = "expected fetch SERVER or send FILE.qor";
        return parsed;
    }
    if (words[0] == "fetch" && parsed.yes) {
        parsed.problem = "--yes belongs to send";
        return parsed;
    }
    parsed.subcommand = words[0];
    parsed.target = words[1];
    return parsed;
}

// The accounts of the settings file in the current folder, the program's start folder.
void ReadAccounts(ToolSession& tool) {
    tool.session.app.startDirectory = std::filesystem::current_path().string();
    ReadSettingsFile(tool.session);
}

std::optional<std::string> PasswordFor(const xfcc::Account& account, CommandIo& io) {
    if (const char* typed = std::getenv(kPasswordVariable); typed != nullptr && *typed != '\0')
        return std::string(typed);
    if (auto kept = xfcc::PasswordStore().Lookup(account.name, account.user)) return kept;
    io.err << account.name << ": no password is kept for " << account.user
           << "; set it in the window's server accounts or in " << kPasswordVariable << "\n";
    return std::nullopt;
}

const xfcc::Account* FindAccount(const Settings& settings, const std::string& name, CommandIo& io) {
    for (const ServerAccount& account : settings.serverAccounts)
        if (account.name == name) return &account;
    io.err << "There is no server account named " << name << " in " << kSettingsFileName << "\n";
    return nullptr;
}

std::string ReceivedStamp(ToolSession& tool) {
    tool.platform.clock.date = LocalToday();
    return CutTo(ShortDateText(tool.platform, 0), 6);
}

int Fetch(const XfccArguments& arguments, CommandIo& io) {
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
    options.transport = arguments.transport;
    const xfcc::FetchOutcome outcome = xfcc::FetchMyGames(*account, *password, options);
    for (const std::string& message : outcome.messages)
        io.err << Utf8FromWindows1252(message) << "\n";
    if (outcome.failed) return kExitRefused;
    for (const xfcc::FetchRow& row : outcome.rows)
        io.out << RowField(row.gameId) << '\t' << RowField(row.file) << '\t'
               << RowField(row.players) << '\t' << (row.myTurn ? "my move" : "opponent's move")
               << '\t' << RowField(row.timeLeft) << '\t' << RowField(row.state) << "\n";
    return outcome.gamesFailed > 0 ? kExitUsage : kExitOk;
}

bool UserAgrees(const XfccArguments& arguments, CommandIo& io) {
    if (arguments.yes) return true;
    if (&io.out != &std::cout || isatty(STDIN_FILENO) == 0) {
        io.err << "Not sent: no terminal to ask; give --yes to send without asking\n";
        return false;
    }
    io.out << "Send it? (y/n) " << std::flush;
    std::string answer;
    if (!std::getline(std::cin, answer)) return false;
    const bool yes = answer == "y" || answer == "Y" || answer == "yes" || answer == "Yes";
    if (!yes) io.err << "Not sent\n";
    return yes;
}

int Send(const XfccArguments& arguments, CommandIo& io) {
    ToolSession tool(io.err);
    ReadAccounts(tool);
    if (!LoadGameFile(tool, arguments.target, io)) return kExitRefused;
    Session& game = tool.session;
    const xfcc::PlanOutcome planned = xfcc::PlanSend(game, game.settings.serverAccounts);
    if (!planned.plan) {
        io.err << Utf8FromWindows1252(planned.refusal) << "\n";
        return kExitRefused;
    }
    const xfcc::SendPlan& plan = *planned.plan;
    const std::optional<std::string> password = PasswordFor(plan.account, io);
    if (!password) return kExitRefused;
    if (std::string why = xfcc::ConfirmWithServer(game, plan, *password, arguments.transport);
        !why.empty()) {
        io.err << Utf8FromWindows1252(why) << "\n";
        return kExitRefused;
    }
    io.out << Utf8FromWindows1252(plan.question) << "\n";
    if (!UserAgrees(arguments, io)) return kExitRefused;
    if (std::string why = xfcc::SendPlannedMove(plan, *password, arguments.transport);
        !why.empty()) {
        io.err << Utf8FromWindows1252(why) << "\n";
        return kExitRefused;
    }
    plan.node->Sent = ReceivedStamp(tool);
    game.app.modified = true;
    io.out << "Sent\n";
    if (!WriteGame(game, arguments.target)) {
        io.err << "The move was sent, but its sent date could not be saved in " << arguments.target
               << "\n";
        return kExitUsage;
    }
    return kExitOk;
}

int RunXfcc(const Arguments& args, CommandIo& io) {
    const XfccArguments arguments = ReadArguments(args);
    if (!arguments.problem.empty()) return UsageError("xfcc", arguments.problem, io);
    return arguments.subcommand == "fetch" ? Fetch(arguments, io) : Send(arguments, io);
}

const CommandRegistration kXfcc{{
    .name = "xfcc",
    .synopsis = "xfcc (fetch SERVER | send FILE.qor [--yes]) [OPTIONS]",
    .summary = "Fetches my games from a correspondence server, or sends my move to it.",
    .details =
        "The server accounts are those of RIDUZURE.INI in the current folder (set them with\n"
        "Tools > Server accounts in the window); the password is the one kept for the\n"
        "account, or QOR_XFCC_PASSWORD when that is set.\n"
        "\n"
        "fetch SERVER: asks the server for my games and brings each into its game file in the\n"
        "folder SERVER below the current folder, found by My Reference xfcc:SERVER:ID or made\n"
        "anew. Moves the server has and the file lacks are added to the game line, each new\n"
        "opponent move stamped as received today; a file whose game line disagrees with the\n"
        "server's is named on stderr and left alone. One row per game: id, file, players,\n"
        "whose move, my time left, what was done.\n"
        "\n"
        "send FILE.qor: sends the last game move when it is mine, not yet sent, and the server\n"
        "waits for it after the same moves. Prints what will be sent and asks on the terminal\n"
        "(without a terminal it refuses unless --yes is given). When the server accepts the\n"
        "move, its sent date is stamped and the file saved; otherwise nothing changes.\n"
        "\n"
        "OPTIONS: --timeout SECONDS limits each exchange with the server (60 by default);\n"
        "--cafile FILE trusts the certificates in FILE besides the system's.\n"
        "Exit status: 0 all went well; 1 some games could not be brought in; 2 nothing could\n"
        "be done (no account, no password, the server failed, the move was refused).\n",
    .run = RunXfcc,
}};

}  // namespace

}  // namespace qor::cli
