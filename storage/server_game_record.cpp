/*
 * Turns what a server said of a game into a small text file and back, and works out from it the
 * time left and whether engines may be used. ServerRecordText and ParseServerRecord are a pair
 * that must agree on the first line and on the field names; the write and read functions put them
 * on the file beside the game. The clock functions build on MyMinutesNow, which counts days
 * through DaysOf. EngineRefusalFor gathers the record, the entered result and the setting for the
 * open game, and EngineRefusal decides from them.
 */
#include "storage/server_game_record.h"

#include <charconv>
#include <vector>

#include "storage/text_file.h"

namespace qor {

namespace {

// The reader demands exactly this line, so changing it makes the records already on disk
// unreadable.
constexpr std::string_view kFirstLine = "QOR server game 1";

// Days from 1970-01-01 (proleptic Gregorian), nullopt for a day that does not exist.
std::optional<long> DaysOf(const Date& date) {
    static constexpr int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Checked first because the month indexes kLengths below.
    if (date.month < 1 || date.month > 12 || date.day < 1 || date.year < 1 || date.year > 9999)
        return std::nullopt;
    const bool leap = (date.year % 4 == 0 && date.year % 100 != 0) || date.year % 400 == 0;
    if (date.day > kLengths[date.month - 1] + (date.month == 2 && leap ? 1 : 0))
        return std::nullopt;
    // The year is counted from March, which puts the leap day at its end: February 2024 belongs to
    // year 2023 here, and March is month 0.
    const long y = date.year - (date.month <= 2 ? 1 : 0);
    const long era = y / 400;
    const long yoe = y - era * 400;
    const long mp = (date.month + 9) % 12;
    const long doy = (153 * mp + 2) / 5 + date.day - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era is 400 years or 146097 days. For 1970-01-01, era is 4, yoe 369, doy 306 and doe
    // 135080; 584388 + 135080 - 719468 gives 0.
    return era * 146097 + doe - 719468;
}

std::string DateText(const Date& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

std::optional<Date> ReadDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    // The digits must fill the whole field; a blank or letter in it refuses the date.
    auto number = [&text](std::size_t at, std::size_t length) -> std::optional<int> {
        int value = 0;
        const char* first = text.data() + at;
        const auto [end, error] = std::from_chars(first, first + length, value);
        if (error != std::errc() || end != first + length) return std::nullopt;
        return value;
    };
    const auto year = number(0, 4), month = number(5, 2), day = number(8, 2);
    if (!year || !month || !day) return std::nullopt;
    const Date date{*year, *month, *day};
    // Refuses well-formed dates that do not exist, such as 2024-02-30, and also the negative
    // numbers from_chars lets through.
    if (!DaysOf(date)) return std::nullopt;
    return date;
}

template <typename Number>
std::optional<Number> ReadNumber(std::string_view text, Number low, Number high) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "12x", an empty text and a value too big for the type all
    // give nothing.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return {};
    if (value < low || value > high) return {};
    return value;
}

// One line of text: control characters (line breaks above all) become blanks.
std::string OneLine(std::string_view text) {
    std::string line(text);
    // The cast matters where char is signed: without it, accented letters above 127 would be
    // negative and turn into blanks.
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 32) c = ' ';
    return line;
}

// A hundred years of 366 days, 52704000 minutes, which fits a 32-bit long.
constexpr long kMostMinutes = 100L * 366 * 24 * 60;

}  // namespace

bool ServerGameFinished(const ServerGameRecord& record) {
    return !record.result.empty() && record.result != "Ongoing" &&
           record.result != "AdjudicationPending";
}

std::filesystem::path ServerRecordPath(const std::filesystem::path& gameFile) {
    std::filesystem::path record = gameFile;
    // The extension is replaced, not appended, so game files that differ in their extension alone
    // share one record.
    record.replace_extension(".xfcc");
    return record;
}

