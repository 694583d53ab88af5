#include "game/date_reading.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace qor {

namespace {

constexpr int kLatestYear = 9999;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// Digits only, between `fewest` and `most` of them.
std::optional<int> Number(std::string_view digits, std::size_t fewest, std::size_t most) {
    if (digits.size() < fewest || digits.size() > most) return std::nullopt;
    int value = 0;
    for (char c : digits) {
        if (!IsDigit(c)) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

bool IsLeap(int year) {
    return std::chrono::year{year}.is_leap();
}

int DaysInMonth(int year, int month) {
    static constexpr std::array<int, 12> kDays = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && year != 0 && !IsLeap(year)) return 28;
    return kDays[static_cast<std::size_t>(month - 1)];
}

// Parts within their ranges; a day known with its month must exist in it (in any year when
// the year is unknown).
bool Plausible(const DateParts& parts) {
    if (parts.year < 0 || parts.year > kLatestYear) return false;
    if (parts.month < 0 || parts.month > 12 || parts.day < 0 || parts.day > 31) return false;
    if (parts.month > 0 && parts.day > DaysInMonth(parts.year, parts.month)) return false;
    return true;
}

// A month by its name, any case: the whole English name or its first three letters or more
// ("Mar", "Sept", "March"), and the program's own "Jne" and "Jly"; 0 for none.
int MonthNumber(std::string_view name) {
    static constexpr std::array<std::string_view, 12> kNames = {
        "january", "february", "march",     "april",   "may",      "june",
        "july",    "august",   "september", "october", "november", "december"};
    if (name.size() < 3) return 0;
    std::string lower(name);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    if (lower == "jne") return 6;
    if (lower == "jly") return 7;
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i].starts_with(lower)) return static_cast<int>(i) + 1;
    }
    return 0;
}

// Two-digit years: this century's up to 69, the last one's after it.
int FullYear(int year, std::size_t digits) {
    if (digits != 2) return year;
    return year + (year < 70 ? 2000 : 1900);
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

enum class TokenKind { Digits, Letters, Unknown };  // Unknown: a run of "?"

struct Token {
    TokenKind kind;
    std::string_view text;
};

// Runs of digits, of letters and of "?", parted by blanks, ".", "-", "/" and ","; nullopt when
// anything else stands in the text or there are more than three runs.
std::optional<std::vector<Token>> Tokens(std::string_view text) {
    std::vector<Token> tokens;
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at];
        if (c == ' ' || c == '.' || c == '-' || c == '/' || c == ',') {
            ++at;
            continue;
        }
        if (!IsDigit(c) && !IsLetter(c) && c != '?') return std::nullopt;
        const TokenKind kind = IsDigit(c)    ? TokenKind::Digits
                               : IsLetter(c) ? TokenKind::Letters
                                             : TokenKind::Unknown;
        std::size_t end = at;
        while (end < text.size() && (kind == TokenKind::Digits    ? IsDigit(text[end])
                                     : kind == TokenKind::Letters ? IsLetter(text[end])
                                                                  : text[end] == '?'))
            ++end;
        if (tokens.size() == 3) return std::nullopt;
        tokens.push_back({kind, text.substr(at, end - at)});
        at = end;
    }
    return tokens;
}

// A part given as digits (between `fewest` and `most` of them, above 0) or, where `unknown`
// allows, as exactly `most` question marks (0 then).
std::optional<int> Part(const Token& token, std::size_t fewest, std::size_t most, bool unknown) {
    if (token.kind == TokenKind::Unknown) {
        if (!unknown || token.text.size() != most) return std::nullopt;
        return 0;
    }
    if (token.kind != TokenKind::Digits) return std::nullopt;
    const auto value = Number(token.text, fewest, most);
    if (value == 0) return std::nullopt;
    return value;
}

std::optional<DateParts> PartsOf(const std::vector<Token>& t) {
    if (t.size() < 2) return std::nullopt;
    // yyyy.mm.dd, and PGN's "????.??.??" for what is not known.
    if (t.size() == 3 && t[0].text.size() == 4 && t[0].kind != TokenKind::Letters) {
        const auto year = Part(t[0], 4, 4, true);
        const auto month = Part(t[1], 1, 2, true);
        const auto day = Part(t[2], 1, 2, true);
        if (!year || !month || !day) return std::nullopt;
        return DateParts{*year, *month, *day};
    }
    // Day first: "7 Mar", "7 Mar 26", "7Mar2026", "07/03/2026", "7.3.26", "7/3".
    const auto day = Part(t[0], 1, 2, false);
    if (!day) return std::nullopt;
    int month = 0;
    if (t[1].kind == TokenKind::Letters) {
        month = MonthNumber(t[1].text);
    } else if (const auto number = Part(t[1], 1, 2, false)) {
        month = *number;
    }
    if (month == 0) return std::nullopt;
    DateParts parts{0, month, *day};
    if (t.size() == 3) {
        const auto year = Part(t[2], 2, 4, false);
        if (!year || t[2].text.size() == 3) return std::nullopt;
        parts.year = FullYear(*year, t[2].text.size());
    }
    return parts;
}

bool IsRealDay(const Date& date) {
    return date.year >= 1 && date.year <= kLatestYear && date.month >= 1 && date.month <= 12 &&
           date.day >= 1 && date.day <= DaysInMonth(date.year, date.month);
}

std::chrono::sys_days DaysOf(const Date& date) {
    return std::chrono::year_month_day{std::chrono::year{date.year},
                                       std::chrono::month{static_cast<unsigned>(date.month)},
                                       std::chrono::day{static_cast<unsigned>(date.day)}};
}

}  // namespace

