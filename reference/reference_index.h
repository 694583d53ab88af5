// An index opened for questions: the tree of moves played in a position, the games that
// reached it, and one game's text read from the PGN by its offset. The index files are mapped
// from disk, not read in; a query touches only the pages it needs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/position.h"
#include "reference/collection.h"
#include "reference/game_filter.h"
#include "reference/reference_types.h"

namespace qor::reference {

// One move played in a position, over the games the filter lets through.
struct TreeRow {
    ReferenceMove move;
    std::string san;  // in English short algebraic notation ("Nf3", "O-O", "exd8=Q+")
    std::int64_t games = 0;
    std::int64_t whiteWins = 0;
    std::int64_t draws = 0;
    std::int64_t blackWins = 0;  // games - the three: unfinished games
    // Points per decided-or-drawn game for the side to move, 0 to 1 (wins + draws / 2 over
    // wins + draws + losses); below 0 when every game is unfinished.
    double score = -1;
    double averageYear = 0;  // over the games with a year; 0 when none has one
    int lastYear = 0;        // 0 when none has one
    // Of those who chose the move: the best-rated when the games have ratings, else the one
    // of the most recent game; empty when no name is known. Windows-1252.
    std::string player;
    int playerRating = 0;  // 0 when not rated
    int playerYear = 0;    // the year of that player's game, 0 when unknown
};

struct TreeAnswer {
    Outcome outcome;
    // The position's own figures: every game that reached it (also those that ended there or
    // went on past the index's depth), with their results, years and score as a row's.
    TreeRow total;
    std::vector<TreeRow> rows;  // most games first; equal counts by SAN
};

// A game that reached the position.
struct GameRow {
    std::int64_t number = 0;  // in the PGN, 1 = first
    std::string white;        // Windows-1252, as the tags give them
    std::string black;
    int whiteRating = 0;  // 0 when not given
    int blackRating = 0;
    int year = 0;  // 0 when not given
    GameResult result = GameResult::Unknown;
    std::string event;
    std::uint64_t offset = 0;  // of the game's first byte in the PGN
    std::int64_t line = 0;     // the line that byte starts, 1 = first
};

struct GameListAnswer {
    Outcome outcome;
    std::vector<GameRow> rows;  // by game number
    std::int64_t total = 0;     // games that match, of which the first `limit` are in rows
};

struct GameText {
    Outcome outcome;
    std::string text;  // the game's PGN bytes as they stand in the file, tags to result
    // The half-move at which the game reaches the position asked for (0: at its start);
    // -1 when no position was given or the game does not reach it within the index's depth.
    int ply = -1;
};

struct CollectionInfo {
    std::filesystem::path pgn;
    std::filesystem::path indexFolder;
    std::int64_t games = 0;
    std::int64_t positions = 0;
    std::int64_t players = 0;
    int depth = 0;
    bool hasRatings = false;  // some game has an Elo tag
    std::int64_t unreadable = 0;
};

class ReferenceIndex;

struct OpenAnswer {
    Outcome outcome;
    IndexCheck check;  // why it was refused: stale, grown, damaged, foreign, missing
    std::unique_ptr<ReferenceIndex> index;  // set only when the index is up to date and sound
};

class ReferenceIndex {
  public:
    // Opens the index in the folder after checking it against its PGN. Refuses a stale, grown,
    // damaged or foreign index and a missing one: build first (BuildIndex). Every file is
    // checked for size, header and the bounds of what it points to before it is used, so a
    // query never reads outside the mapped files.
    static OpenAnswer Open(const std::filesystem::path& indexFolder);

    ~ReferenceIndex();
    ReferenceIndex(const ReferenceIndex&) = delete;
    ReferenceIndex& operator=(const ReferenceIndex&) = delete;

    CollectionInfo Info() const;

    // True if the PGN still has the size and time the index was built from; a caller that
    // keeps the index open checks this before a query and reopens (after a build) if not.
    bool IsCurrent() const;

    // The moves played in the position (the board, side to move, castling rights and the
    // en-passant square when a capture is possible: transpositions meet) over the games the
    // filter lets through. A position not in the index gives no rows and a total of 0 games.
    TreeAnswer Tree(const Position& position, const GameFilter& filter = {}) const;

    // The games that reached the position, filtered, the first `limit` of them by number.
    GameListAnswer Games(const Position& position, const GameFilter& filter = {},
                         std::size_t limit = 100) const;

    // The text of game `number` (1 = first) read from the PGN at its offset; with `reached`,
    // the ply at which the game reaches that position. Fails with a reason when the PGN has
    // changed since the build.
    GameText ReadGame(std::int64_t number, const Position* reached = nullptr) const;

  private:
    struct Files;
    explicit ReferenceIndex(std::unique_ptr<Files> files);
    std::unique_ptr<Files> files_;
};

// ---- Positions and moves as a user gives them --------------------------------------------

struct PositionAnswer {
    Outcome outcome;
    Position position;
};

// A FEN line, or moves from the initial position in short or long algebraic notation with or
// without move numbers ("1. e4 c5 2. Nf3", "e2-e4 c7-c5", "e4 c5 Nf3"; empty: the initial
// position). The reason names the first move that cannot be played.
PositionAnswer PositionFromText(std::string_view text);

// The legal move of the position a stored move stands for; nothing when it is not legal
// there (a key collision, or a caller's slip).
std::optional<Move> LegalMoveFor(const Position& position, ReferenceMove move);

// The short algebraic text of a legal move, English letters, with "+" or "#".
std::string SanOf(const Position& position, ReferenceMove move);

}  // namespace qor::reference
