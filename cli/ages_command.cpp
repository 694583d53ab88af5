// qor ages DIR: Info > Ages, the game files of a folder with the days since each was changed.
#include <cstdio>
#include <filesystem>
#include <ostream>

#include "cli/commands.h"
#include "cli/report_arguments.h"
#include "cli/text_output.h"
#include "platform/headless_platform.h"
#include "reports/game_ages.h"

namespace qor::cli {

namespace {

// An absent date becomes a lone "?", so the middle column is not left empty. Month and day are
// padded with zeros, so year 2024, month 3, day 7 prints as 2024-03-07.
std::string DateText(const std::optional<Date>& date) {
    if (!date) return "?";
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date->year, date->month, date->day);
    return text;
}

int RunAges(const Arguments& args, CommandIo& io) {
    const ReportArguments parsed = ParseReportArguments(args, {"--by-name"}, {});
    if (parsed.problem) return UsageError("ages", *parsed.problem, io);
    if (parsed.words.size() != 1) return UsageError("ages", "give one folder", io);
    std::error_code error;
    const std::filesystem::path folder(parsed.words[0]);
    // With an error_code the test returns false instead of throwing, so a missing path is refused
    // in the same words as a plain file.
    if (!std::filesystem::is_directory(folder, error)) {
        io.err << "qor ages: " << parsed.words[0] << " is not a folder\n";
        return kExitRefused;
    }
    HeadlessPlatform platform;
    AgesTable table = BuildAgesTable(folder, LocalToday(), platform);
    // Without --by-name the rows keep the order BuildAgesTable gave them; the sort has to come
    // before the loop that prints.
    if (parsed.Has("--by-name")) SortAges(table, AgesOrder::ByName);
    for (const AgeRow& row : table.rows)
        io.out << RowField(row.name) << '\t' << DateText(row.changed) << '\t' << row.days << "\n";
    // The count is printed even when the table has no rows, so a folder without game files still
    // gives one line.
    io.out << AgesCount(table) << "\n";
    return kExitOk;
}

// The help describes the columns RunAges prints, so the two must change together.
const CommandRegistration kAges{{
    .name = "ages",
    .synopsis = "ages DIR [--by-name]",
    .summary = "Lists the game files of a folder with the days since each was changed.",
    .details =
        "Prints, as Info > Ages shows them, the game files of DIR (not of its subfolders):\n"
        "the name without \".qor\", a tab, the date it was last changed (yyyy-mm-dd), a tab\n"
        "and the days since then, right-aligned in five characters; the oldest first, or by\n"
        "name with --by-name. The last line gives the number of files.\n",
    .run = RunAges,
}};

}  // namespace

}  // namespace qor::cli
