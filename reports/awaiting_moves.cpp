/*
 * Gathers the user's unfinished games into two sections by who is to move, sorts them and turns
 * their rows into display text. GamesAwaiting walks the folder, has AwaitingRowFor build each row
 * from the file's summary, then adds what the summary lacks: a missing short move and the server
 * record. Sorting comes last, once both sections are full, and can be repeated alone for another
 * order. The text functions work from a finished row and open no file.
 */
#include "reports/awaiting_moves.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "core/notation.h"
#include "game/date_reading.h"
#include "game/game_tree.h"
#include "platform/headless_platform.h"
#include "reports/game_ages.h"
#include "storage/game_file.h"
#include "storage/scan_game_files.h"
#include "storage/text_file.h"

namespace qor {

namespace fs = std::filesystem;

namespace {

// DayNumber doubles as the calendar check: it gives no number for a day such as 30 February.
bool Exists(const Date& date) {
    return DayNumber(date.year, date.month, date.day).has_value();
}

std::string Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return std::string(text);
}

// The short form of the last game move of a file written before short forms were stored:
// the full reader works them out (and, without a Save command, leaves the file as it is). The
// reading has a platform of its own, so that a file it cannot read shows nothing: the report
// names such files itself.
std::string ShortFormByFullLoad(const fs::path& file) {
    HeadlessPlatform platform;
    Session session(platform);
    session.app.gameFileName = file.string();
    if (!LoadGame(session, false)) return {};
    // Starts at the root, which stands for no move played, so a game without moves gives an empty
    // text.
    const MoveNode* last = session.app.rootNode;
    while (const MoveNode* next = NextGameChild(*last))
        last = next;
    return last == session.app.rootNode ? std::string() : last->ShortMove.Str();
}

}  // namespace

std::optional<Date> ParseMoveDate(std::string_view text, Date today) {
    const std::optional<DateParts> parts = ReadDateParts(text);
    // A zero month or day counts as missing, and such a text gives no date; only the year may be
    // absent.
    if (!parts || parts->month == 0 || parts->day == 0) return std::nullopt;
    if (parts->year != 0) {
        const Date date{parts->year, parts->month, parts->day};
        if (!Exists(date)) return std::nullopt;
        return date;
    }
    // The latest such day not after today (29 February goes back to a leap year).
    for (int year = today.year; year > today.year - 8; --year) {
        // With today 10 January 2026, "7 Mar" fails for 2026, as that day is still to come, and
        // gives 7 March 2025.
        const Date date{year, parts->month, parts->day};
        if (Exists(date) && date <= today) return date;
    }
    return std::nullopt;
}

std::optional<AwaitingRow> AwaitingRowFor(const GameLineSummary& game, const fs::path& file,
                                          std::optional<Date> changed, Date today) {
    if (game.result != GameResult::Unknown || game.played == PlayedAs::Neither) return std::nullopt;
    AwaitingRow row;
    row.file = file;
    const bool iAmWhite = game.played == PlayedAs::White;
    row.side = game.WhiteToMove() == iAmWhite ? AwaitingSide::MyMove : AwaitingSide::TheirMove;
    row.opponent = iAmWhite ? game.black : game.white;
    row.event = game.tournament;
    row.plies = game.plies;
    row.whiteStarts = game.whiteStarts;
    row.language = game.language;
    row.shortMove = game.shortMove;
    row.longMove = game.longMove;
    // I am to move since the opponent's move came in; they are since I sent mine.
    const bool mine = row.side == AwaitingSide::MyMove;
    const std::string& field = mine ? game.received : game.sent;
    if (std::optional<Date> date = ParseMoveDate(field, today)) {
        row.since = date;
        row.source = mine ? WaitingSince::Received : WaitingSince::Sent;
    } else {
        // `changed` may itself be empty; the source then still reads FileChanged, while `since`
        // and `days` stay without a value.
        row.since = changed;
        row.source = WaitingSince::FileChanged;
    }
    if (row.since) {
        const auto from = DayNumber(row.since->year, row.since->month, row.since->day);
        const auto to = DayNumber(today.year, today.month, today.day);
        // Negative when the field names a later day with its year: three days after today gives
        // -3.
        if (from && to) row.days = *to - *from;
    }
    return row;
}

