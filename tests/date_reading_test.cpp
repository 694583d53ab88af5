#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/date_reading.h"

namespace qor {
namespace {

std::string Shown(const std::optional<Date>& date) {
    return date ? PgnDayText(*date) : std::string("none");
}

TEST(DateReading, ReadsEveryFormTheProgramWritesOrOffers) {
    struct Row {
        const char* text;
        const char* earlier;  // "" for none
        const char* day;      // "none" when it does not read as a whole day
    };
    const Row rows[] = {
        // The start date of a new game, day first.
        {"02/01/2027", "", "2027.01.02"},
        {"2/1/2027", "", "2027.01.02"},
        {"31/12/99", "", "1999.12.31"},
        // The PGN buttons, and the other separators of year-first dates.
        {"2027.01.02", "", "2027.01.02"},
        {"2027-01-02", "", "2027.01.02"},
        {"2027/01/02", "", "2027.01.02"},
        {"  2027.01.02 ", "", "2027.01.02"},
        // The "ddmmm" buttons and the stamp; the program's own June and July.
        {"7 Mar 99", "", "1999.03.07"},
        {"7 Mar 69", "", "2069.03.07"},
        {"7 Mar 70", "", "1970.03.07"},
        {"3 Jly 2024", "", "2024.07.03"},
        {"7 Jne 26", "", "2026.06.07"},
        {"7 jun 26", "", "2026.06.07"},
        {"7 March 2026", "", "2026.03.07"},
        // As players type them.
        {"7Mar2026", "", "2026.03.07"},
        {"7 Sept 26", "", "2026.09.07"},
        {"7.3.26", "", "2026.03.07"},
        {"2026-3-7", "", "2026.03.07"},
        {"7/3", "2026.03.01", "2026.03.07"},
        // Without a year: the one that puts the day nearest the earlier date.
        {"14 Mar", "2026.01.02", "2026.03.14"},
        {"4 Jan", "2026.12.20", "2027.01.04"},
        {"20 Dec", "2026.12.20", "2026.12.20"},
        {"6 Mar", "1999.03.07", "1999.03.06"},
        {"28 Dec", "2027.01.04", "2026.12.28"},
        {"14 Mar", "", "none"},
        {"29 Feb", "2024.01.01", "2024.02.29"},
        {"29 Feb", "2023.03.01", "2024.02.29"},
        {"29 Feb", "2025.03.14", "none"},
        {"1 Jan", "9999.12.31", "9999.01.01"},  // never a year 10000
        // Not days.
        {"31 Feb 26", "", "none"},
        {"2026.02.29", "", "none"},
        {"30/02/2026", "", "none"},
        {"2026.13.01", "", "none"},
        {"0000.01.01", "", "none"},
        {"2026.??.??", "", "none"},
        {"yesterday", "2026.01.01", "none"},
        {"14 Foo 26", "", "none"},
        {"14 Mar 202", "", "none"},
        {"", "2026.01.01", "none"},
        {"1.e4", "", "none"},
        {"3/13/2026", "", "none"},
        {"1 2 3 4", "", "none"},
        {"12 Mxr 26", "", "none"},
        {"7 Ma 26", "", "none"},
        {"7 Mar 26 x", "", "none"},
    };
    for (const Row& row : rows) {
        const std::optional<Date> earlier =
            *row.earlier ? ReadDay(row.earlier) : std::optional<Date>();
        EXPECT_EQ(Shown(ReadDay(row.text, earlier)), row.day)
            << row.text << " after " << row.earlier;
    }
}

TEST(DateReading, PgnDateTagMarksTheUnknownParts) {
    const std::vector<std::pair<const char*, const char*>> rows = {
        {"02/01/2027", "2027.01.02"},
        {"4 Jan", "????.01.04"},
        {"4 Jan 27", "2027.01.04"},
        {"2027.??.??", "2027.??.??"},
        {"????.??.??", "????.??.??"},
        {"2027.01.02", "2027.01.02"},
        {"", "?"},
        {"spring 2027", "????.??.??"},
        {"31/02/2027", "????.??.??"},
    };
    for (const auto& [start, tag] : rows)
        EXPECT_EQ(PgnDateTag(start), tag) << start;
}

TEST(DateReading, DaysFromCountAcrossYearsAndLeapDays) {
    EXPECT_EQ(DaysFrom({2026, 12, 20}, {2027, 1, 4}), 15);
    EXPECT_EQ(DaysFrom({2024, 2, 28}, {2024, 3, 1}), 2);
    EXPECT_EQ(DaysFrom({2027, 1, 4}, {2026, 12, 20}), -15);
}

// A line of moves held by hand: each node's parent is the one before, the first one's the
// root.
struct Line {
    explicit Line(std::size_t moves) : nodes(moves + 1) {
        for (std::size_t i = 1; i < nodes.size(); ++i)
            nodes[i].Parent = &nodes[i - 1];
    }
    MoveNode& operator[](std::size_t ply) { return nodes[ply]; }
    std::vector<MoveNode> nodes;  // [0] is the root
};

TEST(DateReading, YearsComeFromTheNearestDatedMoveBefore) {
    Line line(4);
    line[1].Sent = "20/12/2026";
    line[2].Received = "28 Dec";
    line[2].Sent = "2 Jan";
    line[3].Received = "5 Jan";
    line[4].Sent = "9 Jan";
    const MoveDates second = DatesOfMove(line[2], "");
    EXPECT_EQ(Shown(second.received), "2026.12.28");
    EXPECT_EQ(Shown(second.sent), "2027.01.02");
    EXPECT_EQ(Shown(DatesOfMove(line[4], "").sent), "2027.01.09");
    // Without any dated move before it, the start date gives the year; without that, none.
    Line bare(1);
    bare[1].Sent = "3 Mar";
    EXPECT_EQ(Shown(DatesOfMove(bare[1], "01/02/2025").sent), "2025.03.03");
    EXPECT_EQ(Shown(DatesOfMove(bare[1], "").sent), "none");
}

TEST(DateReading, CountedDaysRunFromTheAnsweredMovesArrivalToTheReplysDeparture) {
    Line line(3);
    line[1].Sent = "20/12/2026";
    // The opponent's move stamped on arrival, the reply stamped when sent.
    line[2].Received = "28 Dec";
    line[3].Sent = "4 Jan";
    EXPECT_EQ(CountedDays(line[3], ""), 7);
    // The opponent's move, received only, counts from the Sent date of the move it answers.
    EXPECT_EQ(CountedDays(line[2], ""), 8);
    // Noted on the reply itself, its own Received counts.
    line[3].Received = "30 Dec";
    EXPECT_EQ(CountedDays(line[3], ""), 5);
    // What a dialog has typed counts instead of what is stored.
    EXPECT_EQ(CountedDays(line[3], "1 Jan", "4 Jan", ""), 3);
    // A half that does not read, or a Sent date before the Received one, counts nothing.
    EXPECT_EQ(CountedDays(line[3], "1 Jan", "soon", ""), std::nullopt);
    EXPECT_EQ(CountedDays(line[3], "2027.01.05", "2027.01.04", ""), std::nullopt);
    // Nothing dated before: the Received date takes its year from the Sent date beside it.
    Line alone(1);
    EXPECT_EQ(CountedDays(alone[1], "30 Dec", "2027.01.02", ""), 3);
    EXPECT_EQ(CountedDays(alone[1], "2 Jan", "2027.01.02", ""), 0);
    // The first move answers nothing that was received.
    line[0].Received = "1/12/2026";
    EXPECT_EQ(CountedDays(line[1], "", "20/12/2026", ""), std::nullopt);
    EXPECT_EQ(CountedDays(line[1], "21/12/2026", "", ""), std::nullopt);
}

TEST(DateReading, DaysFollowTheDatesUnlessTypedOtherwise) {
    Line line(2);
    line[1].Received = "1 Mar 26";
    line[1].Sent = "5 Mar 26";
    EXPECT_TRUE(DaysFollowDates(line[1], ""));  // not recorded
    line[1].DaysTaken = 4;
    EXPECT_TRUE(DaysFollowDates(line[1], ""));  // the count itself
    line[1].DaysTaken = 2;
    EXPECT_FALSE(DaysFollowDates(line[1], ""));
    line[2].DaysTaken = 0;  // typed, and no dates to count from
    EXPECT_FALSE(DaysFollowDates(line[2], ""));
}

}  // namespace
}  // namespace qor
