// Reading the ECO table: the line layout, the 40 characters, the records that give the keys,
// a table of any length, damaged files, and the index that answers as the plain scan does.
#include <gtest/gtest.h>

#include <random>

#include "eco_test_support.h"
#include "storage_test_support.h"

namespace qor {
namespace {

using eco_test::DatBytes;
using eco_test::LibBytes;
using eco_test::Line;

LibraryKey Key(std::uint64_t bits) {
    return LibraryKey::FromPacked(bits);
}

TEST(EcoTable, ReadsIdentifierParentTextAndTheKeyFromBytesEightToFifteen) {
    std::string lib(32, '\x55');  // bytes 0 to 7 of each record are not read
    const char words[] = "\x01\x02\x03\x04\x05\x06\x07\x08";
    lib.replace(8, 8, words, 8);
    lib.replace(24, 8, std::string(8, '\0'));
    const auto table = ParseEcoTable("12,-3,B201Sicilian #D\r\n 7 , 12 ,\n", lib);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->Entries().size(), 2u);
    const EcoEntry& first = table->Entries()[0];
    EXPECT_EQ(first.id, 12);
    EXPECT_EQ(first.parent, -3);
    EXPECT_EQ(first.text, "B201Sicilian #D");
    ASSERT_TRUE(first.key);
    EXPECT_EQ(first.key->W[0], 0x0201);
    EXPECT_EQ(first.key->W[3], 0x0807);
    EXPECT_EQ(table->Entries()[1].id, 7);
    EXPECT_EQ(table->Entries()[1].parent, 12);
    EXPECT_EQ(table->Entries()[1].text, "");
}

TEST(EcoTable, OnlyTheFirstFortyCharactersOfALineCount) {
    const std::string line = "1,0,A001" + std::string(32, 'x') + "beyond";
    const auto table = ParseEcoTable(line + "\r\n", LibBytes({{"", Key(1)}}));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->Entries()[0].text, "A001" + std::string(32, 'x'));
}

TEST(EcoTable, ALineWithoutARecordHasNoKeyAndNeverMatches) {
    // Three lines, one and a half records: the second line's record is cut short.
    const std::vector<Line> lines = {
        {"1,0,A001One", Key(1)}, {"2,0,A002Two", Key(2)}, {"3,0,0end", Key(3)}};
    const std::string lib = LibBytes(lines).substr(0, 24);
    const auto table = ParseEcoTable(DatBytes(lines), lib);
    ASSERT_TRUE(table);
    EXPECT_TRUE(table->Entries()[0].key);
    EXPECT_FALSE(table->Entries()[1].key);
    EXPECT_FALSE(table->Entries()[2].key);
    EXPECT_NE(table->Match(Key(1), 0), nullptr);
    EXPECT_EQ(table->Match(Key(2), 0), nullptr);
    EXPECT_EQ(table->Match(Key(0), 0), nullptr);
}

TEST(EcoTable, GrowsToAnyNumberOfLines) {
    std::vector<Line> lines;
    for (int i = 1; i <= 5000; ++i)
        lines.push_back({std::to_string(i) + ",0,A001Line " + std::to_string(i),
                         Key(static_cast<std::uint64_t>(i))});
    const auto table = ParseEcoTable(DatBytes(lines), LibBytes(lines));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->Entries().size(), 5000u);
    ASSERT_NE(table->Match(Key(4999), 0), nullptr);
    EXPECT_EQ(table->Match(Key(4999), 0)->text, "A001Line 4999");
    EXPECT_EQ(table->FindById(4321)->text, "A001Line 4321");
}

TEST(EcoTable, TheLastLineEmptyTextsAndLaterLinesDecideMatches) {
    const std::vector<Line> lines = {{"1,0,A001First", Key(7)},
                                     {"2,0,A002Second", Key(7)},  // later: wins key 7
                                     {"3,0,", Key(8)},            // empty text: no match
                                     {"4,0,A004Last", Key(9)}};   // last: no match
    const auto table = ParseEcoTable(DatBytes(lines), LibBytes(lines));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->Match(Key(7), 0)->id, 2);
    EXPECT_EQ(table->Match(Key(8), 0), nullptr);
    EXPECT_EQ(table->Match(Key(9), 0), nullptr);
    EXPECT_EQ(table->FindById(4)->text, "A004Last");
}

TEST(EcoTable, IndexAnswersAsThePlainScan) {
    std::mt19937 random(20261222);
    std::vector<Line> lines;
    for (int i = 0; i < 600; ++i) {
        // Few keys, so that many lines share one; some texts empty.
        const std::string text = random() % 5 == 0 ? "" : "A001x";
        lines.push_back({std::to_string(i) + ",0," + text, Key(random() % 50)});
    }
    const std::string lib = LibBytes(lines).substr(0, 16 * 550);  // the last lines without keys
    const auto table = ParseEcoTable(DatBytes(lines), lib);
    ASSERT_TRUE(table);
    for (std::uint64_t bits = 0; bits < 52; ++bits)
        EXPECT_EQ(table->Match(Key(bits), 0), table->MatchByScan(Key(bits), 0)) << bits;
}

TEST(EcoTable, LinesNotOfTheLayoutAreRefused) {
    const std::string good = "1,0,A001Good\r\n";
    for (const std::string bad : {"no commas", "1,0", "x,0,A001", "1,y,A001", ",0,A001", "1,,A001",
                                  "99999999999,0,A001", "", "1.5,0,A001"}) {
        EXPECT_FALSE(ParseEcoTable(good + bad + "\r\n" + good, "")) << bad;
    }
    EXPECT_TRUE(ParseEcoTable("", ""));  // no lines: nothing to match
    EXPECT_TRUE(ParseEcoTable(good + good, ""));
}

TEST(EcoTable, EitherFileMissingFromTheFolderGivesNoTable) {
    storage_test::ScratchFolder folder;
    const std::vector<Line> lines = {{"1,0,A001One", Key(1)}, {"2,0,0end", Key(0)}};
    EXPECT_FALSE(ReadEcoTable(folder.path()));
    storage_test::WriteBytes(folder / std::string(kEcoDatName), DatBytes(lines));
    EXPECT_FALSE(ReadEcoTable(folder.path()));
    storage_test::WriteBytes(folder / std::string(kEcoLibName), LibBytes(lines));
    ASSERT_TRUE(ReadEcoTable(folder.path()));
    std::filesystem::remove(folder / std::string(kEcoDatName));
    EXPECT_FALSE(ReadEcoTable(folder.path()));
}

TEST(EcoTable, RecordBytesAreLittleEndianAfterEightZeroBytes) {
    LibraryKey key;
    key.W[0] = 0x1234;
    key.W[3] = 0xABCD;
    EXPECT_EQ(EcoRecordBytes(key), std::string("\0\0\0\0\0\0\0\0\x34\x12\0\0\0\0\xCD\xAB", 16));
}

}  // namespace
}  // namespace qor