AwaitingReport GamesAwaiting(const fs::path& folder, Platform& platform, AwaitingOrder order) {
    AwaitingReport report;
    report.folder = folder;
    // Read once, so that every row is counted to the same day even if the walk runs past midnight.
    const Date today = platform.Today();
    std::string bytes;
    GameLineReader reader;
    ForEachGameFile(
        folder,
        [&](const fs::path& file) {
            std::optional<GameLineSummary> game;
            // `game` stays empty both when the file cannot be read and when the reader finds no
            // game in it; the two are reported alike.
            if (ReadWholeFileInto(file, bytes)) game = reader.Read(bytes);
            if (!game) {
                report.messages.push_back("Cannot read " + file.string());
                report.unreadable.push_back(file);
                return;
            }
            // AwaitingRowFor makes the same test; made here first, it spares games that do not
            // wait the query for the file's time.
            if (game->result != GameResult::Unknown || game->played == PlayedAs::Neither) return;
            std::optional<Date> changed;
            if (const std::optional<DateTime> time = platform.FileModificationTime(file))
                changed = time->date;
            std::optional<AwaitingRow> row = AwaitingRowFor(*game, file, changed, today);
            if (!row) return;
            // Loading the whole game costs far more than its summary, so it is done only when a
            // move exists and its short form is missing.
            if (row->plies > 0 && row->shortMove.empty())
                row->shortMove = ShortFormByFullLoad(file);
            row->server = ReadServerRecord(file);
            (row->side == AwaitingSide::MyMove ? report.myMove : report.theirMove)
                .push_back(std::move(*row));
        },
        &platform);
    SortAwaiting(report, order, today);
    return report;
}

void SortAwaiting(AwaitingReport& report, AwaitingOrder order, Date today) {
    auto longestFirst = [](const AwaitingRow& a, const AwaitingRow& b) {
        // A row with known days goes before one without, whichever way round the two are compared.
        if (a.days.has_value() != b.days.has_value()) return a.days.has_value();
        if (a.days && *a.days != *b.days) return *a.days > *b.days;
        // The path settles ties, because std::sort does not keep the order of equal rows.
        return a.file < b.file;
    };
    // The figure compared under the two server orders: my time per move or my whole time left,
    // none without a server record. It is my clock in both sections.
    auto clock = [order, today](const AwaitingRow& row) -> std::optional<long> {
        if (!row.server) return std::nullopt;
        return order == AwaitingOrder::TimePerMove ? MinutesPerMoveLeft(*row.server, today)
                                                   : MyMinutesNow(*row.server, today);
    };
    auto order_ = [&](const AwaitingRow& a, const AwaitingRow& b) {
        if (order != AwaitingOrder::LongestWait) {
            const std::optional<long> left = clock(a), right = clock(b);
            // Rows with a clock come first, the least time leading: 120 minutes, then 300, then a
            // game without a clock. Equal clocks, or none on either side, fall through to the days
            // waited.
            if (left.has_value() != right.has_value()) return left.has_value();
            if (left && *left != *right) return *left < *right;
        }
        return longestFirst(a, b);
    };
    std::sort(report.myMove.begin(), report.myMove.end(), order_);
    std::sort(report.theirMove.begin(), report.theirMove.end(), order_);
}

AwaitingClocks ClocksOf(const AwaitingRow& row, Date today) {
    AwaitingClocks clocks;
    if (!row.server) return clocks;
    const ServerGameRecord& r = *row.server;
    const std::optional<long> mine = MyMinutesNow(r, today);
    clocks.runsShort = TimeRunsShort(r, today);
    if (mine) clocks.mine = ClockText(mine) + (clocks.runsShort ? " !" : "");
    if (r.opponentMinutes) clocks.theirs = ClockText(r.opponentMinutes);
    clocks.timeControl = r.timeControl;
    const std::optional<int> rating = r.hasWhite ? r.blackElo : r.whiteElo;
    if (rating) clocks.rating = std::to_string(*rating);
    clocks.message = r.message;
    return clocks;
}

std::string LastMoveText(const AwaitingRow& row, bool shortAlgebraic) {
    if (row.plies == 0) return {};
    std::string move =
        Trimmed(shortAlgebraic && !row.shortMove.empty() ? row.shortMove : row.longMove);
    // The stored letters are English, so only another language needs them replaced, one character
    // at a time.
    if (row.language != MoveLanguage::English) {
        for (char& c : move)
            c = DisplayLetter(row.language, c);
    }
    // Counts as if White had begun, so a game started by Black is shifted by one. With White
    // starting, 23 plies give "12. " and 24 give "12... "; with Black starting, the first ply
    // becomes 2 and gives "1... ".
    const int ply = row.plies + (row.whiteStarts ? 0 : 1);
    const int number = (ply + 1) / 2;
    return std::to_string(number) + (ply % 2 == 1 ? ". " : "... ") + move;
}

std::string LastMoveStored(const AwaitingRow& row) {
    // Prefers the short form regardless of the notation chosen for display, unlike LastMoveText,
    // and leaves the letters untranslated.
    return Trimmed(row.shortMove.empty() ? row.longMove : row.shortMove);
}

std::string IsoDateText(const std::optional<Date>& date) {
    if (!date) return "?";
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date->year, date->month, date->day);
    return text;
}

}  // namespace qor
