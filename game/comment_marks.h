// The comment commands that carry a move's marks, shared by the game file and PGN:
// "[%nag 3 14]" (the numeric annotation glyphs), "[%cal Ga2a8,Re1e2]" (arrows) and
// "[%csl Ga8]" (coloured squares), and the texts the glyphs are shown as. A game file keeps
// the commands at the start of a move's comment field, so a reader that knows nothing of
// them shows them as comment text and loses nothing else.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/move_marks.h"

namespace qor {

// The six move glyphs are $1 to $6; the position signs $10 to $19.
inline bool IsMoveGlyph(int nag) {
    return nag >= 1 && nag <= 6;
}
inline bool IsPositionSign(int nag) {
    return nag >= 10 && nag <= 19;
}

// "!", "?", "!!", "??", "!?", "?!" for $1..$6; "=", "~", "+=", "=+", "+/-", "-/+", "+-",
// "-+" for $10..$19; empty for every other glyph.
std::string_view NagText(int nag);

// The NAG a suffix glyph stands for ("!?" gives 5); nullopt for anything else.
std::optional<int> NagOfGlyph(std::string_view glyph);

// How long the run of "!" and "?" at text[at] is that reads as one suffix glyph (0 to 2).
std::size_t GlyphLength(std::string_view text, std::size_t at);

// The move glyphs in the order given, joined ("!?"), as written right after the move.
std::string MoveGlyphText(const MoveMarks& marks);
// The position signs, each after a blank (" +="), as written after the move and its glyphs.
std::string PositionSignText(const MoveMarks& marks);
// Every glyph as PGN's "$n" tokens, each after a blank (" $1 $14").
std::string NagTokens(const MoveMarks& marks);

// Reads the mark command that opens with the "[" at text[at]: "[%nag ...]", "[%cal ...]" or
// "[%csl ...]", added to marks. Gives the index after its "]", or nullopt when it is none of
// them or does not read (it then stays comment text).
std::optional<std::size_t> ReadMarkCommand(std::string_view text, std::size_t at, MoveMarks& marks);

// The commands for the marks, "[%nag 3 14] [%cal Ga2a8] [%csl Ga8]", each present only when
// it has something to say; empty for no marks.
std::string MarkCommands(const MoveMarks& marks);

// The longest MarkCommands text there can be, with the blank before the comment: the
// glyphs, arrows and squares at their most.
inline constexpr std::size_t kMostMarkCommands = (6 + MoveMarks::kMostNags * 4 + 1) +
                                                 (6 + MoveMarks::kMostArrows * 6 + 1) +
                                                 (6 + MoveMarks::kMostSquares * 4 + 1);

// A move's comment field in the game file: the commands, a blank, the comment.
std::string CommentField(const MoveMarks& marks, std::string_view comment);
// The other way: the commands at the field's start are read into marks; the rest is the
// comment.
std::string_view SplitCommentField(std::string_view field, MoveMarks& marks);

// Each arrow or square of a mark list ("Ga2a8,Re1e2") in turn.
struct BoardMark {
    char colour = 'G';  // 'R', 'G', 'B' or 'Y'
    int fromFile = 0;   // 1..8
    int fromRank = 0;
    int toFile = 0;  // the square itself for a coloured square
    int toRank = 0;
};
template <typename Visitor>
void ForEachMark(std::string_view list, Visitor visit) {
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        const std::string_view entry = list.substr(0, comma);
        if (entry.size() == 3 || entry.size() == 5) {
            BoardMark mark;
            mark.colour = entry[0];
            mark.fromFile = entry[1] - 'a' + 1;
            mark.fromRank = entry[2] - '0';
            mark.toFile = entry.size() == 5 ? entry[3] - 'a' + 1 : mark.fromFile;
            mark.toRank = entry.size() == 5 ? entry[4] - '0' : mark.fromRank;
            visit(mark);
        }
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
}

}  // namespace qor
