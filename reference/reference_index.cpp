/*
 * Answers questions about a position from sorted records of (key with move, game number). Open
 * checks the manifest before it maps the index files, and each query first compares the PGN's size
 * and time with that manifest, since a changed PGN would no longer match the stored offsets. Tree
 * and Games turn the position into a key, take that key's range of records and step through it one
 * group of equal key and move at a time. Tree sums each group into a row, while Games merges the
 * groups by game number. The functions at the end turn typed text into positions and stored moves
 * into legal ones.
 */
#include "reference/reference_index.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <queue>

#include "reference/file_io.h"
#include "reference/index_data.h"
#include "reference/index_state.h"
#include "reference/move_figures.h"
#include "reference/pgn_games.h"
#include "reference/position_key.h"

namespace qor::reference {

namespace {

// The low 15 bits hold the packed move. PackMove gives no move the value 0, so 0 there marks a
// record with no move to follow: the game reached the position but the index has no continuation
// for it.
bool IsEndOfLine(std::uint64_t keyMove) {
    return (keyMove & 0x7FFF) == 0;
}

// The side to move has a flag of its own in the stored value, outside the 15 bits of the move, so
// records of the wrong side can be dropped without looking for a legal move.
bool MoverIsBlack(std::uint64_t keyMove) {
    return (keyMove & kBlackMoves) != 0;
}

}  // namespace

// The state behind one opened index. Queries are const and may share it, so the remembered player
// match is mutable and has a mutex; playerText and playerMatches belong together and are touched
// only under that lock.
struct ReferenceIndex::Files {
    std::filesystem::path folder;
    IndexData data;
    // The players the last filter named, kept for the next query with the same text.
    mutable std::mutex playerMutex;
    mutable std::string playerText;
    mutable std::vector<bool> playerMatches;

    // A PGN whose stamp cannot be had counts as changed, so a file that was moved or deleted makes
    // queries refuse with the stale reason. Only size and time are compared; the contents are not
    // read.
    bool Current() const {
        std::error_code error;
        const auto stamp = files::StampOf(data.Manifest().pgn, error);
        return stamp && stamp->size == data.Manifest().pgnSize &&
               stamp->time == data.Manifest().pgnTime;
    }

    std::string StaleReason() const {
        return "The PGN file " + data.Manifest().pgn +
               " has changed since its index was built; build the index again.";
    }

    // Which players the filter's text names (empty when it names none).
    std::vector<bool> PlayersNamed(const std::string& typed) const {
        std::lock_guard lock(playerMutex);
        // The size test also covers the first call, when playerText is still empty and could equal
        // the typed text although nothing has been matched yet. The list has one entry for each
        // player number, and a text that matches nobody leaves them all false.
        if (typed != playerText || playerMatches.size() != data.Players().Count()) {
            playerMatches.assign(data.Players().Count(), false);
            const PlayerMatcher matcher(typed);
            for (std::uint64_t i = 0; i < data.Players().Count(); ++i)
                playerMatches[i] = matcher.Matches(data.Players().At(i));
            playerText = typed;
        }
        // Returned as a copy made while the lock is held, so a later query with another name can
        // refill the list without disturbing a query still using this one.
        return playerMatches;
    }
};

namespace {

// A filter made ready for one query.
class GameTest {
  public:
    // Keeps a reference to the filter, so the filter must outlive the test; the player list is
    // moved in and owned. Tree and Games build it as a local from their own parameter, which meets
    // this.
    GameTest(const GameFilter& filter, std::vector<bool> players)
        : filter_(filter), players_(std::move(players)), any_(filter.IsEmpty()) {}
    bool Passes(const files::GameRecord& g) const {
        if (any_) return true;
        if (!filter_.player.empty()) {
            // A player number beyond the list counts as no match, which also covers the empty list
            // passed when the filter names no player.
            const bool white = g.white < players_.size() && players_[g.white];
            const bool black = g.black < players_.size() && players_[g.black];
            switch (filter_.colour) {
                case PlayerColour::White:
                    if (!white) return false;
                    break;
                case PlayerColour::Black:
                    if (!black) return false;
                    break;
                case PlayerColour::Either:
                    if (!white && !black) return false;
                    break;
            }
        }
        // A game without a year (0) fails as soon as either bound is set. The explicit test
        // matters most for the upper bound: with untilYear 1990, a year of 0 would otherwise pass
        // as being early enough.
        if (filter_.sinceYear != 0 && (g.year == 0 || g.year < filter_.sinceYear)) return false;
        if (filter_.untilYear != 0 && (g.year == 0 || g.year > filter_.untilYear)) return false;
        // Both players must reach the minimum, and a missing rating of 0 fails it. With a minimum
        // of 2400, a game of 2500 against 2390 is left out.
        if (filter_.minimumRating != 0 &&
            (g.whiteElo < filter_.minimumRating || g.blackElo < filter_.minimumRating))
            return false;
        // Starting from Unfinished makes every result other than the two wins and the draw fall
        // under that bit, GameResult::Unknown included.
        std::uint8_t bit = results::Unfinished;
        if (g.result == GameResult::WhiteWins) bit = results::WhiteWins;
        if (g.result == GameResult::Draw) bit = results::Draws;
        if (g.result == GameResult::BlackWins) bit = results::BlackWins;
        return (filter_.results & bit) != 0;
    }
    bool Any() const { return any_; }

