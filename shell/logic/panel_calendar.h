// The calendar panel CalendarGroup (Info > Calendar): a month calendar with a year scroll
// bar, month tabs and a spin button. It only shows dates; nothing in the game changes.
//
// The window keeps one CalendarModel and after each call sets ScrollBar1 to `year`, TabSet1
// to TabIndex, Calendar1 to the month of `date` (weeks starting on Sunday), the yellow edit
// CurrentDate to CurrentDateText and the Calendar2 check mark to `visible`.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace qor {

inline constexpr int kCalendarHelpTopic = 15;
inline constexpr int kCalendarFirstYear = 1850;  // the range of ScrollBar1
inline constexpr int kCalendarLastYear = 2099;
inline constexpr std::string_view kYearLabel = "Year: ";
inline constexpr std::string_view kYearHint = "Select year";
inline constexpr std::string_view kMonthHint = "Select month";
inline constexpr std::string_view kCalendarCancelHint = "Remove the calendar";
inline constexpr std::string_view kSpinHint = "Click to move up or down a month";
inline constexpr std::array<std::string_view, 12> kMonthTabs = {
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

struct CalendarModel {
    bool visible = false;
    Date date;  // the calendar's date; today at start-up
};

// At start-up: the calendar on today, hidden.
CalendarModel StartCalendar(const Date& today);

// Calendar2, a double click on CalendarGroup, Button2: shown or hidden.
void FlipCalendar(CalendarModel& calendar);

// SpinButton1: the down arrow one month later (December to January of the next year), the
// up arrow one month earlier. The day is kept where the month has it, else its last day.
// The scroll bar's range bounds the years: a step past it does nothing.
void CalendarMonthLater(CalendarModel& calendar);
void CalendarMonthEarlier(CalendarModel& calendar);

// A click on the month tab with this index (0 for "Jan").
void CalendarTabClick(CalendarModel& calendar, int tabIndex);
// The scroll bar moved to this year (kept within its range).
void CalendarYearScroll(CalendarModel& calendar, int year);

inline int TabIndex(const CalendarModel& calendar) {
    return calendar.date.month - 1;
}

// "Mar 1999": the month's three letters, a blank and the year in four characters.
std::string CurrentDateText(const CalendarModel& calendar);

}  // namespace qor
