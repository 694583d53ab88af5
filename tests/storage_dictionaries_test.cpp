// The reading side of compressed game files: the dictionary lines and the expansion of codes.
#include <gtest/gtest.h>

#include <chrono>

#include "storage/dictionaries.h"
#include "storage/eqor.h"

namespace qor {
namespace {

std::string Code(int dictionary, int index) {
    return {static_cast<char>(kFirstMarker + dictionary),
            static_cast<char>(kFirstIndexChar + index)};
}

// Twelve dictionary lines: the given ones first, the rest empty.
std::vector<std::string> DictionaryLines(std::vector<std::string> given) {
    while (given.size() < 12)
        given.push_back("00");
    return given;
}

Dictionaries Read(const std::vector<std::string>& lines) {
    std::vector<std::string_view> views(lines.begin(), lines.end());
    std::size_t next = 0;
    Dictionaries dictionaries = ReadDictionaries(views, next);
    EXPECT_EQ(next, 12u);
    return dictionaries;
}

TEST(ReadDictionaries, TakesACountInHexAndThreeCharactersPerEntry) {
    const Dictionaries d =
        Read(DictionaryLines({"02abcdef", "0A" + std::string(30, 'x') + "ignored"}));
    EXPECT_EQ(d.entries[0], (std::vector<std::string>{"abc", "def"}));
    EXPECT_EQ(d.entries[1].size(), 10u);
    EXPECT_TRUE(d.entries[2].empty());
}

TEST(ReadDictionaries, AnEntryEndsEarlyOnlyAtTheEndOfTheLine) {
    const Dictionaries d = Read(DictionaryLines({"03abcde"}));
    EXPECT_EQ(d.entries[0], (std::vector<std::string>{"abc", "de", ""}));
}

TEST(ReadDictionaries, RefusesWhatTheCompressorNeverWrites) {
    for (const std::string bad : {"0g", "a0", "5F", "", "1"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Read(DictionaryLines({bad})), EQOR);
    }
    // Eleven lines only: the file ends before the twelfth.
    std::vector<std::string_view> eleven(11, "00");
    std::size_t next = 0;
    EXPECT_THROW(ReadDictionaries(eleven, next), EQOR);
    // 94 entries is the most there can be.
    EXPECT_NO_THROW(Read(DictionaryLines({"5E" + std::string(94 * 3, 'z')})));
}

TEST(ExpandLine, LaterDictionariesFirstSoNestedCodesUnfold) {
    // Dictionary 1's entry holds a code of dictionary 0 and a character; dictionary 0's entry
    // ends in a marker of nothing: plain text.
    Dictionaries d;
    d.entries[0] = {
        "1\x1c"
        "2",
        "Nf3"};
    d.entries[1] = {Code(0, 0) + "T"};
    d.entries[11] = {"e4 "};
    const std::string line = "5" + Code(1, 0) + Code(0, 1) + Code(11, 0) + "x";
    EXPECT_EQ(ExpandLine(d, line),
              "51\x1c"
              "2TNf3e4 x");
}

TEST(ExpandLine, ACodeCanBeCompletedByTheTextAfterAnEntry) {
    // The entry ends in dictionary 0's marker; its index is the character after the code.
    Dictionaries d;
    d.entries[0] = {"abc", "xyz"};
    d.entries[3] = {std::string("ab") + static_cast<char>(kFirstMarker)};
    EXPECT_EQ(ExpandLine(d, Code(3, 0) + "!"), "abxyz");
}

TEST(ExpandLine, LinesWithoutCodesAreLeftAlone) {
    const Dictionaries d;
    EXPECT_EQ(ExpandLine(d,
                         "2\x1c"
                         "1\x1c"
                         "0\x1c"
                         "2\x1cT"),
              "2\x1c"
              "1\x1c"
              "0\x1c"
              "2\x1cT");
}

TEST(ExpandLine, BadCodesFail) {
    Dictionaries d;
    d.entries[0] = {"abc"};
    EXPECT_THROW(ExpandLine(d, Code(0, 1)), EQOR);                     // no such entry
    EXPECT_THROW(ExpandLine(d, "x" + Code(0, 0).substr(0, 1)), EQOR);  // marker at the end
    EXPECT_THROW(ExpandLine(d, std::string("\x0e\x0d")), EQOR);        // index below 32
}

TEST(ExpandLine, EntriesThatNameThemselvesFailInsteadOfRunningForever) {
    Dictionaries d;
    d.entries[5] = {Code(5, 0) + "x"};  // grows by one character each turn
    d.entries[6] = {Code(6, 0)};        // goes round without growing
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(ExpandLine(d, Code(5, 0)), EQOR);
    EXPECT_THROW(ExpandLine(d, Code(6, 0)), EQOR);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

}  // namespace
}  // namespace qor
