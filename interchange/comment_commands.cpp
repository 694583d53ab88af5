/*
 * Picks the bracketed commands, glyphs and day totals out of PGN comment text and turns them into
 * dates, clocks and marks for a move. ReadCommentCommand fills a MoveTimes, and AfterCommand then
 * mends the comment around the gap. MoveClocks::Apply takes those times to the move node, working
 * out the days taken from the sent dates or else from the clocks. It looks back at the moves
 * before, so the moves of a line have to be applied in playing order.
 */
#include "interchange/comment_commands.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "game/date_reading.h"

namespace qor {

namespace {

constexpr long kSecondsPerDay = 24L * 60 * 60;
constexpr std::size_t kLongestCommand = 64;  // far more than any time or date needs

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The length limit does the overflow check: callers allow at most 9 digits, and 999999999 fits
// even a 32-bit long. Signs, blanks and empty text give nullopt.
std::optional<long> Number(std::string_view digits, std::size_t most) {
    if (digits.empty() || digits.size() > most) return std::nullopt;
    long value = 0;
    for (char c : digits) {
        if (!IsDigit(c)) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

}  // namespace

// Works from left to right in base 60: "1:02:03" becomes (1 * 60 + 2) * 60 + 3 = 3723.
std::optional<long> ClockSeconds(std::string_view text) {
    text = Trimmed(text);
    std::array<long, 3> parts{};
    std::size_t count = 0;
    while (true) {
        const std::size_t colon = text.find(':');
        const std::string_view part = text.substr(0, colon);
        // Seconds may carry a fraction of digits ("0:00:05.3"): whole seconds are enough here.
        const std::size_t dot = part.find('.');
        const std::string_view whole = part.substr(0, dot);
        if (dot != std::string_view::npos) {
            const std::string_view fraction = part.substr(dot + 1);
            // Only the last part may have a fraction, so "0:05.3:10" is refused, and so is a dot
            // with no digit after it.
            if (colon != std::string_view::npos || fraction.empty() ||
                fraction.find_first_not_of("0123456789") != std::string_view::npos)
                return std::nullopt;
        }
        const auto value = Number(whole, count == 0 ? 6 : 2);
        // Testing count before the store keeps a fourth part from being written past the array. A
        // colon at the end leaves an empty part, which Number refuses.
        if (!value || count == parts.size()) return std::nullopt;
        parts[count++] = *value;
        if (colon == std::string_view::npos) break;
        text.remove_prefix(colon + 1);
    }
    // A bare number such as "90" could be minutes or seconds, so at least one colon is required.
    if (count < 2) return std::nullopt;
    long seconds = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // The first part is exempt from the limit: "90:00" is 5400 seconds.
        if (i > 0 && parts[i] > 59) return std::nullopt;
        seconds = seconds * 60 + parts[i];
    }
    return seconds;
}

std::optional<std::string> PgnDateOf(std::string_view text) {
    const std::optional<Date> day = ReadDay(text);
    if (!day) return std::nullopt;
    return PgnDayText(*day);
}

std::optional<std::string> PgnDateOfSent(std::string_view sent, std::string_view earlier) {
    const std::optional<Date> day = ReadDay(sent, ReadDay(earlier));
    if (!day) return std::nullopt;
    return PgnDayText(*day);
}

std::optional<long> DaysBetween(std::string_view from, std::string_view to) {
    const std::optional<Date> a = ReadDay(from);
    const std::optional<Date> b = ReadDay(to);
    if (!a || !b) return std::nullopt;
    return DaysFrom(*a, *b);
}

// The date or the clock is stored only once its whole operand has been checked, so a "%ccsnt" or
// "%clk" that is refused leaves both as they were.
std::optional<std::size_t> ReadCommentCommand(std::string_view text, std::size_t at,
                                              MoveTimes& times) {
    if (at + 1 >= text.size() || text[at] != '[' || text[at + 1] != '%') return std::nullopt;
    if (const auto next = ReadMarkCommand(text, at, times.marks)) return next;
    const std::size_t close = text.find(']', at);
    if (close == std::string_view::npos || close - at > kLongestCommand) return std::nullopt;
    // Read as the comment around it is read: control characters (line ends) as blanks.
    std::string bodyText(text.substr(at + 2, close - at - 2));
    for (char& c : bodyText) {
        if (static_cast<unsigned char>(c) < 32) c = ' ';
    }
    // body, name and operand are views into bodyText, which must stay unchanged from here on.
    const std::string_view body = bodyText;
    const std::size_t blank = body.find(' ');
    if (blank == std::string_view::npos) return std::nullopt;
    const std::string_view name = body.substr(0, blank);
    const std::string_view operand = Trimmed(body.substr(blank + 1));
    if (name == "ccsnt") {
        // The date, then optionally ",hh:mm" or ",hh:mm:ss".
        const std::string_view date = operand.substr(0, operand.find(','));
        // The command's own form only, "yyyy.mm.dd".
        const std::optional<Date> day = ReadDay(date);
        // ReadDay takes other forms too, so length and dot narrow them: "2026.3.14" has 9
        // characters and stays comment text. The length test must come before date[4] is read.
        if (!day || date.size() != 10 || date[4] != '.') return std::nullopt;
        // The time of day is checked but not kept. A comma with nothing after it makes the command
        // unreadable.
        if (date.size() < operand.size() && !ClockSeconds(operand.substr(date.size() + 1)))
            return std::nullopt;
        times.sentDate = PgnDayText(*day);
        return close + 1;
    }
    if (name == "clk") {
        const auto seconds = ClockSeconds(operand);
        if (!seconds) return std::nullopt;
        times.clockSeconds = seconds;
        return close + 1;
    }
    return std::nullopt;
}

// With "text [%clk 1:00:00] more" the blank before the command goes and the one after it is left
// for the caller to copy, giving "text more".
std::size_t AfterCommand(std::string_view text, std::size_t next, std::string& comment) {
    if (!comment.empty() && comment.back() == ' ') comment.pop_back();
    if (comment.empty()) {
        while (next < text.size() &&
               (text[next] == ' ' || text[next] == '\r' || text[next] == '\n'))
            ++next;
    } else if (next < text.size() && static_cast<unsigned char>(text[next]) > ' ' &&
               text[next] != '}') {
        // The text on both sides stays apart: glued together it could spell a command of its
        // own ("[%clk 1:0" and "3.14]"), which the next reading would take out.
        comment.push_back(' ');
    }
    return next;
}

void AddMarks(MoveNode& node, const MoveMarks& marks) {
    if (marks.Empty()) return;
    MoveMarks& own = node.Marks;
    if (node.Parent != nullptr) {
        for (std::size_t i = 0; i < marks.NagCount(); ++i)
            own.AddNag(marks.nags[i]);
    }
    // Read again into the move's own, so that a mark given twice is kept once, as the file
    // written from them reads.
    if (!marks.arrows.empty()) ReadMarkCommand("[%cal " + marks.arrows + "]", 0, own);
    if (!marks.squares.empty()) ReadMarkCommand("[%csl " + marks.squares + "]", 0, own);
}

std::size_t ReadGlyph(std::string_view text, std::size_t at, MoveMarks& marks,
                      std::vector<std::string>& messages) {
    if (const std::size_t length = GlyphLength(text, at); length > 0) {
        // The dereference relies on NagOfGlyph knowing every glyph that GlyphLength measures.
        marks.AddNag(*NagOfGlyph(text.substr(at, length)));
        return at + length;
    }
    // The character at `at` is taken as the "$" and skipped unchecked, so the index returned
    // always moves forward.
    std::size_t end = at + 1;
    while (end < text.size() && IsDigit(text[end]))
        ++end;
    const std::string_view digits = text.substr(at + 1, end - at - 1);
    const auto nag = Number(digits, 3);
    // "$1000" fails in Number by its length and gets the message too, while a "$" without digits
    // is passed over silently.
    if (!digits.empty() && (!nag || *nag < 1 || *nag > 255)) {
        messages.push_back("$" + std::string(digits.substr(0, 12)) +
                           " is no annotation glyph (they are $1 to $255): left out");
    } else if (nag) {
        marks.AddNag(static_cast<int>(*nag));
    }
    return end;
}

void DropDaysTotals(std::string& comment) {
    static constexpr std::string_view kStart = "Total days : White = ";
    static constexpr std::string_view kBlack = ", Black = ";
    // The last occurrence counts, and only blanks may follow its two numbers; otherwise the
    // comment stays whole.
    const std::size_t start = comment.rfind(kStart);
    if (start == std::string::npos) return;
    std::string_view rest = std::string_view(comment).substr(start + kStart.size());
    auto skipDigits = [&rest] {
        std::size_t digits = 0;
        while (digits < rest.size() && IsDigit(rest[digits]))
            ++digits;
        rest.remove_prefix(digits);
        return digits > 0;
    };
    if (!skipDigits() || !rest.starts_with(kBlack)) return;
    rest.remove_prefix(kBlack.size());
    if (!skipDigits() || !Trimmed(rest).empty()) return;
    // The comments between two moves are joined as they are: what stood before is kept.
    comment.erase(start);
}

void MoveClocks::SetTimeControl(std::string_view timeControl) {
    timeControl = Trimmed(timeControl);
    const std::size_t plus = timeControl.find('+');
    // "5400+30" gives base 5400 and increment 30. A base that is no plain number, such as
    // "40/7200", leaves base_ empty, and the first moves then get no days from their clocks.
    base_ = Number(timeControl.substr(0, plus), 9);
    increment_ = 0;
    if (plus != std::string_view::npos) {
        const auto increment = Number(timeControl.substr(plus + 1), 9);
        if (!increment) {
            base_.reset();
            return;
        }
        increment_ = *increment;
    }
}

std::optional<long> MoveClocks::ClockBefore(const MoveNode& node) const {
    const MoveNode* parent = node.Parent;
    if (parent == nullptr) return std::nullopt;
    const MoveNode* previous = parent->Parent;  // the same side's move before
    // True for the first move of each side: the parent of the first is the start position, and the
    // grandparent of the second is.
    if (previous == nullptr || previous->Parent == nullptr) return base_;
    const auto found = clocks_.find(previous);
    // Without a clock on the previous move the time used is unknown, so nothing is guessed from
    // older ones.
    if (found == clocks_.end()) return std::nullopt;
    return found->second;
}

void MoveClocks::Apply(MoveNode& node, const MoveTimes& times) {
    if (times.sentDate) node.Sent = *times.sentDate;
    std::optional<long> days;
    if (times.sentDate && node.Parent != nullptr)
        days = DaysBetween(node.Parent->Sent.View(), *times.sentDate);
    if (times.clockSeconds) {
        // Kept even when the dates already gave the days, since this side's next move may need it.
        clocks_[&node] = *times.clockSeconds;
        const auto before = ClockBefore(node);
        // From 259200 with increment 86400 down to 172800, 172800 seconds were used: 2 days. Part
        // days are dropped.
        if (!days && before) days = (*before + increment_ - *times.clockSeconds) / kSecondsPerDay;
    }
    // Dates that run backwards, or a count too large for the 16-bit field, leave DaysTaken as it
    // was.
    if (days && *days >= 0 && *days <= INT16_MAX) node.DaysTaken = static_cast<std::int16_t>(*days);
}

void MoveClocks::Forget(const MoveNode& node) {
    // The key is the node's address, so an entry left behind could pass for the clock of a new
    // node allocated at the same place.
    clocks_.erase(&node);
}

}  // namespace qor
