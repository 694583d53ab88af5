#include "reports/awaiting_moves.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "core/notation.h"
#include "game/game_tree.h"
#include "platform/headless_platform.h"
#include "reports/game_ages.h"
#include "storage/game_file.h"
#include "storage/scan_game_files.h"
#include "storage/text_file.h"

namespace qor {

namespace fs = std::filesystem;

namespace {

struct DateToken {
    bool number = false;
    std::string text;
};

// Runs of digits and runs of letters; blanks, dots, dashes, slashes and commas only part
// them. Nullopt when anything else stands in the text.
std::optional<std::vector<DateToken>> DateTokens(std::string_view text) {
    std::vector<DateToken> tokens;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (std::isdigit(c) || std::isalpha(c)) {
            const bool number = std::isdigit(c) != 0;
            std::size_t end = i;
            while (end < text.size() &&
                   (number ? std::isdigit(static_cast<unsigned char>(text[end]))
                           : std::isalpha(static_cast<unsigned char>(text[end]))))
                ++end;
            tokens.push_back({number, std::string(text.substr(i, end - i))});
            i = end;
        } else if (c == ' ' || c == '.' || c == '-' || c == '/' || c == ',' || c == '\t') {
            ++i;
        } else {
            return std::nullopt;
        }
    }
    return tokens;
}

std::optional<int> MonthOfName(std::string name) {
    if (name.size() < 3) return std::nullopt;
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static constexpr std::string_view kFull[12] = {"january",   "february", "march",    "april",
                                                   "may",       "june",     "july",     "august",
                                                   "september", "october",  "november", "december"};
    for (int m = 0; m < 12; ++m) {
        if (kFull[m].substr(0, name.size()) == name) return m + 1;
    }
    if (name == "jne") return 6;
    if (name == "jly") return 7;
    return std::nullopt;
}

bool Exists(const Date& date) {
    return DayNumber(date.year, date.month, date.day).has_value();
}

std::optional<Date> WithYear(int day, int month, std::optional<std::string> yearText,
                             const Date& today) {
    if (!yearText) {
        // The latest such day not after today (29 February goes back to a leap year).
        for (int year = today.year; year > today.year - 8; --year) {
            const Date date{year, month, day};
            if (Exists(date) && date <= today) return date;
        }
        return std::nullopt;
    }
    int year = std::stoi(*yearText);
    if (yearText->size() == 2) {
        year += 2000;
        if (year > today.year + 1) year -= 100;
    } else if (yearText->size() != 4) {
        return std::nullopt;
    }
    const Date date{year, month, day};
    if (!Exists(date)) return std::nullopt;
    return date;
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
    const MoveNode* last = session.app.rootNode;
    while (const MoveNode* next = NextGameChild(*last))
        last = next;
    return last == session.app.rootNode ? std::string() : last->ShortMove.Str();
}

}  // namespace

std::optional<Date> ParseMoveDate(std::string_view text, Date today) {
    const std::optional<std::vector<DateToken>> parsed = DateTokens(text);
    if (!parsed || parsed->size() < 2 || parsed->size() > 3) return std::nullopt;
    const std::vector<DateToken>& t = *parsed;
    for (const DateToken& token : t) {
        if (token.number && token.text.size() > 4) return std::nullopt;
    }
    if (!t[0].number) return std::nullopt;
    const int first = std::stoi(t[0].text);
    std::optional<std::string> third;
    if (t.size() == 3) {
        if (!t[2].number) return std::nullopt;
        third = t[2].text;
    }
    if (!t[1].number) {  // 7 Mar 26
        const std::optional<int> month = MonthOfName(t[1].text);
        if (!month || t[0].text.size() > 2) return std::nullopt;
        return WithYear(first, *month, third, today);
    }
    const int second = std::stoi(t[1].text);
    if (t[0].text.size() == 4) {  // 2026.03.07
        if (!third || third->size() > 2) return std::nullopt;
        const Date date{first, second, std::stoi(*third)};
        if (!Exists(date)) return std::nullopt;
        return date;
    }
    if (t[0].text.size() > 2 || t[1].text.size() > 2) return std::nullopt;
    if (second < 1 || second > 12) return std::nullopt;
    return WithYear(first, second, third, today);  // 07/03/2026, day first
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
        row.since = changed;
        row.source = WaitingSince::FileChanged;
    }
    if (row.since) {
        const auto from = DayNumber(row.since->year, row.since->month, row.since->day);
        const auto to = DayNumber(today.year, today.month, today.day);
        if (from && to) row.days = *to - *from;
    }
    return row;
}

AwaitingReport GamesAwaiting(const fs::path& folder, Platform& platform, AwaitingOrder order) {
    AwaitingReport report;
    report.folder = folder;
    const Date today = platform.Today();
    std::string bytes;
    GameLineReader reader;
    ForEachGameFile(
        folder,
        [&](const fs::path& file) {
            std::optional<GameLineSummary> game;
            if (ReadWholeFileInto(file, bytes)) game = reader.Read(bytes);
            if (!game) {
                report.messages.push_back("Cannot read " + file.string());
                report.unreadable.push_back(file);
                return;
            }
            if (game->result != GameResult::Unknown || game->played == PlayedAs::Neither) return;
            std::optional<Date> changed;
            if (const std::optional<DateTime> time = platform.FileModificationTime(file))
                changed = time->date;
            std::optional<AwaitingRow> row = AwaitingRowFor(*game, file, changed, today);
            if (!row) return;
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
        if (a.days.has_value() != b.days.has_value()) return a.days.has_value();
        if (a.days && *a.days != *b.days) return *a.days > *b.days;
        return a.file < b.file;
    };
    auto clock = [order, today](const AwaitingRow& row) -> std::optional<long> {
        if (!row.server) return std::nullopt;
        return order == AwaitingOrder::TimePerMove ? MinutesPerMoveLeft(*row.server, today)
                                                   : MyMinutesNow(*row.server, today);
    };
    auto order_ = [&](const AwaitingRow& a, const AwaitingRow& b) {
        if (order != AwaitingOrder::LongestWait) {
            const std::optional<long> left = clock(a), right = clock(b);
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
    if (row.language != MoveLanguage::English) {
        for (char& c : move)
            c = DisplayLetter(row.language, c);
    }
    const int ply = row.plies + (row.whiteStarts ? 0 : 1);
    const int number = (ply + 1) / 2;
    return std::to_string(number) + (ply % 2 == 1 ? ". " : "... ") + move;
}

std::string LastMoveStored(const AwaitingRow& row) {
    return Trimmed(row.shortMove.empty() ? row.longMove : row.shortMove);
}

std::string IsoDateText(const std::optional<Date>& date) {
    if (!date) return "?";
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date->year, date->month, date->day);
    return text;
}

}  // namespace qor
