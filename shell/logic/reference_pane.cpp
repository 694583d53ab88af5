/*
 * Turns the answers of a reference index into display rows, captions and game lines, and turns
 * clicks and typed filters back into moves and filter values. OpeningTreeState keeps the
 * collections, the chosen one, its open index, the filter and the sort order. Tree, Games and
 * ReadGame go through Index, which opens the index on demand or gives the reason it cannot. The
 * chosen place is either empty or a valid place in the collections, which the code relies on when
 * it dereferences it.
 */
#include "shell/logic/reference_pane.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/movegen.h"
#include "core/notation.h"
#include "core/refresh.h"
#include "shell/logic/move_entry.h"

namespace qor {

namespace {

// A score below 0 stands for no finished game and gives blank text; 0.545 gives "54.5%".
std::string Percent(double score) {
    if (score < 0) return {};
    char text[16];
    std::snprintf(text, sizeof text, "%.1f%%", 100 * score);
    return text;
}

std::string YearText(int year) {
    return year > 0 ? std::to_string(year) : std::string();
}

std::string NameOfFile(const std::filesystem::path& path) {
    return path.filename().string();
}

// The legal move a stored move stands for, with its check flag.
std::optional<LegalMove> LegalOf(const Position& position, reference::ReferenceMove stored) {
    const std::optional<Move> move = reference::LegalMoveFor(position, stored);
    if (!move) return std::nullopt;
    for (const LegalMove& legal : GenerateLegalMoves(position))
        if (legal.move == *move) return legal;
    return std::nullopt;
}

// The entry of the session's move list for a legal move, or empty when the list lacks it.
std::string EntryOf(const Session& session, const LegalMove& legal) {
    const std::string form = LongForm(legal);
    // An entry starts with two characters that are not part of the long form, so they are skipped
    // before comparing.
    for (const std::string& entry : session.app.legalMoves.longList)
        if (entry.size() > 2 && std::string_view(entry).substr(2) == form) return entry;
    return {};
}

// The move as the move list writes it; the index's English text when the session's list is
// not the position's (no game open).
std::string MoveTextOf(const Session& session, const reference::TreeRow& row) {
    if (!session.app.gameActive || !session.app.legalMoves.isFullList) return row.san;
    const std::optional<LegalMove> legal = LegalOf(session.position, row.move);
    if (!legal || EntryOf(session, *legal).empty()) return row.san;
    std::string text = DisplayFromStored(session, LongForm(*legal), 0, true);
    text.erase(0, text.find_first_not_of(' '));
    return text;
}

OpeningTreeRow RowOf(const reference::TreeRow& row, std::string moveText) {
    OpeningTreeRow out;
    out.move = row.move;
    out.moveText = std::move(moveText);
    out.games = row.games;
    out.gamesText = GroupedNumber(row.games);
    out.score = row.score;
    out.scoreText = Percent(row.score);
    // Without games the bar stays at zero, which avoids dividing by zero. With 10 games, 4 White
    // wins, 3 draws and 2 Black wins the parts are 0.4, 0.3 and 0.2; the remaining 0.1 is the
    // unfinished game.
    if (row.games > 0) {
        const double games = static_cast<double>(row.games);
        out.bar = {static_cast<double>(row.whiteWins) / games,
                   static_cast<double>(row.draws) / games,
                   static_cast<double>(row.blackWins) / games};
    }
    // The number keeps its fraction for sorting while the text is rounded: 1997.6 shows as 1998.
    out.averageYear = row.averageYear;
    out.averageYearText = row.averageYear > 0
                              ? YearText(static_cast<int>(std::lround(row.averageYear)))
                              : std::string();
    out.lastYear = row.lastYear;
    out.lastYearText = YearText(row.lastYear);
    if (!row.player.empty()) {
        out.playerText = row.player;
        if (row.playerRating > 0)
            out.playerText += " " + std::to_string(row.playerRating);
        else if (row.playerYear > 0)
            out.playerText += ", " + std::to_string(row.playerYear);
    }
    return out;
}

std::string Rated(const std::string& name, int rating) {
    return rating > 0 ? name + " (" + std::to_string(rating) + ")" : name;
}

// A number typed into a filter control: blank is 0; nullopt when it is no number.
std::optional<int> NumberIn(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return 0;
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "19x" stops early, a value too large for int reports an
    // error, and "-5" parses but is refused as negative.
    if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

}  // namespace

std::string GroupedNumber(std::int64_t n) {
    std::string digits = std::to_string(n < 0 ? -n : n);
    // Works from the right so that places further left stay valid: 1234567 becomes 1234,567 and
    // then 1,234,567. Stopping at 0 keeps a comma from leading a three-digit number.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return n < 0 ? "-" + digits : digits;
}

OpeningTreeDisplay TreeDisplayFor(const Session& session, const reference::TreeAnswer& answer) {
    OpeningTreeDisplay display;
    display.messages = answer.outcome.reasons;
    for (const reference::TreeRow& row : answer.rows)
        display.rows.push_back(RowOf(row, MoveTextOf(session, row)));
    if (answer.total.games > 0) display.total = RowOf(answer.total, "");
    return display;
}

void SortTreeRows(std::vector<OpeningTreeRow>& rows, TreeColumn column, bool reversed) {
    // Numeric columns sort through one double. A score of -1, meaning nothing finished, falls
    // below every real score, so those rows come last, or first when reversed.
    const auto key = [column](const OpeningTreeRow& row) -> double {
        switch (column) {
            case TreeColumn::Games:
                return static_cast<double>(row.games);
            case TreeColumn::Score:
                return row.score;
            case TreeColumn::Results:
                return row.bar.white - row.bar.black;
            case TreeColumn::AverageYear:
                return row.averageYear;
            case TreeColumn::LastYear:
                return row.lastYear;
            default:
                return 0;
        }
    };
    const bool byText = column == TreeColumn::Move || column == TreeColumn::Player;
    // A stable sort with strict comparisons in both directions keeps equal rows in their given
    // order even when reversed, which reversing the sorted list would not do.
    std::stable_sort(
        rows.begin(), rows.end(), [&](const OpeningTreeRow& a, const OpeningTreeRow& b) {
            if (byText) {
                const std::string& x = column == TreeColumn::Move ? a.moveText : a.playerText;
                const std::string& y = column == TreeColumn::Move ? b.moveText : b.playerText;
                return reversed ? x > y : x < y;
            }
            return reversed ? key(a) < key(b) : key(a) > key(b);
        });
}

bool PlayTreeMove(Session& session, reference::ReferenceMove move) {
    if (!session.app.gameActive || session.app.setUpMode) return false;
    const std::optional<LegalMove> legal = LegalOf(session.position, move);
    if (!legal) return false;
    std::string entry = EntryOf(session, *legal);
    if (entry.empty()) {  // the list is narrowed to one piece's moves
        RebuildLegalMoves(session);
        entry = EntryOf(session, *legal);
    }
    if (entry.empty()) return false;
    PlayEntry(session, entry, false);
    return true;
}

FilterReading ReadFilter(const FilterControls& controls) {
    FilterReading reading;
    reference::GameFilter& filter = reading.filter;
    filter.player = controls.player;
    // For a name of blanks only, both searches fail: the first erase removes everything, and npos
    // + 1 wraps to 0, so the second works on an empty string.
    filter.player.erase(0, filter.player.find_first_not_of(' '));
    filter.player.erase(filter.player.find_last_not_of(' ') + 1);
    filter.colour = controls.colour;
    const std::optional<int> since = NumberIn(controls.sinceYear);
    const std::optional<int> until = NumberIn(controls.untilYear);
    const std::optional<int> rating = NumberIn(controls.minimumRating);
    // Only the first problem is reported. The numbers are stored after the check, so a reading
    // with an error has just the player and colour filled in.
    if (!since) {
        reading.error = "The first year must be a number such as 1990";
    } else if (!until) {
        reading.error = "The last year must be a number such as 2020";
    } else if (!rating) {
        reading.error = "The least rating must be a number such as 2300";
    } else if (*since > 0 && *until > 0 && *since > *until) {
        // Compared only when both are given, since a blank reads as 0: 2020 to 1990 is refused,
        // 2020 to blank is not.
        reading.error = "The first year comes after the last";
    }
    if (!reading.error.empty()) return reading;
    filter.sinceYear = *since;
    filter.untilYear = *until;
    filter.minimumRating = *rating;
    filter.results =
        static_cast<std::uint8_t>((controls.whiteWins ? reference::results::WhiteWins : 0) |
                                  (controls.draws ? reference::results::Draws : 0) |
                                  (controls.blackWins ? reference::results::BlackWins : 0));
    // Unfinished games go with the full set of results only.
    if (controls.whiteWins && controls.draws && controls.blackWins)
        filter.results = reference::results::All;
    return reading;
}

std::optional<OpponentFilter> OpponentFilterFor(const Session& session) {
    if (!session.app.gameActive || session.header.IPlayed == PlayedAs::Neither) return std::nullopt;
    // Neither has been ruled out, so anything but White means Black. The opponent is the other
    // side: a user who played White gets the Black player's name and colour.
    const bool iAmWhite = session.header.IPlayed == PlayedAs::White;
    std::string name(iAmWhite ? session.header.Black.View() : session.header.White.View());
    name.erase(0, name.find_first_not_of(' '));
    name.erase(name.find_last_not_of(' ') + 1);
    // PGN writes "?" for an unknown name, which would be useless as a filter.
    if (name.empty() || name == "?") return std::nullopt;
    OpponentFilter opponent;
    opponent.caption = "Games of " + name + " as " + (iAmWhite ? "Black" : "White");
    opponent.controls.player = name;
    opponent.controls.colour =
        iAmWhite ? reference::PlayerColour::Black : reference::PlayerColour::White;
    return opponent;
}

// ---- OpeningTreeState ---------------------------------------------------------------------

void OpeningTreeState::LoadCollections(const std::filesystem::path& startDirectory) {
    std::optional<std::filesystem::path> before;
    // Remembered by PGN path, because the place in the list can shift when it is reloaded.
    if (chosen_) before = collections_[*chosen_].pgn;
    collections_ = reference::LoadCollections(startDirectory);
    chosen_.reset();
    for (std::size_t i = 0; i < collections_.size(); ++i)
        if (before && collections_[i].pgn == *before) chosen_ = i;
    if (!chosen_ && !collections_.empty()) chosen_ = 0;
    // An open index is kept only if the same PGN is still chosen; otherwise it would answer for
    // another collection. The earlier tests guard both dereferences.
    if (!chosen_ || !before || collections_[*chosen_].pgn != *before) index_.reset();
}

void OpeningTreeState::Choose(std::size_t which) {
    // Choosing the current collection again is ignored, which keeps its index open; a place past
    // the end changes nothing.
    if (which >= collections_.size() || chosen_ == which) return;
    chosen_ = which;
    index_.reset();
}

Position OpeningTreeState::PositionOf(const Session& session) {
    return session.app.gameActive ? session.position : InitialPosition();
}

// The pointer is borrowed from index_ and becomes invalid when Close, Choose, LoadCollections or a
// later call here drops the index, so callers use it at once. The reason is written only on
// failure.
const reference::ReferenceIndex* OpeningTreeState::Index(std::string& why) {
    if (!chosen_) {
        why = "No reference collection: add one under Library > Reference collections";
        return nullptr;
    }
    const reference::Collection& collection = collections_[*chosen_];
    if (index_ && !index_->IsCurrent()) index_.reset();  // the PGN changed under it
    if (!index_) {
        reference::OpenAnswer opened = reference::ReferenceIndex::Open(collection.indexFolder);
        if (!opened.index) {
            // The check's reason comes first, then the first reason of the open, then "no index".
            std::string reason = opened.check.reason;
            if (reason.empty() && !opened.outcome.reasons.empty())
                reason = opened.outcome.reasons.front();
            why = NameOfFile(collection.pgn) + ": " +
                  (reason.empty() ? std::string("no index") : reason) +
                  " - build it under Library > Reference collections";
            return nullptr;
        }
        index_ = std::move(opened.index);
    }
    return index_.get();
}

OpeningTreeDisplay OpeningTreeState::Tree(const Session& session) {
    std::string why;
    const reference::ReferenceIndex* index = Index(why);
    if (index == nullptr) {
        OpeningTreeDisplay display;
        display.caption = why;
        return display;
    }
    const reference::TreeAnswer answer = index->Tree(PositionOf(session), filter_);
    OpeningTreeDisplay display = TreeDisplayFor(session, answer);
    SortTreeRows(display.rows, column_, reversed_);
    const std::string name = NameOfFile(collections_[*chosen_].pgn);
    // A failure's reason takes precedence over the count, so a failed query is not reported as a
    // position without games.
    if (!answer.outcome.ok && !answer.outcome.reasons.empty())
        display.caption = answer.outcome.reasons.front();
    else if (answer.total.games == 0)
        display.caption = "No games reach this position in " + name;
    else
        display.caption = GroupedNumber(answer.total.games) +
                          (answer.total.games == 1 ? " game in " : " games in ") + name;
    return display;
}

ReferenceGameList OpeningTreeState::Games(const Session& session, std::size_t limit) {
    ReferenceGameList list;
    std::string why;
    const reference::ReferenceIndex* index = Index(why);
    // The list stays empty, caption included; Tree shows the reason for the same state.
    if (index == nullptr) return list;
    const reference::GameListAnswer answer = index->Games(PositionOf(session), filter_, limit);
    for (const reference::GameRow& row : answer.rows) {
        ReferenceGameLine line;
        line.number = row.number;
        line.white = Rated(row.white, row.whiteRating);
        line.black = Rated(row.black, row.blackRating);
        line.year = YearText(row.year);
        line.result = reference::ResultText(row.result);
        line.event = row.event;
        list.lines.push_back(std::move(line));
    }
    // After a failure's reason, the caption depends on the lines received, not on the limit: 100
    // lines of a total of 1,234 read as a cut list.
    if (!answer.outcome.ok && !answer.outcome.reasons.empty())
        list.caption = answer.outcome.reasons.front();
    else if (answer.total > static_cast<std::int64_t>(list.lines.size()))
        list.caption = "First " + GroupedNumber(static_cast<std::int64_t>(list.lines.size())) +
                       " of " + GroupedNumber(answer.total) + " games";
    else
        list.caption = GroupedNumber(answer.total) + (answer.total == 1 ? " game" : " games");
    return list;
}

// Takes the number shown in the game list, not a place in it; with no index the reason travels in
// the returned outcome.
reference::GameText OpeningTreeState::ReadGame(std::int64_t number, const Position& reached) {
    std::string why;
    const reference::ReferenceIndex* index = Index(why);
    if (index == nullptr) {
        reference::GameText text;
        text.outcome.reasons.push_back(why);
        return text;
    }
    return index->ReadGame(number, &reached);
}

}  // namespace qor
