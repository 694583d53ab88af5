// The one reader of the dates a game carries (start date, Received and Sent of each move):
// every form the program writes or offers, "07/03/1999" (the start date of a new game),
// "7 Mar" (the stamp), "7 Mar 99" (the "ddmmm" buttons), "1999.03.07" (the "PGN" buttons),
// and the years a form without one takes from the dates before it. The PGN Date tag, the
// "%ccsnt" commands and the days counted from dates all read through it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/session.h"

namespace qor {

// What a date text gives; a part it leaves out or marks unknown ("????.??.??") is 0.
struct DateParts {
    int year = 0;
    int month = 0;
    int day = 0;
    bool operator==(const DateParts&) const = default;
};

// Reads the forms a date is written in: day first, "7 Mar", "7 Mar 26", "7 Mar 2026",
// "7Mar2026", "7 March" (month names in English, any case, three letters or more, and the
// program's "Jne" and "Jly"), "07/03/2026", "7.3.26", "7/3"; and year first, "2026.03.07" (also
// with "-" or "/"; "??" or "????" for a part not known, as PGN writes it). Two-digit years up
// to 69 are 20yy, later ones 19yy. Blanks around the text are passed over. nullopt for any
// other text, and for parts that name no real day (31 Apr, month 13, 29 Feb of a common year).
std::optional<DateParts> ReadDateParts(std::string_view text);

// The text as a whole day. A date without its year takes the year that puts it nearest to
// `earlier` (the nearest date before it): "4 Jan" after 20 Dec 2026 is 2027.01.04. nullopt
// when it does not read, lacks its month or day, or lacks its year with no earlier date.
std::optional<Date> ReadDay(std::string_view text, const std::optional<Date>& earlier = {});

// "1999.03.07".
std::string PgnDayText(const Date& date);

// The PGN Date tag of a start date: "1999.03.07", "????.03.07" when the year is not given,
// "????.??.??" for a text that is no date; "?" for an empty one.
std::string PgnDateTag(std::string_view startDate);

// Days from `from` to `to` (negative when `to` comes first).
long DaysFrom(const Date& from, const Date& to);

// Follows the dates along one line of a game, Received before Sent in each move, so that a
// date without its year gets the year of the dates before it (the start date first).
class LineDates {
  public:
    explicit LineDates(std::string_view startDate) : last_(ReadDay(startDate)) {}
    // The node's Received and Sent as days; each date read becomes the one the next take
    // their year from.
    std::optional<Date> Received(const MoveNode& node) { return Next(node.Received.View()); }
    std::optional<Date> Sent(const MoveNode& node) { return Next(node.Sent.View()); }
    // Any date text met next along the line.
    std::optional<Date> Next(std::string_view text);

  private:
    std::optional<Date> last_;
};

// The Received and Sent dates of a move, the missing years taken from the moves on its path
// from the root and from the start date.
struct MoveDates {
    std::optional<Date> received;
    std::optional<Date> sent;
};
MoveDates DatesOfMove(const MoveNode& node, std::string_view startDate);

// The days a move took, counted from the dates. A move that was sent counts from the
// Received date of the move it answers to its own Sent date; that Received date is the
// node's own (where the player notes on his move when the opponent's came in) or, when that
// is empty, its parent's (where a fetch stamps the opponent's move on arrival); without its
// year and with nothing dated before it, the node's own takes the year of its Sent date. A
// move that
// was only received (the opponent's, stamped on arrival) counts from the Sent date of the move
// it answers to its own Received date. nullopt unless both dates read and the count lies in
// 0..32767. `received` and `sent` stand for the node's own texts, so that a dialog can count
// from what is typed before it is stored.
std::optional<int> CountedDays(const MoveNode& node, std::string_view received,
                               std::string_view sent, std::string_view startDate);
inline std::optional<int> CountedDays(const MoveNode& node, std::string_view startDate) {
    return CountedDays(node, node.Received.View(), node.Sent.View(), startDate);
}

// Whether the node's days are free to follow its dates: not recorded, or the very count its
// dates give. A number the user typed that differs from the count is his and stays.
bool DaysFollowDates(const MoveNode& node, std::string_view startDate);

}  // namespace qor