std::string ServerRecordText(const ServerGameRecord& r) {
    std::string text(kFirstLine);
    text += "\r\n";
    // OneLine keeps a line break inside a value, a message for instance, from starting a line that
    // would be read back as another field.
    auto field = [&text](std::string_view name, std::string_view value) {
        text += name;
        text += '=';
        text += OneLine(value);
        text += "\r\n";
    };
    auto flag = [&field](std::string_view name, bool value) { field(name, value ? "1" : "0"); };
    // A missing number writes no line at all, so it comes back as missing and not as 0.
    auto number = [&field](std::string_view name, const auto& value) {
        if (value) field(name, std::to_string(*value));
    };
    field("server", r.server);
    field("id", r.gameId);
    field("opponent", r.opponent);
    if (r.fetched) field("fetched", DateText(*r.fetched));
    flag("myTurn", r.myTurn);
    flag("hasWhite", r.hasWhite);
    number("myMinutes", r.myMinutes);
    number("opponentMinutes", r.opponentMinutes);
    field("timeControl", r.timeControl);
    number("whiteElo", r.whiteElo);
    number("blackElo", r.blackElo);
    field("eventDate", r.eventDate);
    flag("noEngines", r.noEngines);
    flag("noBooks", r.noBooks);
    flag("noDatabases", r.noDatabases);
    flag("noTablebases", r.noTablebases);
    field("link", r.link);
    flag("drawOffered", r.drawOffered);
    flag("myDrawOffer", r.myDrawOffer);
    field("message", r.message);
    field("lastMove", r.lastMove);
    field("plies", std::to_string(r.plies));
    field("result", r.result);
    return text;
}

std::optional<ServerGameRecord> ParseServerRecord(std::string_view bytes) {
    const std::vector<std::string_view> lines = SplitLines(bytes);
    if (lines.empty() || lines.front() != kFirstLine) return std::nullopt;
    ServerGameRecord r;
    for (std::size_t k = 1; k < lines.size(); ++k) {
        const std::string_view line = lines[k];
        // Split at the first "=", so a value may hold more of them: "message=a=b" gives "a=b".
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view name = line.substr(0, equals);
        const std::string_view value = line.substr(equals + 1);
        // Anything but "1" or "0" leaves the flag as it was, which is false unless an earlier line
        // set it.
        auto flag = [value](bool& target) {
            if (value == "1" || value == "0") target = value == "1";
        };
        // A bad or out-of-range figure makes the field empty, shown by ClockText as "?".
        auto minutes = [value](std::optional<long>& target) {
            target = ReadNumber<long>(value, 0, kMostMinutes);
        };
        auto elo = [value](std::optional<int>& target) {
            target = ReadNumber<int>(value, 0, 9999);
        };
        // Fields are matched by name, so their order is free and a repeated text field takes its
        // last value. A new field needs a branch here and a line in ServerRecordText.
        if (name == "server")
            r.server = OneLine(value);
        else if (name == "id")
            r.gameId = OneLine(value);
        else if (name == "opponent")
            r.opponent = OneLine(value);
        else if (name == "fetched")
            r.fetched = ReadDate(value);
        else if (name == "myTurn")
            flag(r.myTurn);
        else if (name == "hasWhite")
            flag(r.hasWhite);
        else if (name == "myMinutes")
            minutes(r.myMinutes);
        else if (name == "opponentMinutes")
            minutes(r.opponentMinutes);
        else if (name == "timeControl")
            r.timeControl = OneLine(value);
        else if (name == "whiteElo")
            elo(r.whiteElo);
        else if (name == "blackElo")
            elo(r.blackElo);
        else if (name == "eventDate")
            r.eventDate = OneLine(value);
        else if (name == "noEngines")
            flag(r.noEngines);
        else if (name == "noBooks")
            flag(r.noBooks);
        else if (name == "noDatabases")
            flag(r.noDatabases);
        else if (name == "noTablebases")
            flag(r.noTablebases);
        else if (name == "link")
            r.link = OneLine(value);
        else if (name == "drawOffered")
            flag(r.drawOffered);
        else if (name == "myDrawOffer")
            flag(r.myDrawOffer);
        else if (name == "message")
            r.message = OneLine(value);
        else if (name == "lastMove")
            r.lastMove = OneLine(value);
        else if (name == "plies")
            r.plies = ReadNumber<int>(value, 0, 1 << 20).value_or(0);
        else if (name == "result")
            r.result = OneLine(value);
    }
    // Fields without a line keep their defaults, so a record lacking some of them is still
    // accepted.
    return r;
}

bool WriteServerRecord(const std::filesystem::path& gameFile, const ServerGameRecord& record,
                       std::error_code* reason) {
    // The nullopt means that no backup copy of the former record is made.
    return ReplaceFileContents(ServerRecordPath(gameFile), ServerRecordText(record), std::nullopt,
                               reason);
}