  private:
    const GameFilter& filter_;
    std::vector<bool> players_;
    bool any_;
};

void FillRow(TreeRow& row, const files::SummaryRecord& s, bool blackToMove, const IndexData& data) {
    row.games = s.games;
    row.whiteWins = s.whiteWins;
    row.draws = s.draws;
    row.blackWins = s.blackWins;
    // Unfinished games stay out of the divisor. With 3 White wins, 2 draws and 1 Black win the
    // score is (3 + 1) / 6, about 0.67, with White to move, and (1 + 1) / 6, about 0.33, with
    // Black to move. When nothing was decided the row keeps its initial -1.
    const std::int64_t decided = row.whiteWins + row.draws + row.blackWins;
    if (decided > 0) {
        const double wins = static_cast<double>(blackToMove ? row.blackWins : row.whiteWins);
        row.score = (wins + 0.5 * static_cast<double>(row.draws)) / static_cast<double>(decided);
    }
    row.averageYear =
        s.yearCount > 0 ? static_cast<double>(s.yearSum) / static_cast<double>(s.yearCount) : 0;
    row.lastYear = s.lastYear;
    // Game numbers start at 1, so 0 means no best game. The upper bound is tested before the
    // record is fetched, because the number comes from the index files. The name and rating are
    // those of the side that chose the move.
    if (s.bestGame != 0 && s.bestGame <= data.GameCount()) {
        const auto g = data.Game(s.bestGame);
        row.player = std::string(data.Players().At(blackToMove ? g.black : g.white));
        row.playerRating = blackToMove ? g.blackElo : g.whiteElo;
        row.playerYear = g.year;
    }
}

// Adds one move's figures to the position's total.
void AddTo(MoveFigures& total, const MoveFigures& part) {
    auto& t = total.s;
    const auto& p = part.s;
    t.games += p.games;
    t.whiteWins += p.whiteWins;
    t.draws += p.draws;
    t.blackWins += p.blackWins;
    t.yearSum += p.yearSum;
    t.yearCount += p.yearCount;
    t.lastYear = std::max(t.lastYear, p.lastYear);
    // The higher rating wins, then the later year, then the higher game number: a 2700 game of
    // 1999 beats a 2650 game of 2010, and among equal ratings the 2010 game would win. The first
    // part with a best game is taken whatever its rating. The year lies outside the summary
    // record, so it has to be copied along with the other two.
    if (p.bestGame != 0 && (t.bestGame == 0 || p.bestRating > t.bestRating ||
                            (p.bestRating == t.bestRating &&
                             (part.bestYear > total.bestYear ||
                              (part.bestYear == total.bestYear && p.bestGame > t.bestGame))))) {
        t.bestGame = p.bestGame;
        t.bestRating = p.bestRating;
        total.bestYear = part.bestYear;
    }
}

// The end of the records of one key and move that start at `from`: galloping, then halving,
// so that a move of a million games costs a few dozen reads, not a million.
std::uint64_t GroupEnd(const IndexData& data, std::uint64_t from, std::uint64_t last,
                       std::uint64_t keyMove) {
    // Needs from < last and equal keyMove values lying next to each other. For a group at 10 to 15
    // with last = 100, the probes at 11, 12 and 14 match and 18 does not, leaving low = 15 and
    // high = 18. Halving then tries 16 (no match) and 15 (match) and returns 16.
    std::uint64_t low = from + 1;  // the first record not known to be in the group
    std::uint64_t step = 1;
    std::uint64_t high = low;
    while (high < last && data.Position(high).keyMove == keyMove) {
        low = high + 1;
        step *= 2;
        high = std::min(last, from + step);
    }
    high = std::min(high, last);
    // Everything below low is in the group, and high is either last or a record outside it. Both
    // hold at each turn, so the loop ends with low one past the group's final record.
    while (low < high) {
        const std::uint64_t mid = low + (high - low) / 2;
        if (data.Position(mid).keyMove == keyMove) {
            low = mid + 1;
        } else {
            high = mid;
        }
    }
    return low;
}

// The number must lie in 1 to GameCount; Games checks that before calling. Names and event are
// copied into strings of the row's own, so the answer does not depend on the index staying open.
GameRow RowOf(const IndexData& data, std::uint32_t number) {
    const auto g = data.Game(number);
    GameRow row;
    row.number = number;
    row.white = std::string(data.Players().At(g.white));
    row.black = std::string(data.Players().At(g.black));
    row.whiteRating = g.whiteElo;
    row.blackRating = g.blackElo;
    row.year = g.year;
    row.result = g.result;
    row.event = std::string(data.Events().At(g.event));
    row.offset = g.offset;
    row.line = g.line;
    return row;
}

}  // namespace

ReferenceIndex::ReferenceIndex(std::unique_ptr<Files> files) : files_(std::move(files)) {}
// Defined here because the unique_ptr needs the complete type of Files to destroy it, and the
// header only declares that type.
ReferenceIndex::~ReferenceIndex() = default;

OpenAnswer ReferenceIndex::Open(const std::filesystem::path& indexFolder) {
    OpenAnswer answer;
    const ManifestCheck check = CheckManifest(indexFolder, {});
    answer.check = check.check;
    if (check.check.state != IndexState::UpToDate || !check.manifest) {
        // A manifest check that reports UpToDate but brings no manifest is turned into Missing, so
        // a refusal from here never carries the state UpToDate.
        if (check.check.state == IndexState::UpToDate) answer.check.state = IndexState::Missing;
        answer.outcome.reasons.push_back(check.check.reason.empty() ? "There is no index yet."
                                                                    : check.check.reason);
        return answer;
    }
    auto files = std::make_unique<Files>();
    files->folder = indexFolder;
    // Only reached with a manifest that matches its PGN. A problem found now lies in the index
    // files themselves, so it replaces the earlier state with Damaged.
    if (const auto problem = files->data.Open(indexFolder, *check.manifest)) {
        answer.check = IndexCheck{IndexState::Damaged, "The index " + indexFolder.string() +
                                                           " is damaged: " + *problem + "."};
        answer.outcome.reasons.push_back(answer.check.reason);
        return answer;
    }
    // The constructor is private, which std::make_unique could not call, hence the plain new
    // handed straight to the pointer.
    answer.index = std::unique_ptr<ReferenceIndex>(new ReferenceIndex(std::move(files)));
    answer.outcome.ok = true;
    return answer;
}

// Taken from the manifest as written at the build, with no look at the PGN, so it also answers
// when the PGN has since changed.
CollectionInfo ReferenceIndex::Info() const {
    const auto& m = files_->data.Manifest();
    CollectionInfo info;
    info.pgn = m.pgn;
    info.indexFolder = files_->folder;
    info.games = static_cast<std::int64_t>(m.games);
    info.positions = static_cast<std::int64_t>(m.positions);
    info.players = static_cast<std::int64_t>(m.players);
    info.depth = static_cast<int>(m.depth);
    info.hasRatings = m.hasRatings;
    info.unreadable = static_cast<std::int64_t>(m.unreadable);
    return info;
}

bool ReferenceIndex::IsCurrent() const {
    return files_->Current();
}

TreeAnswer ReferenceIndex::Tree(const Position& position, const GameFilter& filter) const {
    TreeAnswer answer;
    if (!files_->Current()) {
        answer.outcome.reasons.push_back(files_->StaleReason());
        return answer;
    }
    // Set before the position is converted: a position that cannot occur in chess is a valid
    // question with an empty answer, not a failure.
    answer.outcome.ok = true;
    const auto fast = FastPosition(position);
    if (!fast) return answer;
    const bool blackToMove = fast->sideToMove == Colour::Black;
    const IndexData& data = files_->data;
    const GameTest test(
        filter, filter.player.empty() ? std::vector<bool>{} : files_->PlayersNamed(filter.player));
    // A half-open range, empty when the key is not in the index; the loop then does nothing and
    // the total stays at 0 games.
    const auto [first, last] = data.RangeOfKey(PositionKey(*fast));
    MoveFigures total;
    for (std::uint64_t i = first; i < last;) {
        const std::uint64_t keyMove = data.Position(i).keyMove;
        const std::uint64_t end = GroupEnd(data, i, last, keyMove);
        const std::uint64_t from = i;
        // Moved on before the tests below, since each of them may continue; otherwise a skipped
        // group would be met again without end.
        i = end;
        // A record of the other side to move, or a move not legal here, is another position
        // under the same stored key.
        if (MoverIsBlack(keyMove) != blackToMove) continue;
        // Stays empty for records without a move. Those still count towards the position's total
        // but give no row.
        std::optional<FastMove> move;
        if (!IsEndOfLine(keyMove)) {
            move = FindLegal(*fast, UnpackMove(static_cast<std::uint16_t>(keyMove & 0x7FFF)));
            if (!move) continue;
        }
        MoveFigures figures;
        std::optional<files::SummaryRecord> summary;
        // A stored summary covers all games of the group, so it serves only when the filter lets
        // everything through. With a filter, or without a summary, the group's records are read
        // one by one.
        if (test.Any()) summary = data.Summary(keyMove);
        // Figures that do not fit the records are damage: counted from the records instead.
        if (summary &&
            (summary->games != end - from ||
             std::uint64_t{summary->whiteWins} + summary->draws + summary->blackWins >
                 summary->games ||
             summary->yearCount > summary->games || summary->bestGame > data.GameCount()))
            summary.reset();
        if (summary) {
            figures.s = *summary;
            // AddTo needs the best game's year to settle equal ratings, and the summary does not
            // hold it, so it is fetched from the game itself.
            if (summary->bestGame != 0 && summary->bestGame <= data.GameCount())
                figures.bestYear = data.Game(summary->bestGame).year;
        } else {
            for (std::uint64_t r = from; r < end; ++r) {
                const std::uint32_t number = data.Position(r).game;
                if (number == 0 || number > data.GameCount()) continue;
                const auto g = data.Game(number);
                if (test.Passes(g)) figures.Add(g, number, blackToMove);
            }
        }
        // A move whose games were all filtered out gives no row, rather than a row of zeros.
        if (figures.s.games == 0) continue;
        AddTo(total, figures);
        if (!move) continue;
        TreeRow row;
        row.move = ToReference(*move);
        row.san = SanText(*fast, *move);
        FillRow(row, figures.s, blackToMove, data);
        answer.rows.push_back(std::move(row));
    }
    FillRow(answer.total, total.s, blackToMove, data);
    // The SAN text settles equal counts, so the same question lists its rows in the same order:
    // with 40 games each, "Nc3" comes before "Nf3".
    std::sort(answer.rows.begin(), answer.rows.end(), [](const TreeRow& a, const TreeRow& b) {
        return a.games != b.games ? a.games > b.games : a.san < b.san;
    });
    return answer;
}

GameListAnswer ReferenceIndex::Games(const Position& position, const GameFilter& filter,
                                     std::size_t limit) const {
    GameListAnswer answer;
    if (!files_->Current()) {
        answer.outcome.reasons.push_back(files_->StaleReason());
        return answer;
    }
    answer.outcome.ok = true;
    const auto fast = FastPosition(position);
    if (!fast) return answer;
    const bool blackToMove = fast->sideToMove == Colour::Black;
    const IndexData& data = files_->data;
    const GameTest test(
        filter, filter.player.empty() ? std::vector<bool>{} : files_->PlayersNamed(filter.player));
    const auto [first, last] = data.RangeOfKey(PositionKey(*fast));
    // The groups of one key and move, each in rising game number, merged.
    struct Cursor {
        std::uint64_t at, end;
    };
    std::vector<Cursor> cursors;
    std::uint64_t candidates = 0;
    for (std::uint64_t i = first; i < last;) {
        const std::uint64_t keyMove = data.Position(i).keyMove;
        const std::uint64_t end = GroupEnd(data, i, last, keyMove);
        // The same test as in Tree: right side to move, and either no move or one that is legal
        // here. Records of another position that shares the stored key are passed over.
        const bool fits =
            MoverIsBlack(keyMove) == blackToMove &&
            (IsEndOfLine(keyMove) ||
             FindLegal(*fast, UnpackMove(static_cast<std::uint16_t>(keyMove & 0x7FFF))));
        if (fits) {
            cursors.push_back({i, end});
            candidates += end - i;
        }
        i = end;
    }
    // The comparison is reversed because a priority_queue keeps its largest element on top; this
    // way the top cursor is the one with the lowest game number. Groups holding games 3, 8 and 5
    // come out as 3, 5, 8.
    auto later = [&data](const Cursor& a, const Cursor& b) {
        return data.Position(a.at).game > data.Position(b.at).game;
    };
    std::priority_queue<Cursor, std::vector<Cursor>, decltype(later)> heads(later, cursors);
    std::int64_t total = 0;
    while (!heads.empty()) {
        Cursor c = heads.top();
        heads.pop();
        const std::uint32_t number = data.Position(c.at).game;
        // The cursor goes back only while it has records left, so each cursor in the queue points
        // at a readable one. The number was read beforehand, as the increment moves past it.
        if (++c.at < c.end) heads.push(c);
        if (number == 0 || number > data.GameCount()) continue;
        if (!test.Any() && !test.Passes(data.Game(number))) continue;
        ++total;
        // With a filter the merge runs on after the rows are full, because each remaining game
        // must be tested to be counted. Without one the count is known from the group sizes: with
        // a limit of 100 and 5000 records, it stops at the 101st.
        if (answer.rows.size() < limit) {
            answer.rows.push_back(RowOf(data, number));
        } else if (test.Any()) {
            // Without a filter every record left is a game of the position.
            total = static_cast<std::int64_t>(candidates);
            break;
        }
    }
    answer.total = total;
    return answer;
}

GameText ReferenceIndex::ReadGame(std::int64_t number, const Position* reached) const {
    GameText answer;
    const IndexData& data = files_->data;
    if (number < 1 || static_cast<std::uint64_t>(number) > data.GameCount()) {
        answer.outcome.reasons.push_back("The collection has no game " + std::to_string(number) +
                                         ".");
        return answer;
    }
    if (!files_->Current()) {
        answer.outcome.reasons.push_back(files_->StaleReason());
        return answer;
    }
    // The game's bytes run from `from` up to but not including `to`, as offsets in the PGN.
    const auto [from, to] = data.GameSpan(static_cast<std::uint64_t>(number));
    const auto& pgn = data.Manifest().pgn;
    const int fd = ::open(pgn.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        answer.outcome.reasons.push_back("Cannot read " + pgn + ": " +
                                         ReasonText({errno, std::generic_category()}) + ".");
        return answer;
    }
    answer.text.resize(static_cast<std::size_t>(to - from));
    std::size_t got = 0;
    // A read may return fewer bytes than asked for, so it repeats from where it stopped. An
    // interrupted call is tried again; the end of the file or another error ends the loop with got
    // short of the size.
    while (got < answer.text.size()) {
        const ssize_t n = ::pread(fd, answer.text.data() + got, answer.text.size() - got,
                                  static_cast<off_t>(from + got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // A partial game is never handed out: the text is cleared and the answer fails.
    if (got != answer.text.size()) {
        answer.text.clear();
        answer.outcome.reasons.push_back("Cannot read game " + std::to_string(number) + " of " +
                                         pgn + ": the file is shorter than its index says.");
        return answer;
    }
    while (!answer.text.empty() && (answer.text.back() == '\n' || answer.text.back() == '\r' ||
                                    answer.text.back() == ' ' || answer.text.back() == '\t'))
        answer.text.pop_back();
    if (reached != nullptr) {
        // If the given position is not one of chess, the text is still returned and ply keeps its
        // -1. The index depth is passed on as the limit of the search.
        if (const auto fast = FastPosition(*reached))
            answer.ply =
                PlyOfKey(answer.text, PositionKey(*fast), static_cast<int>(data.Manifest().depth));
    }
    answer.outcome.ok = true;
    return answer;
}

// ---- Positions and moves as a user gives them ----------------------------------------------

namespace {

Position PositionOf(const BitboardPosition& p) {
    Position position;
    ClearBoard(position);
    for (int square = 0; square < 64; ++square)
        position.Put(bitboard::FileOf(square), bitboard::RankOf(square), p.squares[square]);
    position.CastlingState = p.castlingState;
    position.EnPassantFile = p.enPassantFile;
    // Only the parity matters here, as it tells the side to move: even for White, odd for Black.
    // PositionFromText replaces it with the true count of half-moves.
    position.PlyCount = p.sideToMove == Colour::Black ? 1 : 0;
    return position;
}

// Promotion needs no field of its own, since the kind carries it.
Move CoreMove(const FastMove& m) {
    Move move;
    move.Kind = m.kind;
    move.FromFile = static_cast<std::uint8_t>(bitboard::FileOf(m.from));
    move.FromRank = static_cast<std::uint8_t>(bitboard::RankOf(m.from));
    move.ToFile = static_cast<std::uint8_t>(bitboard::FileOf(m.to));
    move.ToRank = static_cast<std::uint8_t>(bitboard::RankOf(m.to));
    return move;
}

}  // namespace

PositionAnswer PositionFromText(std::string_view text) {
    PositionAnswer answer;
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' ||
                             text.back() == '\r'))
        text.remove_suffix(1);
    // The board part of a FEN separates its 8 ranks with 7 slashes, which a list of moves does not
    // contain, so the count tells the two forms apart.
    if (std::count(text.begin(), text.end(), '/') >= 7) {
        const auto position = PositionFromFen(text);
        // Refuses both text that cannot be read and a readable board that is no position of chess,
        // such as one without a king. The position is returned as the FEN gave it.
        if (!position || !FastPosition(*position)) {
            answer.outcome.reasons.push_back("Not a position: " + std::string(text));
            return answer;
        }
        answer.position = *position;
        answer.outcome.ok = true;
        return answer;
    }
    BitboardPosition p = InitialFastPosition();
    int ply = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() &&
               (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r'))
            ++at;
        std::size_t end = at;
        while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '\n' &&
               text[end] != '\r')
            ++end;
        std::string_view token = text.substr(at, end - at);
        at = end;
        if (token.empty()) continue;
        // Castling written with zeros must keep its first digit, which would otherwise be stripped
        // as a move number. In "1.0-0" the digits stop at the dot, so the number goes and "0-0"
        // remains.
        if (!token.starts_with("0-0")) {
            std::size_t skip = 0;
            while (skip < token.size() && token[skip] >= '0' && token[skip] <= '9')
                ++skip;
            // Dots are removed only after digits: "12.Nf3" becomes "Nf3", "3...Nf6" becomes "Nf6",
            // and a lone "12." becomes empty and is skipped.
            if (skip > 0) {
                while (skip < token.size() && token[skip] == '.')
                    ++skip;
                token.remove_prefix(skip);
            }
            if (token.empty()) continue;
        }
        const auto move = DecodeMoveText(p, token);
        if (!move) {
            // ply counts the half-moves already played. With 3 played, 3 / 2 + 1 is 2 and the odd
            // count means Black is to move, so the reason reads "The move 2... " and then the
            // token.
            answer.outcome.reasons.push_back("The move " + std::to_string(ply / 2 + 1) +
                                             (ply % 2 == 1 ? "... " : ". ") + std::string(token) +
                                             " cannot be played.");
            return answer;
        }
        // Each move is decoded against the position left by the one before, so this must come
        // before the next token is read.
        bitboard::MakeMove(p, move->from, move->to, move->kind);
        ++ply;
    }
    answer.position = PositionOf(p);
    answer.position.PlyCount = ply;
    answer.outcome.ok = true;
    return answer;
}

// The answer is empty both when the position is not one of chess and when the move is not legal in
// it; a caller cannot tell the two apart.
std::optional<Move> LegalMoveFor(const Position& position, ReferenceMove move) {
    const auto fast = FastPosition(position);
    if (!fast) return std::nullopt;
    const auto legal = FindLegal(*fast, move);
    if (!legal) return std::nullopt;
    return CoreMove(*legal);
}

// Gives an empty string in the cases where LegalMoveFor gives nothing. The text is made from the
// legal move found, not from the stored one, because SanText needs the move's kind.
std::string SanOf(const Position& position, ReferenceMove move) {
    const auto fast = FastPosition(position);
    if (!fast) return {};
    const auto legal = FindLegal(*fast, move);
    if (!legal) return {};
    return SanText(*fast, *legal);
}

}  // namespace qor::reference
