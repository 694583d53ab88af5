/*
 * Turns a date, or today's date less a number of days, into fixed text forms. Both functions that
 * take daysAgo ask the platform for today and leave the calendar arithmetic to DaysBefore.
 */
#include "shell/logic/date_texts.h"

#include <array>
#include <chrono>
#include <cstdio>

namespace qor {

namespace {

constexpr std::array<const char*, 12> kShortMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jne",
                                                      "Jly", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

Date DaysBefore(const Date& today, int daysAgo) {
    using namespace std::chrono;
    // Subtracting on a count of days lets the calendar handle month ends and leap years: 1 March
    // 2024 less 1 day gives 29 February 2024.
    const sys_days day = sys_days(year_month_day(year(today.year), month(unsigned(today.month)),
                                                 std::chrono::day(unsigned(today.day)))) -
                         days(daysAgo);
    const year_month_day result(day);
    return Date{int(result.year()), int(unsigned(result.month())), int(unsigned(result.day()))};
}

std::string PgnDateText(Platform& platform, int daysAgo) {
    const Date date = DaysBefore(platform.Today(), daysAgo);
    char text[16];
    std::snprintf(text, sizeof text, "%04d.%02d.%02d", date.year, date.month, date.day);
    return text;
}

std::string ShortDateText(Platform& platform, int daysAgo) {
    const Date date = DaysBefore(platform.Today(), daysAgo);
    char text[24];
    // Months count from 1 and the array from 0. The year 2005 gives 5, which %02d pads to "05".
    std::snprintf(text, sizeof text, "%d %s %02d", date.day, kShortMonths[date.month - 1],
                  date.year % 100);
    return text;
}

std::string SystemShortDate(const Date& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", date.day, date.month, date.year);
    return text;
}

}  // namespace qor