std::optional<ServerGameRecord> ReadServerRecord(const std::filesystem::path& gameFile) {
    const std::optional<std::string> bytes = ReadWholeFile(ServerRecordPath(gameFile));
    if (!bytes) return std::nullopt;
    return ParseServerRecord(*bytes);
}

std::string ClockText(const std::optional<long>& minutes) {
    if (!minutes) return "?";
    // For 17465 minutes: 12 days, then 291 hours of which 3 are left over the days, then 5
    // minutes, giving "12d 3h 5m".
    const long days = *minutes / (24 * 60);
    const long hours = *minutes / 60 % 24;
    const long rest = *minutes % 60;
    std::string text;
    auto part = [&text](long value, char unit) {
        if (value == 0) return;
        if (!text.empty()) text += ' ';
        text += std::to_string(value) + unit;
    };
    part(days, 'd');
    part(hours, 'h');
    part(rest, 'm');
    return text.empty() ? "0m" : text;
}

std::optional<long> MyMinutesNow(const ServerGameRecord& record, Date today) {
    if (!record.myMinutes) return std::nullopt;
    if (!record.myTurn || !record.fetched) return record.myMinutes;
    const auto from = DaysOf(*record.fetched);
    const auto to = DaysOf(today);
    // A fetch made today, or dated after today, leaves the figure unchanged; time is never added.
    if (!from || !to || *to <= *from) return record.myMinutes;
    // With 7200 minutes fetched on 1 May and today 4 May, three days take off 4320 and leave 2880.
    // The result stops at 0.
    return std::max(0L, *record.myMinutes - (*to - *from) * 24 * 60);
}

std::optional<long> MinutesPerMoveLeft(const ServerGameRecord& record, Date today) {
    const std::optional<long> left = MyMinutesNow(record, today);
    if (!left) return std::nullopt;
    // "10/50d": ten moves in fifty days, the time of one period added at each control.
    const std::string& control = record.timeControl;
    const auto slash = control.find('/');
    // A control such as "30d+1d" has no move count to share the time over.
    if (slash == std::string::npos) return left;
    // The lower bound of 1 keeps the remainder below from dividing by zero.
    const std::optional<int> perPeriod =
        ReadNumber<int>(std::string_view(control).substr(0, slash), 1, 1000);
    if (!perPeriod) return left;
    // My moves made: White has made one more than Black after an odd number of half-moves.
    const int myMoves = record.hasWhite ? (record.plies + 1) / 2 : record.plies / 2;
    // Between 1 and the period's length. With "10/50d", White and 25 half-moves, 13 moves are made
    // and 7 remain, so 14400 minutes give 2057 a move. After exactly 10 moves a full period of 10
    // begins.
    const int toControl = *perPeriod - myMoves % *perPeriod;
    return *left / toControl;
}

bool TimeRunsShort(const ServerGameRecord& record, Date today) {
    const std::optional<long> left = MyMinutesNow(record, today);
    // Exactly five days, 7200 minutes, is not yet short, and an unknown time is not reported as
    // short.
    return left && *left < 5L * 24 * 60;
}

std::optional<std::string> EngineRefusal(const std::optional<ServerGameRecord>& record,
                                         bool gameFinished, bool allowAfterTheEnd) {
    if (!record || !record->noEngines) return std::nullopt;
    // The setting counts only once the game is over; during play it cannot lift the server's rule.
    if (gameFinished && allowAfterTheEnd) return std::nullopt;
    std::string reason = record->server + " allows no engines in game " + record->gameId;
    reason += gameFinished ? " (engines for finished server games are not allowed in the "
                             "engine settings)"
                           : " while it is in progress";
    return reason;
}

}  // namespace qor

namespace qor {

std::optional<std::string> EngineRefusalFor(const Session& session) {
    if (session.app.gameFileName.empty()) return std::nullopt;
    const std::optional<ServerGameRecord> record =
        ReadServerRecord(PathFromName(session.app.gameFileName.View()));
    // Besides ending early, this makes sure there is a record before it is dereferenced below.
    if (!record || !record->noEngines) return std::nullopt;
    // Either sign is enough: a result entered in the game counts even while the stored record
    // still says "Ongoing".
    const bool finished =
        session.header.Result != GameResult::Unknown || ServerGameFinished(*record);
    return EngineRefusal(record, finished, session.settings.engine.finishedServerGames);
}

}  // namespace qor
