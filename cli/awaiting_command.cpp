// qor awaiting DIR: Info > Awaiting my move, my games in progress and whose move they wait for.
#include <filesystem>
#include <ostream>

#include "cli/commands.h"
#include "cli/report_arguments.h"
#include "cli/text_output.h"
#include "platform/headless_platform.h"
#include "reports/awaiting_moves.h"

namespace qor::cli {

namespace {

// Writes one section in the order the report gives. The section name leads each row, so both
// sections share one layout and can be told apart once they are mixed or filtered.
void PrintRows(std::string_view section, const std::vector<AwaitingRow>& rows, bool clocks,
               Date today, CommandIo& io) {
    for (const AwaitingRow& row : rows) {
        // A row without a number of days shows "?", which keeps the later columns in their places.
        io.out << section << '\t' << (row.days ? std::to_string(*row.days) : std::string("?"))
               << '\t' << IsoDateText(row.since) << '\t'
               << RowField(Utf8FromWindows1252(row.opponent)) << '\t'
               << RowField(Utf8FromWindows1252(row.event)) << '\t'
               << RowField(Utf8FromWindows1252(LastMoveStored(row))) << '\t'
               << RowField(row.file.string());
        // The switch holds for the whole table and not for single rows: each row has seven fields
        // without --clocks and twelve with it, also where the clock fields are empty.
        if (clocks) {
            // The clocks depend on the day, so the caller passes the same date that the report was
            // built with.
            const AwaitingClocks c = ClocksOf(row, today);
            io.out << '\t' << c.mine << '\t' << c.theirs << '\t'
                   << RowField(Utf8FromWindows1252(c.timeControl)) << '\t' << c.rating << '\t'
                   << RowField(Utf8FromWindows1252(c.message));
        }
        io.out << "\n";
    }
}

int RunAwaiting(const Arguments& args, CommandIo& io) {
    const ReportArguments parsed = ParseReportArguments(args, {"--clocks"}, {"--today", "--sort"});
    if (parsed.problem) return UsageError("awaiting", *parsed.problem, io);
    if (parsed.words.size() != 1) return UsageError("awaiting", "give one folder", io);
    HeadlessPlatform platform;
    // The day travels in the platform's clock, because GamesAwaiting is given the platform and no
    // date. It is set first to the real day, which ParseMoveDate also receives, and --today then
    // replaces it.
    platform.clock.date = LocalToday();
    if (const std::optional<std::string> today = parsed.Value("--today")) {
        const std::optional<Date> date = ParseMoveDate(*today, platform.clock.date);
        if (!date) return UsageError("awaiting", "--today wants a date such as 2026-03-07", io);
        platform.clock.date = *date;
    }
    std::error_code error;
    const std::filesystem::path folder(parsed.words[0]);
    // The error_code form gives false instead of throwing, so a path that does not exist is
    // refused like one that is not a folder.
    if (!std::filesystem::is_directory(folder, error)) {
        io.err << "qor awaiting: " << parsed.words[0] << " is not a folder\n";
        return kExitRefused;
    }
    // The same order as --sort time, so leaving the option out and naming that order give the same
    // rows.
    AwaitingOrder order = AwaitingOrder::MyTimeLeft;
    if (const std::optional<std::string> sort = parsed.Value("--sort")) {
        if (*sort == "time") {
            order = AwaitingOrder::MyTimeLeft;
        } else if (*sort == "per-move") {
            order = AwaitingOrder::TimePerMove;
        } else if (*sort == "wait") {
            order = AwaitingOrder::LongestWait;
        } else {
            // An unknown word is a usage error and does not fall back on the default, so a
            // misspelt order cannot pass unnoticed.
            return UsageError("awaiting", "--sort takes time, per-move or wait", io);
        }
    }
    const bool clocks = parsed.Has("--clocks");
    const AwaitingReport report = GamesAwaiting(folder, platform, order);
    // My moves are printed before the opponent's, and each section keeps the order the report
    // sorted it in.
    PrintRows("my-move", report.myMove, clocks, platform.clock.date, io);
    PrintRows("their-move", report.theirMove, clocks, platform.clock.date, io);
    // Unreadable files do not stop the report: they are named after the rows and on stderr, so the
    // standard output holds nothing but rows.
    for (const std::filesystem::path& file : report.unreadable)
        io.err << "qor awaiting: " << file.string() << ": not a game file\n";
    // kExitUsage is used here for its value 1, the status the help promises when a file could not
    // be read; no usage text is printed.
    return report.unreadable.empty() ? kExitOk : kExitUsage;
}

// The help lists the fields in the order PrintRows writes them; a new or moved column has to be
// changed in both places.
const CommandRegistration kAwaiting{{
    .name = "awaiting",
    .synopsis = "awaiting DIR [--today DATE] [--sort time|per-move|wait] [--clocks]",
    .summary = "Lists my games in progress that wait for my move or for the opponent's.",
    .details =
        "Reads every game file in DIR and its subfolders, as Info > Awaiting my move does,\n"
        "and prints one row per game in progress in which I play a side (the result open,\n"
        "\"I played\" White or Black), with tab-separated fields: the section (\"my-move\"\n"
        "when I am to move at the last game move, \"their-move\" when the opponent is), the\n"
        "days waited, the date waited since (yyyy-mm-dd), the opponent, the event, the last\n"
        "game move (short algebraic, English letters; empty before the first move) and the\n"
        "file. I wait since the date in the last move's Received field, they since the date\n"
        "in its Sent field; when the field holds no date, the time the file was last\n"
        "changed counts. Games of a correspondence server come first in each section, least\n"
        "time left on my clock first (as the last fetch left it, less the days since while\n"
        "it was my move); the others follow, longest wait first. --sort per-move orders the\n"
        "server games by my time per move left until the next time control, --sort wait\n"
        "all games by the days waited. --clocks adds the server's fields to each row: my\n"
        "time left (\"3d 4h\", with \" !\" when it runs out within 5 days), the opponent's,\n"
        "the time control, the opponent's rating and the opponent's last message (all empty\n"
        "for other games). --today counts the days to DATE instead of today. A file that\n"
        "cannot be read is named on stderr (exit status 1).\n",
    .run = RunAwaiting,
}};

}  // namespace

}  // namespace qor::cli
