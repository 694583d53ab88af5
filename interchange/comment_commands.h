// The commands that PGN writers embed in comments, "[%name operand,...]", as far as a
// correspondence record uses them: "%ccsnt" (when the move was sent: "2026.03.14" or
// "2026.03.14,17:05") and "%clk" (the mover's clock after the move, "H:MM:SS"). The importer
// takes them out of the comment text into the move's Sent date and days taken; the PGN
// writer can put "%ccsnt" back.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/game_records.h"
#include "game/comment_marks.h"

namespace qor {

// What the commands of one move's comments said, and the glyphs written after it.
struct MoveTimes {
    std::optional<std::string> sentDate;  // "2026.03.14", the time of day left out
    std::optional<long> clockSeconds;     // the clock after the move
    MoveMarks marks;                      // "$14", "!?", "[%nag ...]", "[%cal ...]", "[%csl ...]"
    bool Any() const { return sentDate.has_value() || clockSeconds.has_value(); }
};

// Adds the marks read to a move's own: glyphs after its glyphs (none on the start position,
// where PGN has no place for them), arrows and squares after its arrows and squares.
void AddMarks(MoveNode& node, const MoveMarks& marks);

// Reads the glyph that stands at text[at] outside a comment, "!?" or "$14", into marks;
// gives the index after it. A "$" whose number is no glyph ("$0", "$256") adds a message
// and nothing else.
std::size_t ReadGlyph(std::string_view text, std::size_t at, MoveMarks& marks,
                      std::vector<std::string>& messages);

// The command that opens with the "[" at text[at] (a "%" must follow it). When it is one of
// the commands above, or a mark command ("%nag", "%cal", "%csl"), and reads well, fills times and
// gives the index after its "]"; any other command, or one without its "]", gives nullopt and stays
// comment text.
std::optional<std::size_t> ReadCommentCommand(std::string_view text, std::size_t at,
                                              MoveTimes& times);

// Where reading goes on after a command taken out of a comment that ends at `next`: the
// blank before it is dropped, and so are the blanks after it at the comment's start, so
// that "{text [%ccsnt ...]}" written and read again gives the same comment; text right after
// it is kept apart from the text before it by one blank.
std::size_t AfterCommand(std::string_view text, std::size_t next, std::string& comment);

// Takes the day totals that the program's PGN writes before the end of a game ("Total days :
// White = 3, Black = 5") off the end of the last move's comment: they are worked out from the
// moves, and read back as comment text they would be written twice the next time.
void DropDaysTotals(std::string& comment);

// "H:MM:SS" (hours of any length; also "MM:SS") as seconds.
std::optional<long> ClockSeconds(std::string_view text);

// A date in any form the game's date reader takes (game/date_reading.h) as "yyyy.mm.dd".
// nullopt for anything else, a date without a year among it.
std::optional<std::string> PgnDateOf(std::string_view text);

// The Sent text of a move as "yyyy.mm.dd". A date without its year ("14 Mar", as the
// stamp writes it) takes the year of `earlier`, the date before it in the game (a move sent
// before, or the start date), or the next year when it would fall before that date.
std::optional<std::string> PgnDateOfSent(std::string_view sent, std::string_view earlier);

// Days from the first date to the second; nullopt when either is no whole date.
std::optional<long> DaysBetween(std::string_view from, std::string_view to);

// Tracks the clocks along the lines of one game so that a "%clk" gives the days a move took:
// the mover's clock before the move (after the same side's previous move) plus the
// increment, less the clock after it.
class MoveClocks {
  public:
    // The clock at the start and the increment per move, in seconds, from a TimeControl
    // value "base+increment" (or "base").
    void SetTimeControl(std::string_view timeControl);
    // Applies the times of `node`'s comments: Sent := the date, DaysTaken := whole days
    // since the opponent's previous move was sent when both dates are known, else from the
    // clocks when they are.
    void Apply(MoveNode& node, const MoveTimes& times);
    // Forgets what was kept of a node that is freed.
    void Forget(const MoveNode& node);

  private:
    std::optional<long> ClockBefore(const MoveNode& node) const;
    std::unordered_map<const MoveNode*, long> clocks_;
    std::optional<long> base_;  // the clock at the start
    long increment_ = 0;
};

}  // namespace qor
