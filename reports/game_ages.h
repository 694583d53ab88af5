// Ages of games: when each game file of one folder was last changed and how many days ago,
// oldest first, so a correspondence player sees which games have waited longest.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace qor {

// Days counted from 1 January 1980 as day 0, on the Gregorian calendar, so that dates before
// 1980 give negative numbers and 2100 is no leap year; nullopt for a date that does not exist.
std::optional<long> DayNumber(int year, int month, int day);

struct AgeRow {
    std::filesystem::path file;
    std::string name;  // the file name without its extension
    std::optional<Date> changed;
    std::optional<long> age;  // days since the change; none when the date is unknown
    std::string days;         // the age right-aligned in five characters, or "?"
};

enum class AgesOrder { ByDays, ByName };

struct AgesTable {
    std::filesystem::path folder;
    std::vector<AgeRow> rows;
    AgesOrder order = AgesOrder::ByDays;
};

// "Ages of " + folder.
std::string AgesCaption(const std::filesystem::path& folder);
// "3 files", "1 file", "0 files".
std::string AgesCount(const AgesTable& table);

// The game files of the folder (not its subfolders) with their ages on `today`, oldest
// first. The platform gives the files' change times.
AgesTable BuildAgesTable(const std::filesystem::path& folder, Date today, Platform& platform);

// Orders the rows as the two "Sort" buttons do: by name ascending, or by days descending
// (unknown ages last); rows that compare equal keep their order.
void SortAges(AgesTable& table, AgesOrder order);

}  // namespace qor
