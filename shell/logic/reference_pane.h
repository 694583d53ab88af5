// The opening tree pane (View > Opening tree): for the board's position, one row per move
// played there in a reference collection, with its games, score, results bar, years and
// player; the filters above it and the games that reached the position below it. The window
// draws the rows; here they are plain data, so that the pane can be checked without a window.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/session.h"
#include "reference/collection.h"
#include "reference/game_filter.h"
#include "reference/reference_index.h"

namespace qor {

// The pane's hint, shown while hints are on.
inline constexpr std::string_view kOpeningTreeHint =
    "Click on a move to play it; double-click on a game to open it at this position";

// The results of a row as parts of its width, White's wins first; they add up to the share
// of finished games (1 when none is unfinished).
struct ResultBar {
    double white = 0;
    double draw = 0;
    double black = 0;
    bool operator==(const ResultBar&) const = default;
};

enum class TreeColumn { Move, Games, Score, Results, AverageYear, LastYear, Player };

struct OpeningTreeRow {
    reference::ReferenceMove move;
    std::string moveText;  // in the user's notation and move language (Windows-1252)
    std::int64_t games = 0;
    std::string gamesText;  // "12,345"
    double score = -1;      // for the side to move, 0 to 1; below 0 when nothing finished
    std::string scoreText;  // "54.5%", or "" when nothing finished
    ResultBar bar;
    double averageYear = 0;
    std::string averageYearText;  // "1998", or "" when no game has a year
    int lastYear = 0;
    std::string lastYearText;
    std::string playerText;  // "Olsen, Olga 2450" or "Olsen, Olga 1999"
};

struct OpeningTreeDisplay {
    // "1,234 games in refs.pgn", "Not in refs.pgn", or why there is no tree.
    std::string caption;
    std::vector<OpeningTreeRow> rows;
    std::optional<OpeningTreeRow> total;  // the position's own figures, when it has games
    std::vector<std::string> messages;    // the index's reasons, for the caption's tooltip
};

// One row of the game list below the tree.
struct ReferenceGameLine {
    std::int64_t number = 0;
    std::string white;  // "Olsen, Olga (2450)"
    std::string black;
    std::string year;  // "" when not given
    std::string result;
    std::string event;
};

struct ReferenceGameList {
    std::vector<ReferenceGameLine> lines;
    std::string caption;  // "First 100 of 1,234 games" or "3 games"
};

// "1,234,567".
std::string GroupedNumber(std::int64_t n);

// The tree's rows for an answer of the index, the moves written as the move list writes
// them in the session's position (its LegalMoveList must be the position's).
OpeningTreeDisplay TreeDisplayFor(const Session& session, const reference::TreeAnswer& answer);

// Sorts by a column: games, score, results (White's share less Black's) and years highest
// first, moves and players in text order; `reversed` turns the order round. Equal rows keep
// their order.
void SortTreeRows(std::vector<OpeningTreeRow>& rows, TreeColumn column, bool reversed);

// A click on a row: plays the move as the board would (PlayEntry with its list entry, so a
// move already in the tree is followed and a new one added). False when the move is not
// legal in the session's position (then nothing happens).
bool PlayTreeMove(Session& session, reference::ReferenceMove move);

// ---- Filters ---------------------------------------------------------------------------------

// The filter controls as the user left them: texts as typed.
struct FilterControls {
    std::string player;
    reference::PlayerColour colour = reference::PlayerColour::Either;
    std::string sinceYear;
    std::string untilYear;
    std::string minimumRating;
    bool whiteWins = true;
    bool draws = true;
    bool blackWins = true;
    bool operator==(const FilterControls&) const = default;
};

struct FilterReading {
    reference::GameFilter filter;
    std::string error;  // a sentence naming the control that holds no number; empty when fine
};

FilterReading ReadFilter(const FilterControls& controls);

// The one-click opponent filter from the open game's players and my colour: "Games of
// Olsen, Olga as Black". None when no game is open, the user's colour is not set or the
// opponent has no name.
struct OpponentFilter {
    std::string caption;
    FilterControls controls;  // the player and colour set, the rest open
};
std::optional<OpponentFilter> OpponentFilterFor(const Session& session);

// ---- The pane's state ------------------------------------------------------------------------

// What the pane shows and keeps: the registered collections, the chosen one open, the filter
// and the sort order. The window asks it for the tree and the game list whenever the board
// changes.
class OpeningTreeState {
  public:
    // Reads the registered collections of the working folder; the first becomes the chosen
    // one unless the one chosen before is still registered.
    void LoadCollections(const std::filesystem::path& startDirectory);
    const std::vector<reference::Collection>& Collections() const { return collections_; }
    // Chooses a collection by its place in Collections(); the index is opened on next use.
    void Choose(std::size_t which);
    std::optional<std::size_t> Chosen() const { return chosen_; }

    void SetFilter(const reference::GameFilter& filter) { filter_ = filter; }
    const reference::GameFilter& Filter() const { return filter_; }
    void SetSort(TreeColumn column, bool reversed) {
        column_ = column;
        reversed_ = reversed;
    }
    TreeColumn SortColumn() const { return column_; }
    bool SortReversed() const { return reversed_; }

    // The position the pane shows for the session: the board's.
    static Position PositionOf(const Session& session);

    OpeningTreeDisplay Tree(const Session& session);
    ReferenceGameList Games(const Session& session, std::size_t limit = 100);
    // The game list's game number `number`, read from its PGN, for the read-only window.
    reference::GameText ReadGame(std::int64_t number, const Position& reached);

    // Closes the open index (before a build replaces it, and after one).
    void Close() { index_.reset(); }

  private:
    // The chosen index, opened if need be; null with the reason in `why`.
    const reference::ReferenceIndex* Index(std::string& why);

    std::vector<reference::Collection> collections_;
    std::optional<std::size_t> chosen_;
    std::unique_ptr<reference::ReferenceIndex> index_;
    reference::GameFilter filter_;
    TreeColumn column_ = TreeColumn::Games;
    bool reversed_ = false;
};

}  // namespace qor
