/*
 * Numbers calendar days and uses the differences to build a table of how long ago each game file
 * changed. BuildAgesTable makes one row per file, leaving the age empty when no date is known, and
 * hands the rows to SortAges, which also records the order in the table.
 */
#include "reports/game_ages.h"

#include <algorithm>

#include "storage/natural_order.h"
#include "storage/scan_game_files.h"

namespace qor {

namespace fs = std::filesystem;

namespace {

// Days since 1 January 1970 of a Gregorian date (the civil-from-days inverse).
long DaysFromCivil(long y, long m, long d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at its end.
    y -= m <= 2 ? 1 : 0;
    // Division truncates toward zero, so negative years are shifted first to round down.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yearOfEra = y - era * 400;
    const long dayOfYear = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 400 Gregorian years have 146097 days; the last number moves day 0 to 1 January 1970. For 1
    // January 1980 the result is 3652.
    return era * 146097 + dayOfEra - 719468;
}

bool IsLeap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

std::string RightAligned(std::string text, std::size_t width) {
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    return text;
}

}  // namespace

std::optional<long> DayNumber(int year, int month, int day) {
    // The month is tested first because DaysInMonth uses it as an array index.
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
    return DaysFromCivil(year, month, day) - DaysFromCivil(1980, 1, 1);
}

std::string AgesCaption(const fs::path& folder) {
    return "Ages of " + folder.string();
}

std::string AgesCount(const AgesTable& table) {
    return std::to_string(table.rows.size()) + " file" + (table.rows.size() == 1 ? "" : "s");
}

AgesTable BuildAgesTable(const fs::path& folder, Date today, Platform& platform) {
    AgesTable table;
    table.folder = folder;
    const std::optional<long> todayNumber = DayNumber(today.year, today.month, today.day);
    for (const fs::path& file : FilesWithExtension(folder, ".qor")) {
        AgeRow row;
        row.file = file;
        const std::string name = file.filename().string();
        // Drops the four characters of ".qor".
        row.name = name.substr(0, name.size() - 4);
        if (const std::optional<DateTime> time = platform.FileModificationTime(file))
            row.changed = time->date;
        std::optional<long> fileNumber;
        if (row.changed)
            fileNumber = DayNumber(row.changed->year, row.changed->month, row.changed->day);
        if (todayNumber && fileNumber) row.age = *todayNumber - *fileNumber;
        // An age of 12 becomes "   12"; a longer text than five characters is kept whole.
        row.days = RightAligned(row.age ? std::to_string(*row.age) : std::string("?"), 5);
        table.rows.push_back(std::move(row));
    }
    table.order = AgesOrder::ByName;
    // The sort is stable, so files of equal age stay in the order they were listed.
    SortAges(table, AgesOrder::ByDays);
    return table;
}

void SortAges(AgesTable& table, AgesOrder order) {
    if (order == AgesOrder::ByName) {
        std::stable_sort(
            table.rows.begin(), table.rows.end(),
            [](const AgeRow& a, const AgeRow& b) { return NaturalLess(a.name, b.name); });
    } else {
        std::stable_sort(table.rows.begin(), table.rows.end(),
                         [](const AgeRow& a, const AgeRow& b) {
                             // Two unknown ages must compare equal, so `a` goes first here only if
                             // its own age is known.
                             if (!b.age) return a.age.has_value();
                             return a.age && *a.age > *b.age;
                         });
    }
    table.order = order;
}

}  // namespace qor
