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

// Plays the node's move on the position (the one before it) and gives its PGN token, "#"
// in place of "+" where the check is mate.
std::string PgnMovePlayed(Position& position, const MoveNode& node);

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
