// qor summary DIR: Info > Games summary, the table of game details over a folder of games.
#include <filesystem>
#include <ostream>
#include <sstream>

#include "cli/commands.h"
#include "cli/report_arguments.h"
#include "cli/text_output.h"
#include "reports/games_summary.h"

namespace qor::cli {

namespace {

// The position of a name is its index into SummaryOptions::fields, so this order must match the
// order used there. "event", the third name, switches fields[2].
constexpr std::string_view kFieldNames[kSummaryFields] = {"white", "black", "event",   "start",
                                                          "end",   "ref",   "comment", "result"};

// Returns the problem, or nullopt when the list was understood. The defaults are cleared first, so
// the list replaces them rather than adding to them: "ref,white" leaves just those two on. Neither
// order nor repetition matters, since a name merely sets its switch.
std::optional<std::string> ParseFields(const std::string& list, SummaryOptions& options) {
    options.fields.fill(false);
    std::istringstream words(list);
    // Words are compared exactly, without trimming: "white, black" fails on " black", and
    // "white,,black" fails on the empty word. A comma at the end is accepted, because getline
    // finds no further word after it.
    for (std::string word; std::getline(words, word, ',');) {
        bool known = false;
        for (int k = 0; k < kSummaryFields; ++k) {
            if (word == kFieldNames[k]) {
                options.fields[k] = true;
                known = true;
            }
        }
        if (!known) return "unknown field " + word;
    }
    return std::nullopt;
}

std::optional<std::string> ParseSearchFields(const std::string& list, SummaryOptions& options) {
    // Without this reset the default, players, would stay on, and "--in event" would search the
    // players too.
    options.inPlayers = options.inEvent = options.inFileRef = false;
    std::istringstream words(list);
    for (std::string word; std::getline(words, word, ',');) {
        if (word == "players") {
            options.inPlayers = true;
        } else if (word == "event") {
            options.inEvent = true;
        } else if (word == "ref") {
            options.inFileRef = true;
        } else {
            return "unknown search field " + word;
        }
    }
    return std::nullopt;
}

// Settles the words and options before touching the folder, so a usage mistake is reported even
// when the folder is wrong as well. Options that are not given keep the defaults of
// SummaryOptions, as nothing here sets them.
int RunSummary(const Arguments& args, CommandIo& io) {
    const ReportArguments parsed =
        ParseReportArguments(args, {"--mine", "--sounds-like"}, {"--fields", "--find", "--in"});
    if (parsed.problem) return UsageError("summary", *parsed.problem, io);
    if (parsed.words.size() != 1) return UsageError("summary", "give one folder", io);
    SummaryOptions options;
    options.mineOnly = parsed.Has("--mine");
    if (auto fields = parsed.Value("--fields")) {
        if (auto problem = ParseFields(*fields, options))
            return UsageError("summary", *problem, io);
    }
    if (auto text = parsed.Value("--find")) {
        options.findSubstring = true;
        options.text = Windows1252FromUtf8(*text);
        options.soundsLike = parsed.Has("--sounds-like");
        // --in is read inside the --find branch because the places to search mean nothing without
        // a text to find.
        if (auto in = parsed.Value("--in")) {
            if (auto problem = ParseSearchFields(*in, options))
                return UsageError("summary", *problem, io);
        }
    } else if (parsed.Value("--in") || parsed.Has("--sounds-like")) {
        return UsageError("summary", "--in and --sounds-like go with --find", io);
    }
    std::error_code error;
    const std::filesystem::path folder(parsed.words[0]);
    if (!std::filesystem::is_directory(folder, error)) {
        io.err << "qor summary: " << parsed.words[0] << " is not a folder\n";
        return kExitRefused;
    }
    const SummaryOutcome outcome = GamesSummary(folder, options);
    if (outcome.refusal) {
        io.err << *outcome.refusal << "\n";
        return kExitRefused;
    }
    // The lines are printed before the check for an unreadable file, so the part of the table
    // gathered up to that file still reaches stdout.
    for (const std::string& line : outcome.lines)
        io.out << RowOfFields(Utf8FromWindows1252(line)) << "\n";
    if (outcome.unreadable) {
        io.err << "qor summary: " << outcome.unreadable->string()
               << " could not be read; the summary stops there\n";
        // kExitUsage is returned for its value 1; the arguments themselves were fine.
        return kExitUsage;
    }
    return kExitOk;
}

// The default lists quoted in the help text come from SummaryOptions, and the field names from
// kFieldNames and ParseSearchFields; a change there must be repeated here.
const CommandRegistration kSummary{{
    .name = "summary",
    .synopsis = "summary DIR [--fields LIST] [--mine] [--find TEXT [--in players,event,ref] "
                "[--sounds-like]]",
    .summary = "Tabulates the game details of a folder of games.",
    .details =
        "Prints the table Info > Games summary puts on the clipboard, from the header line of\n"
        "every game file in DIR and its subfolders: a title line, then for each folder an\n"
        "empty line, the folder, and one line per game with the chosen fields, each followed\n"
        "by a tab. LIST names the fields, separated by commas, from white, black, event,\n"
        "start, end, ref, comment and result (default: white,black,event,ref,result).\n"
        "--mine keeps only games that say which side I played. --find keeps only games whose\n"
        "fields named by --in (default: players) contain TEXT, case ignored; with\n"
        "--sounds-like, games where they sound like it. A file that cannot be read stops the\n"
        "table there (exit status 1).\n",
    .run = RunSummary,
}};

}  // namespace

}  // namespace qor::cli
