// Date texts from outside (game files, PGN tags, what the user types into the date boxes)
// through the game's date reader. The first line is a start date, each further line a move's
// Received and Sent dates separated by a TAB, the moves one after the other in one line.
//
// Whatever it reads must be a real day that its own PGN text reads back as; the Date tag
// made of a text must read back as the same parts; the days counted from dates lie in the
// range of the days field; and nothing may throw or read outside the texts.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_harness.h"
#include "game/date_reading.h"

namespace {

using namespace qor;
using fuzz::Finding;

bool IsRealDay(const Date& date) {
    if (date.year < 1 || date.year > 9999 || date.month < 1 || date.month > 12 || date.day < 1)
        return false;
    return std::chrono::year_month_day{std::chrono::year{date.year},
                                       std::chrono::month{static_cast<unsigned>(date.month)},
                                       std::chrono::day{static_cast<unsigned>(date.day)}}
        .ok();
}

void CheckDay(std::string_view text, const std::optional<Date>& earlier) {
    const std::optional<Date> day = ReadDay(text, earlier);
    if (!day) return;
    if (!IsRealDay(*day)) Finding("not a day: " + std::string(text));
    const std::string pgn = PgnDayText(*day);
    const std::optional<Date> back = ReadDay(pgn);
    if (!back || *back != *day) Finding("PGN text does not read back: " + pgn);
    if (earlier && std::labs(DaysFrom(*earlier, *day)) > 366 && !ReadDateParts(text)->year)
        Finding("a year taken from far away: " + std::string(text));
}

void CheckTag(std::string_view text) {
    const std::optional<DateParts> parts = ReadDateParts(text);
    const std::string tag = PgnDateTag(text);
    if (!parts) return;
    const std::optional<DateParts> back = ReadDateParts(tag);
    if (!back || !(*back == *parts)) Finding("Date tag does not read back: " + tag);
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    while (true) {
        const std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + 1);
    }
}

void Run(std::string_view input) {
    std::vector<std::string_view> lines = Split(input, '\n');
    if (lines.size() > 64) lines.resize(64);  // a long line of moves adds nothing new
    const std::string_view start = lines[0];
    CheckTag(start);
    CheckDay(start, std::nullopt);
    std::vector<MoveNode> nodes(lines.size());
    for (std::size_t i = 1; i < nodes.size(); ++i) {
        nodes[i].Parent = &nodes[i - 1];
        const std::vector<std::string_view> fields = Split(lines[i], '\t');
        nodes[i].Received = fields[0];
        if (fields.size() > 1) nodes[i].Sent = fields[1];
    }
    LineDates line(start);
    for (std::size_t i = 1; i < nodes.size(); ++i) {
        const MoveNode& node = nodes[i];
        CheckTag(node.Received.View());
        CheckDay(node.Sent.View(), ReadDay(node.Received.View()));
        const std::optional<Date> received = line.Received(node);
        const std::optional<Date> sent = line.Sent(node);
        const MoveDates dates = DatesOfMove(node, start);
        if (dates.received != received || dates.sent != sent)
            Finding("the dates of a move differ from those along its line");
        const std::optional<int> days = CountedDays(node, start);
        if (days && (*days < 0 || *days > 32767)) Finding("days out of range");
        if (days && !DaysFollowDates(node, start) && node.DaysTaken < 0)
            Finding("unrecorded days that do not follow the dates");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::Guarded([&] { Run(std::string_view(reinterpret_cast<const char*>(data), size)); });
}
