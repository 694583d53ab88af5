/*
 * Checks the layout of help text to a given line width: plain text is broken between words, a
 * synopsis preferably between its bracketed groups, and a text of several lines line by line, each
 * with its own indent.
 */
#include <gtest/gtest.h>

#include <string>

#include "cli/help_layout.h"

namespace qor::cli {
namespace {

TEST(HelpLayout, BreaksBetweenWordsAndIndentsWhatFollows) {
    struct Row {
        const char* name;
        const char* text;
        std::size_t width, indent, hang;
        const char* laidOut;
    };
    // The width includes the indent: "  one two" takes 9 of 10 columns and " three" no longer
    // fits. A line may fill the width exactly, and a word longer than the width gets a line to
    // itself, uncut.
    const Row rows[] = {
        {"fits", "one two", 20, 2, 4, "  one two\n"},
        {"breaks", "one two three", 10, 2, 4, "  one two\n    three\n"},
        {"exactWidth", "aaaa bbbb", 9, 0, 0, "aaaa bbbb\n"},
        {"longWordAlone", "x averyveryverylongword y", 10, 0, 2,
         "x\n  averyveryverylongword\n  y\n"},
        {"blanksFolded", "  a   b  ", 10, 1, 1, " a b\n"},
        {"empty", "", 10, 2, 2, ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Wrapped(row.text, row.width, row.indent, row.hang), row.laidOut) << row.name;
}

TEST(HelpLayout, SynopsisKeepsItsGroupsWhole) {
    EXPECT_EQ(WrappedSynopsis("qor x [--a B] [--ccc D]", 16, 0, 4),
              "qor x [--a B]\n    [--ccc D]\n");
    // A group longer than a line is broken after all.
    EXPECT_EQ(WrappedSynopsis("x [a b c d e f]", 8, 0, 2), "x [a b c\n  d e f]\n");
}

TEST(HelpLayout, LinesKeepTheirIndentWhenBroken) {
    // "  a long line" would take 13 columns, one too many. What follows is indented by four, two
    // more than the line itself.
    EXPECT_EQ(WrappedLines("short\n  a long line of words\n", 12),
              "short\n  a long\n    line of\n    words\n");
}

}  // namespace
}  // namespace qor::cli
