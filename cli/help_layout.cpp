/*
 * Breaks help text into lines that fit a given width. WrappedLines cuts a text at its line breaks
 * and sends just the lines that are too long through Wrapped; Wrapped and WrappedSynopsis both
 * lead to Layout, which fills lines word by word. WordEnd decides what a word is, and only for a
 * synopsis does it keep a bracketed group whole. Widths are counted in bytes.
 */
#include "cli/help_layout.h"

#include <algorithm>

namespace qor::cli {

namespace {

// Where the word that starts at `at` ends: at the next blank, or with groups kept, at the
// next blank outside brackets (a group longer than the line is broken after all).
std::size_t WordEnd(std::string_view text, std::size_t at, bool groups, std::size_t room) {
    // The npos of a last word becomes the end of the text.
    const std::size_t blank = std::min(text.find(' ', at), text.size());
    if (!groups) return blank;
    int depth = 0;
    for (std::size_t i = at; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '[' || c == '(') ++depth;
        // A closing bracket without an opening one leaves the depth at 0 instead of taking it
        // below.
        if ((c == ']' || c == ')') && depth > 0) --depth;
        // In "[--lines K] FILE" the blank before K lies at depth 1 and is passed over, so the word
        // is "[--lines K]". If that is longer than the room, the word ends at its first blank.
        if (c == ' ' && depth == 0) return i - at > room ? blank : i;
    }
    return text.size() - at > room ? blank : text.size();
}

std::string Layout(std::string_view text, std::size_t width, std::size_t indent, std::size_t hang,
                   bool groups) {
    std::string out;
    std::string line(indent, ' ');
    bool lineHasWord = false;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && text[at] == ' ')
            ++at;
        if (at == text.size()) break;
        // With a hang as wide as the line the unsigned difference would wrap, so at least 1 is
        // kept.
        const std::size_t room = width > hang ? width - hang : 1;
        const std::size_t end = WordEnd(text, at, groups, room);
        const std::string_view word = text.substr(at, end - at);
        at = end;
        // At width 80 a line of 75 takes a word of 4 (75 + 1 + 4 = 80) but not one of 5. A line
        // without a word takes one of any length.
        if (lineHasWord && line.size() + 1 + word.size() > width) {
            out += line + "\n";
            line.assign(hang, ' ');
            lineHasWord = false;
        }
        if (lineHasWord) line += ' ';
        line += word;
        lineHasWord = true;
    }
    if (lineHasWord) out += line + "\n";
    return out;
}

}  // namespace

std::string Wrapped(std::string_view text, std::size_t width, std::size_t indent,
                    std::size_t hang) {
    return Layout(text, width, indent, hang, false);
}

std::string WrappedSynopsis(std::string_view synopsis, std::size_t width, std::size_t indent,
                            std::size_t hang) {
    return Layout(synopsis, width, indent, hang, true);
}

std::string WrappedLines(std::string_view lines, std::size_t width) {
    std::string out;
    while (!lines.empty()) {
        const std::size_t end = lines.find('\n');
        const std::string_view line = lines.substr(0, end);
        // Adding 1 to npos would give 0 and the loop would not end, so the last line is removed by
        // its size.
        lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
        // A line that fits is copied as it is; Layout would shrink runs of blanks that align
        // columns.
        if (line.size() <= width) {
            out += std::string(line) + "\n";
            continue;
        }
        std::size_t indent = 0;
        while (indent < line.size() && line[indent] == ' ')
            ++indent;
        out += Wrapped(line.substr(indent), width, indent, indent + 2);
    }
    return out;
}

}  // namespace qor::cli
