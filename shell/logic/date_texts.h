// Today's date, and days before it, as the texts the date buttons fill in.
#pragma once

#include <string>

#include "platform/platform.h"

namespace qor {

// The date `daysAgo` days before `today` (negative: after it).
Date DaysBefore(const Date& today, int daysAgo);

// "1999.03.07": four-digit year, two-digit month and day.
std::string PgnDateText(Platform& platform, int daysAgo);
// "7 Mar 99": day without leading zero, month text, two-digit year; June and July are
// "Jne" and "Jly".
std::string ShortDateText(Platform& platform, int daysAgo);

// The system's short date form used for a new game's start date: "07/03/1999"
// (day/month/four-digit year, leading zeros), the form of the program's home market.
std::string SystemShortDate(const Date& date);

}  // namespace qor
