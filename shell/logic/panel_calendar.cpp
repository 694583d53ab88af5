/*
 * Keeps one date and changes its year and month for the spin button, the tabs and the scroll bar.
 * These changes go through MoveTo, which refuses years out of range and shortens the day, so a
 * date that starts valid stays valid.
 */
#include "shell/logic/panel_calendar.h"

#include <algorithm>
#include <cstdio>

namespace qor {

namespace {

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// A refused year leaves the whole date alone, so a month later than December 2099 does nothing. A
// shortened day is not remembered: in a common year 31 January becomes 28 February and then 28
// March.
void MoveTo(CalendarModel& calendar, int year, int month) {
    if (year < kCalendarFirstYear || year > kCalendarLastYear) return;
    calendar.date.year = year;
    calendar.date.month = month;
    calendar.date.day = std::min(calendar.date.day, DaysInMonth(year, month));
}

}  // namespace

CalendarModel StartCalendar(const Date& today) {
    CalendarModel calendar;
    calendar.date = today;
    return calendar;
}

void FlipCalendar(CalendarModel& calendar) {
    calendar.visible = !calendar.visible;
}

void CalendarMonthLater(CalendarModel& calendar) {
    const Date& d = calendar.date;
    if (d.month == 12) {
        MoveTo(calendar, d.year + 1, 1);
    } else {
        MoveTo(calendar, d.year, d.month + 1);
    }
}

void CalendarMonthEarlier(CalendarModel& calendar) {
    const Date& d = calendar.date;
    if (d.month == 1) {
        MoveTo(calendar, d.year - 1, 12);
    } else {
        MoveTo(calendar, d.year, d.month - 1);
    }
}

void CalendarTabClick(CalendarModel& calendar, int tabIndex) {
    if (tabIndex < 0 || tabIndex > 11) return;
    MoveTo(calendar, calendar.date.year, tabIndex + 1);
}

void CalendarYearScroll(CalendarModel& calendar, int year) {
    // Clamped first because MoveTo ignores a year out of range: 1800 becomes 1850.
    MoveTo(calendar, std::clamp(year, kCalendarFirstYear, kCalendarLastYear), calendar.date.month);
}

std::string CurrentDateText(const CalendarModel& calendar) {
    char year[16];
    std::snprintf(year, sizeof year, "%4d", calendar.date.year);
    const int month = std::clamp(calendar.date.month, 1, 12);
    return std::string(kMonthTabs[static_cast<std::size_t>(month - 1)]) + " " + year;
}

}  // namespace qor
