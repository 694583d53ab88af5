/*
 * Converts a move's marks (glyph numbers, arrows, coloured squares) to display text and to
 * bracketed commands, and reads those commands back. For writing, CommentField puts the output of
 * MarkCommands before the comment; for reading, SplitCommentField calls ReadMarkCommand
 * repeatedly, which hands the operand to ReadNags or ReadMarkList. Both of these add to the marks
 * already present and work on a copy, so a command that fails halfway changes nothing.
 */
#include "game/comment_marks.h"

#include <algorithm>
#include <array>

namespace qor {

namespace {

// The index is the glyph number itself; the empty slot 0 keeps "!" at 1.
constexpr std::array<std::string_view, 7> kMoveGlyphs = {"", "!", "?", "!!", "??", "!?", "?!"};
// Indexed by the number less 10. $10, $11 and $12 share "=", so a sign cannot be turned back into
// one number.
constexpr std::array<std::string_view, 10> kPositionSigns = {
    "=", "=", "=", "~", "+=", "=+", "+/-", "-/+", "+-", "-+"};

// Control characters (line ends, tabs) count as blanks, as the comment around a command
// keeps them: a command read again from the comment reads the same.
bool IsBlank(char c) {
    // Without the cast, bytes from 128 up would be negative where char is signed and would count
    // as blanks, cutting UTF-8 letters off the ends.
    return c == ' ' || static_cast<unsigned char>(c) < 32;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool IsFile(char c) {
    return c >= 'a' && c <= 'h';
}
bool IsRank(char c) {
    return c >= '1' && c <= '8';
}

std::optional<char> Colour(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == 'R' || c == 'G' || c == 'B' || c == 'Y') return c;
    return std::nullopt;
}

// Reads "Ga2a8, Re1e2" (squares = 2) or "Ga8,Rd4" (squares = 1) into list; false when an
// entry does not read or the list would pass `most` entries.
bool ReadMarkList(std::string_view operand, int squares, std::size_t most, std::string& list) {
    // Collected apart and moved into list only at the end, so a bad third entry does not leave the
    // first two behind.
    std::string read = list;
    // Entries are one more than the commas ("Ga8,Rd4" has one comma, two entries); an empty list
    // needs its own case.
    std::size_t count =
        read.empty() ? 0 : static_cast<std::size_t>(std::count(read.begin(), read.end(), ',') + 1);
    while (true) {
        const std::size_t comma = operand.find(',');
        const std::string_view entry = Trimmed(operand.substr(0, comma));
        // Five characters for an arrow, three for a square. An empty entry, as after a trailing
        // comma, fails here too.
        if (entry.size() != static_cast<std::size_t>(1 + 2 * squares)) return false;
        const auto colour = Colour(entry[0]);
        if (!colour) return false;
        std::string mark(1, *colour);
        for (int i = 0; i < squares; ++i) {
            const char file = entry[1 + 2 * i];
            const char rank = entry[2 + 2 * i];
            if (!IsFile(file) || !IsRank(rank)) return false;
            mark += file;
            mark += rank;
        }
        // An arrow must end on another square than it starts from: "Ga2a2" is refused.
        if (squares == 2 && mark[1] == mark[3] && mark[2] == mark[4]) return false;
        // The same mark twice draws once.
        const std::string_view kept = read;
        bool there = false;
        // Each mark already kept is spelled out again from its numbers (file 1 gives 'a') to
        // compare with the new one. The view into read stays valid because read grows only after
        // this walk.
        ForEachMark(kept, [&](const BoardMark& m) {
            std::string same(1, m.colour);
            same += static_cast<char>('a' + m.fromFile - 1);
            same += static_cast<char>('0' + m.fromRank);
            if (squares == 2) {
                same += static_cast<char>('a' + m.toFile - 1);
                same += static_cast<char>('0' + m.toRank);
            }
            there = there || same == mark;
        });
        if (!there) {
            // Only new marks count towards the limit, so a repeat still reads when the list is
            // full.
            if (++count > most) return false;
            if (!read.empty()) read += ',';
            read += mark;
        }
        if (comma == std::string_view::npos) break;
        operand.remove_prefix(comma + 1);
    }
    list = std::move(read);
    return true;
}

bool ReadNags(std::string_view operand, MoveMarks& marks) {
    MoveMarks read = marks;
    operand = Trimmed(operand);
    if (operand.empty()) return false;
    while (!operand.empty()) {
        std::size_t digits = 0;
        int value = 0;
        while (digits < operand.size() && operand[digits] >= '0' && operand[digits] <= '9') {
            // A fourth digit refuses the whole operand, which also keeps value from overflowing;
            // "0003" fails although its value is 3.
            if (digits == 3) return false;
            value = value * 10 + (operand[digits] - '0');
            ++digits;
        }
        // No digits means some other character stands here, as the "x" in "3 x". The upper bound
        // is what the std::uint8_t entries can hold.
        if (digits == 0 || value < 1 || value > 255) return false;
        // A number already present is passed over; one that AddNag does not take refuses the
        // command.
        if (!read.HasNag(value) && !read.AddNag(value)) return false;
        operand = Trimmed(operand.substr(digits));
    }
    marks = read;
    return true;
}

}  // namespace

std::string_view NagText(int nag) {
    if (IsMoveGlyph(nag)) return kMoveGlyphs[static_cast<std::size_t>(nag)];
    if (IsPositionSign(nag)) return kPositionSigns[static_cast<std::size_t>(nag - 10)];
    return {};
}

std::optional<int> NagOfGlyph(std::string_view glyph) {
    // Starts at 1 so that an empty glyph does not match the empty slot 0.
    for (std::size_t i = 1; i < kMoveGlyphs.size(); ++i) {
        if (glyph == kMoveGlyphs[i]) return static_cast<int>(i);
    }
    return std::nullopt;
}

std::size_t GlyphLength(std::string_view text, std::size_t at) {
    auto mark = [&](std::size_t i) {
        return i < text.size() && (text[i] == '!' || text[i] == '?');
    };
    if (!mark(at)) return 0;
    // At most two characters are taken: "!!!" gives 2 and leaves the last one to the caller.
    return mark(at + 1) ? 2 : 1;
}

std::string MoveGlyphText(const MoveMarks& marks) {
    std::string text;
    if (marks.nags[0] == 0) return text;
    for (std::uint8_t nag : marks.nags) {
        if (IsMoveGlyph(nag)) text += NagText(nag);
    }
    return text;
}

std::string PositionSignText(const MoveMarks& marks) {
    std::string text;
    for (std::uint8_t nag : marks.nags) {
        if (IsPositionSign(nag)) {
            text += ' ';
            text += NagText(nag);
        }
    }
    return text;
}

std::string NagTokens(const MoveMarks& marks) {
    std::string text;
    if (marks.nags[0] == 0) return text;
    for (std::uint8_t nag : marks.nags) {
        // The first 0 ends the list.
        if (nag == 0) break;
        text += " $";
        text += std::to_string(nag);
    }
    return text;
}

std::optional<std::size_t> ReadMarkCommand(std::string_view text, std::size_t at,
                                           MoveMarks& marks) {
    if (at + 1 >= text.size() || text[at] != '[' || text[at + 1] != '%') return std::nullopt;
    const std::string_view rest = text.substr(at + 2);
    if (rest.size() < 4 || !IsBlank(rest[3])) return std::nullopt;
    const std::string_view name = rest.substr(0, 3);
    if (name != "nag" && name != "cal" && name != "csl") return std::nullopt;
    const std::size_t close = rest.find(']');
    // A "[" before the "]" is another bracket: this one is not closed.
    if (close == std::string_view::npos ||
        rest.substr(0, close).find('[') != std::string_view::npos)
        return std::nullopt;
    // close is at least 4, since the name and the blank fill positions 0 to 3, so the subtraction
    // cannot wrap.
    const std::string_view operand = rest.substr(4, close - 4);
    bool read = false;
    if (name == "nag") {
        read = ReadNags(operand, marks);
    } else if (name == "cal") {
        read = ReadMarkList(operand, 2, MoveMarks::kMostArrows, marks.arrows);
    } else {
        read = ReadMarkList(operand, 1, MoveMarks::kMostSquares, marks.squares);
    }
    if (!read) return std::nullopt;
    // close counts from after "[%". For "[%csl Ga8]" at 0 it is 7, giving 0 + 2 + 7 + 1 = 10, just
    // past the "]".
    return at + 2 + close + 1;
}

std::string MarkCommands(const MoveMarks& marks) {
    std::string text;
    auto add = [&text](std::string_view name, const std::string& operand) {
        if (!text.empty()) text += ' ';
        text += "[%";
        text += name;
        text += ' ';
        text += operand;
        text += ']';
    };
    if (marks.NagCount() > 0) {
        std::string numbers;
        for (std::size_t i = 0; i < marks.NagCount(); ++i) {
            if (i > 0) numbers += ' ';
            numbers += std::to_string(marks.nags[i]);
        }
        add("nag", numbers);
    }
    if (!marks.arrows.empty()) add("cal", marks.arrows);
    if (!marks.squares.empty()) add("csl", marks.squares);
    return text;
}

std::string CommentField(const MoveMarks& marks, std::string_view comment) {
    std::string field = MarkCommands(marks);
    if (field.empty()) return std::string(comment);
    if (!comment.empty()) {
        field += ' ';
        field += comment;
    }
    return field;
}

// The result is a view into field, so it lives only as long as the text behind it.
std::string_view SplitCommentField(std::string_view field, MoveMarks& marks) {
    std::size_t at = 0;
    while (at < field.size() && field[at] == '[') {
        MoveMarks read = marks;
        const auto next = ReadMarkCommand(field, at, read);
        // The first command that does not read ends the scan; it and everything after it stay
        // comment text.
        if (!next) break;
        marks = read;
        at = *next;
        // Skips just the one blank that the writer puts in, so further blanks at the start of the
        // comment survive.
        if (at < field.size() && field[at] == ' ') ++at;
    }
    return field.substr(at);
}

}  // namespace qor
