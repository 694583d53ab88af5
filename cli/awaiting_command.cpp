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

void PrintRows(std::string_view section, const std::vector<AwaitingRow>& rows, CommandIo& io) {
    for (const AwaitingRow& row : rows) {
        io.out << section << '\t' << (row.days ? std::to_string(*row.days) : std::string("?"))
               << '\t' << IsoDateText(row.since) << '\t'
               << RowField(Utf8FromWindows1252(row.opponent)) << '\t'
               << RowField(Utf8FromWindows1252(row.event)) << '\t'
               << RowField(Utf8FromWindows1252(LastMoveStored(row))) << '\t'
               << RowField(row.file.string()) << "\n";
    }
}

int RunAwaiting(const Arguments& args, CommandIo& io) {
    const ReportArguments parsed = ParseReportArguments(args, {}, {"--today"});
    if (parsed.problem) return UsageError("awaiting", *parsed.problem, io);
    if (parsed.words.size() != 1) return UsageError("awaiting", "give one folder", io);
    HeadlessPlatform platform;
    platform.clock.date = LocalToday();
    if (const std::optional<std::string> today = parsed.Value("--today")) {
        const std::optional<Date> date = ParseMoveDate(*today, platform.clock.date);
        if (!date) return UsageError("awaiting", "--today wants a date such as 2026-03-07", io);
        platform.clock.date = *date;
    }
    std::error_code error;
    const std::filesystem::path folder(parsed.words[0]);
    if (!std::filesystem::is_directory(folder, error)) {
        io.err << "qor awaiting: " << parsed.words[0] << " is not a folder\n";
        return kExitRefused;
    }
    const AwaitingReport report = GamesAwaiting(folder, platform);
    PrintRows("my-move", report.myMove, io);
    PrintRows("their-move", report.theirMove, io);
    for (const std::filesystem::path& file : report.unreadable)
        io.err << "qor awaiting: " << file.string() << ": not a game file\n";
    return report.unreadable.empty() ? kExitOk : kExitUsage;
}

const CommandRegistration kAwaiting{{
    .name = "awaiting",
    .synopsis = "awaiting DIR [--today DATE]",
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
        "changed counts. Each section comes longest wait first. --today counts the days to\n"
        "DATE instead of today. A file that cannot be read is named on stderr (exit status\n"
        "1).\n",
    .run = RunAwaiting,
}};

}  // namespace

}  // namespace qor::cli
