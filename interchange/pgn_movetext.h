// The movetext of the program's PGN, the parts that are not the layout of the game line:
// a move as one PGN token, a move's comment with its "%ccsnt" command, and the whole tree with
// its variations in parentheses.
#pragma once

#include <string>
#include <vector>

#include "game/date_reading.h"
#include "interchange/game_text.h"

namespace qor {

// The short form as one PGN token (no blanks, no "e.p.", nothing a reader would take for a
// comment, a variation or the end of the game), or the long form when nothing of it is left.
std::string PgnMoveText(const MoveNode& node);

// The PGN tokens of the moves of one game, "#" in place of "+" where a check is mate. Only a
// check that ends its line can be mate; its position is played from the start, within a
// budget of plies for the whole game, so that a hostile tree of many deep checking lines
// costs no more than a few million plies (beyond it a check keeps its "+").
class MateSigns {
  public:
    explicit MateSigns(const Position& start) : start_(start) {}
    std::string Token(const MoveNode& node);

  private:
    bool IsMate(const MoveNode& node);
    Position start_;
    long budget_ = 4'000'000;
};

// Follows the dates along a line of the game, so that a Sent date written without its year
// gets the year of the dates before it (the Received dates of the moves among them).
class SentDates {
  public:
    explicit SentDates(std::string_view startDate) : dates_(startDate) {}
    // The node's Sent date as "yyyy.mm.dd", remembered for the moves after it.
    std::optional<std::string> Next(const MoveNode& node);

  private:
    LineDates dates_;
};

// The text inside the braces of a move's PGN comment: the comment ("{" and "}" made round)
// when comments are on, then "[%ccsnt yyyy.mm.dd]" when ccsnt is on and the Sent date reads.
// Empty when there is neither.
std::string PgnCommentOf(const MoveNode& node, const TextOptions& options, SentDates& dates);

// The movetext lines of the whole tree: the game line, each variation in parentheses after
// the move it replaces, its own variations inside it. Moves after the last game move have
// no place in PGN and are left out. A line is broken when it already exceeds 60 characters.
std::vector<std::string> PgnMovetextWithVariations(const GameText& game,
                                                   const TextOptions& options);

}  // namespace qor