std::optional<DateParts> ReadDateParts(std::string_view text) {
    const std::optional<std::vector<Token>> tokens = Tokens(Trimmed(text));
    if (!tokens) return std::nullopt;
    const std::optional<DateParts> parts = PartsOf(*tokens);
    if (!parts || !Plausible(*parts)) return std::nullopt;
    return parts;
}

std::optional<Date> ReadDay(std::string_view text, const std::optional<Date>& earlier) {
    const std::optional<DateParts> parts = ReadDateParts(text);
    if (!parts || parts->month == 0 || parts->day == 0) return std::nullopt;
    Date date{parts->year, parts->month, parts->day};
    if (date.year != 0) return IsRealDay(date) ? std::optional<Date>(date) : std::nullopt;
    if (!earlier) return std::nullopt;
    // The year that puts the day nearest the earlier date: "4 Jan" after 20 Dec is in the
    // next year, "6 Mar" after 7 Mar (received the day before the game was entered) in the
    // same one. A tie goes to the later day.
    std::optional<Date> nearest;
    long distance = 0;
    for (int year = earlier->year - 1; year <= earlier->year + 1; ++year) {
        const Date candidate{year, date.month, date.day};
        if (!IsRealDay(candidate)) continue;
        const long away = std::labs(DaysFrom(*earlier, candidate));
        if (away > 366) continue;  // a 29 Feb with no leap year near: no day
        if (!nearest || away <= distance) {
            nearest = candidate;
            distance = away;
        }
    }
    return nearest;
}

std::string PgnDayText(const Date& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d.%02d.%02d", date.year, date.month, date.day);
    return text;
}

std::string PgnDateTag(std::string_view startDate) {
    if (Trimmed(startDate).empty()) return "?";
    const std::optional<DateParts> parts = ReadDateParts(startDate);
    if (!parts) return "????.??.??";
    auto part = [](int value, int places) {
        if (value == 0) return std::string(static_cast<std::size_t>(places), '?');
        char text[8];
        std::snprintf(text, sizeof text, "%0*d", places, value);
        return std::string(text);
    };
    return part(parts->year, 4) + "." + part(parts->month, 2) + "." + part(parts->day, 2);
}

long DaysFrom(const Date& from, const Date& to) {
    return static_cast<long>((DaysOf(to) - DaysOf(from)).count());
}

std::optional<Date> LineDates::Next(std::string_view text) {
    std::optional<Date> date = ReadDay(text, last_);
    if (date) last_ = date;
    return date;
}

namespace {

// The moves from the root's child down to `node`, the root left out.
std::vector<const MoveNode*> PathTo(const MoveNode& node) {
    std::vector<const MoveNode*> path;
    for (const MoveNode* at = &node; at != nullptr && at->Parent != nullptr; at = at->Parent)
        path.push_back(at);
    return {path.rbegin(), path.rend()};
}

// A date that comes before `later`: without its year, the latest such day not after it.
std::optional<Date> ReadDayNotAfter(std::string_view text, const Date& later) {
    const std::optional<DateParts> parts = ReadDateParts(text);
    if (!parts || parts->month == 0 || parts->day == 0) return std::nullopt;
    Date date{parts->year, parts->month, parts->day};
    if (date.year == 0) {
        date.year = later.year;
        if (std::pair(date.month, date.day) > std::pair(later.month, later.day)) --date.year;
    }
    if (!IsRealDay(date)) return std::nullopt;
    return date;
}

}  // namespace

MoveDates DatesOfMove(const MoveNode& node, std::string_view startDate) {
    LineDates dates(startDate);
    MoveDates result;
    for (const MoveNode* at : PathTo(node)) {
        result.received = dates.Received(*at);
        result.sent = dates.Sent(*at);
    }
    return result;
}

std::optional<int> CountedDays(const MoveNode& node, std::string_view received,
                               std::string_view sent, std::string_view startDate) {
    const MoveNode* parent = node.Parent;
    if (parent == nullptr) return std::nullopt;
    const bool parentIsMove = parent->Parent != nullptr;  // the root answers nothing
    LineDates dates(startDate);
    std::optional<Date> parentReceived;
    std::optional<Date> parentSent;
    for (const MoveNode* at : PathTo(*parent)) {
        parentReceived = dates.Received(*at);
        parentSent = dates.Sent(*at);
    }
    const bool hasReceived = !Trimmed(received).empty();
    const std::optional<Date> ownReceived = hasReceived ? dates.Next(received) : std::nullopt;
    const std::optional<Date> ownSent = dates.Next(sent);
    std::optional<Date> from;
    std::optional<Date> to;
    if (!Trimmed(sent).empty()) {
        from = hasReceived ? ownReceived : (parentIsMove ? parentReceived : std::nullopt);
        to = ownSent;
        // With nothing dated before it, the move's own Received date takes its year from its
        // Sent date, the latest such day not after it.
        if (hasReceived && !from && to) from = ReadDayNotAfter(received, *to);
    } else if (hasReceived && parentIsMove) {
        from = parentSent;
        to = ownReceived;
    }
    if (!from || !to) return std::nullopt;
    const long days = DaysFrom(*from, *to);
    if (days < 0 || days > 32767) return std::nullopt;
    return static_cast<int>(days);
}

bool DaysFollowDates(const MoveNode& node, std::string_view startDate) {
    if (node.DaysTaken < 0) return true;
    return CountedDays(node, startDate) == node.DaysTaken;
}

}  // namespace qor
