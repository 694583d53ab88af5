// Reading the ECO table: the line layout, the 40 characters, the records that give the keys,
// a table of any length, damaged files, and the index that answers as the plain scan does.
#include <gtest/gtest.h>

#include <random>

#include "eco_test_support.h"
#include "library/hash_side_file.h"
#include "library/position_hash.h"
#include "storage_test_support.h"

namespace qor {
namespace {

using eco_test::DatBytes;
using eco_test::LibBytes;
using eco_test::Line;

// Small tables are built as the bytes of the two files, parsed in memory and then asked for
// entries by key or by identifier. Key turns a plain number into a library key, so a test needs no
// chess position. DatBytes and LibBytes must be given the same lines in the same order, since the
// n-th record holds the key of the n-th line; cutting the record bytes short makes lines without a
// key. Reading from a folder is tried apart, with one file or the other absent.
LibraryKey Key(std::uint64_t bits) {
    return LibraryKey::FromPacked(bits);
}

TEST(EcoTable, ReadsIdentifierParentTextAndTheKeyFromBytesEightToFifteen) {
    std::string lib(32, '\x55');  // bytes 0 to 7 of each record are not read
    const char words[] = "\x01\x02\x03\x04\x05\x06\x07\x08";
    // A record takes 16 bytes, so the first key lies in bytes 8 to 15 and the second in bytes 24
    // to 31.
    lib.replace(8, 8, words, 8);
    lib.replace(24, 8, std::string(8, '\0'));
    // The second line has spaces around its numbers and nothing after the second comma; both are
    // accepted. The #D stays as written in the entry's text.
    const auto table = ParseEcoTable("12,-3,B201Sicilian #D\r\n 7 , 12 ,\n", lib);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->Entries().size(), 2u);
    const EcoEntry& first = table->Entries()[0];
    EXPECT_EQ(first.id, 12);
    EXPECT_EQ(first.parent, -3);
    EXPECT_EQ(first.text, "B201Sicilian #D");
    ASSERT_TRUE(first.key);
    // The low byte comes first: bytes 01 02 give 0x0201, and bytes 07 08 give 0x0807 in the fourth
    // word.
    EXPECT_EQ(first.key->W[0], 0x0201);
    EXPECT_EQ(first.key->W[3], 0x0807);
    EXPECT_EQ(table->Entries()[1].id, 7);
    EXPECT_EQ(table->Entries()[1].parent, 12);
    EXPECT_EQ(table->Entries()[1].text, "");
}

TEST(EcoTable, OnlyTheFirstFortyCharactersOfALineCount) {
    // The numbers and commas count too: "1,0,A001" takes 8 characters, the 32 x's fill the line up
    // to 40, and "beyond" is dropped.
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
        // The bad line stands between two good ones, so a single one refuses the whole table. The
        // empty record bytes are not the cause, as the last check below passes with them too.
        EXPECT_FALSE(ParseEcoTable(good + bad + "\r\n" + good, "")) << bad;
    }
    EXPECT_TRUE(ParseEcoTable("", ""));  // no lines: nothing to match
    // Both lines carry identifier 1: a repeated identifier is no reason to refuse.
    EXPECT_TRUE(ParseEcoTable(good + good, ""));
}

TEST(EcoTable, EitherFileMissingFromTheFolderGivesNoTable) {
    storage_test::ScratchFolder folder;
    const std::vector<Line> lines = {{"1,0,A001One", Key(1)}, {"2,0,0end", Key(0)}};
    // The folder holds neither file here, then only ECO.dat, then both, and at the end only
    // ECO.lib.
    EXPECT_FALSE(ReadEcoTable(folder.path()));
    storage_test::WriteBytes(folder / std::string(kEcoDatName), DatBytes(lines));
    EXPECT_FALSE(ReadEcoTable(folder.path()));
    storage_test::WriteBytes(folder / std::string(kEcoLibName), LibBytes(lines));
    ASSERT_TRUE(ReadEcoTable(folder.path()));
    std::filesystem::remove(folder / std::string(kEcoDatName));
    EXPECT_FALSE(ReadEcoTable(folder.path()));
}

// A table of positions reached by lines of moves, with both side tables made as the maker
// makes them (each may be left out or made for other bytes).
struct SideTables {
    std::string dat;
    std::string lib;
    std::string hashes;
    std::string material;
};

SideTables TablesOf(const std::vector<std::vector<std::string>>& lines) {
    SideTables tables;
    std::vector<std::uint64_t> hashes;
    std::vector<std::uint64_t> materials;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        eco_test::Game game(lines[i]);
        const Position& position = game.session().position;
        tables.dat += std::to_string(i + 1) + ",0,A00" + std::to_string(i) + "1Line\r\n";
        tables.lib += EcoRecordBytes(ComputeLibraryKey(position));
        hashes.push_back(PositionHash(position));
        materials.push_back(EcoMaterialOf(position));
    }
    tables.dat += "99,0,0end\r\n";
    tables.lib += EcoRecordBytes(LibraryKey{});
    hashes.push_back(0);
    materials.push_back(0);
    tables.hashes = EcoHashTableBytes(tables.lib, hashes);
    tables.material = EcoHashTableBytes(tables.lib, materials);
    return tables;
}

TEST(EcoTable, MaterialCountsMenAndThePawnsOnTheirFirstRanks) {
    const Position start = InitialPosition();
    EXPECT_EQ(EcoMaterialOf(start), 0xFFu | 0xFFu << 8 | 32u << 16);
    eco_test::Game game({"e4", "d5", "exd5", "Qxd5", "a4"});
    // White: a and e pawns gone from rank 2; Black: d pawn; a pawn of each side taken.
    EXPECT_EQ(EcoMaterialOf(game.session().position), 0xEEu | 0xF7u << 8 | 30u << 16);
}

// A position of the table may still come while the game has no fewer men and all the pawns of
// the position still on their first squares; after that the line is followed no further.
TEST(EcoTable, MaterialSideTableTellsWhenNoLaterPositionCanMatch) {
    const SideTables tables = TablesOf({{"e4", "e5", "Nf3"}, {"c4", "e5", "Nc3", "Nf6", "g3"}});
    const auto table = ParseEcoTable(tables.dat, tables.lib, tables.hashes, tables.material);
    ASSERT_TRUE(table);
    ASSERT_TRUE(table->Bounded());
    struct Case {
        std::vector<std::string> moves;
        bool mayMatch;
    };
    for (const Case& c : {
             Case{{}, true},
             Case{{"e4"}, true},
             Case{{"e4", "e5", "Nf3", "Nc6", "Nc3"}, true},  // the knights may go back
             Case{{"d4"}, false},                            // the d2 pawn both lines keep
             Case{{"c4", "e5", "Nc3", "Nf6", "g3", "d5"}, false},
             Case{{"e4", "d5", "exd5"}, false},  // a man less than every position has
             Case{{"Nf3", "Nf6", "Ng1", "Ng8"}, true},
         }) {
        eco_test::Game game(c.moves);
        EXPECT_EQ(table->MayStillMatch(game.session().position), c.mayMatch)
            << ::testing::PrintToString(c.moves);
    }
}

// Without the material of every position that can match, confirmed by its hash (a key alone
// may match a position of any material), the line is followed to its end.
TEST(EcoTable, NoMaterialBoundWithoutBothSideTablesMadeForTheseRecords) {
    const SideTables tables = TablesOf({{"e4", "e5", "Nf3"}});
    const SideTables other = TablesOf({{"d4", "d5"}});
    struct Case {
        const char* name;
        std::optional<std::string> hashes;
        std::optional<std::string> material;
    };
    for (const Case& c : {Case{"no material", tables.hashes, std::nullopt},
                          Case{"no hashes", std::nullopt, tables.material},
                          Case{"material of another table", tables.hashes, other.material},
                          Case{"damaged material", tables.hashes, tables.material.substr(1)}}) {
        auto view = [](const std::optional<std::string>& bytes) {
            return bytes ? std::optional<std::string_view>(*bytes) : std::nullopt;
        };
        const auto table = ParseEcoTable(tables.dat, tables.lib, view(c.hashes), view(c.material));
        ASSERT_TRUE(table) << c.name;
        EXPECT_FALSE(table->Bounded()) << c.name;
        eco_test::Game game({"d4", "d5", "c4", "dxc4"});
        EXPECT_TRUE(table->MayStillMatch(game.session().position)) << c.name;
    }
}

TEST(EcoTable, MaterialIsReadFromTheFolderBesideTheTable) {
    storage_test::ScratchFolder folder;
    const SideTables tables = TablesOf({{"e4", "e5", "Nf3"}});
    storage_test::WriteBytes(folder / std::string(kEcoDatName), tables.dat);
    storage_test::WriteBytes(folder / std::string(kEcoLibName), tables.lib);
    storage_test::WriteBytes(folder / std::string(kEcoHashFileName), tables.hashes);
    ASSERT_TRUE(ReadEcoTable(folder.path()));
    EXPECT_FALSE(ReadEcoTable(folder.path())->Bounded());
    storage_test::WriteBytes(folder / std::string(kEcoMaterialFileName), tables.material);
    ASSERT_TRUE(ReadEcoTable(folder.path()));
    EXPECT_TRUE(ReadEcoTable(folder.path())->Bounded());
}

TEST(EcoTable, OnlyKeysThatTakePartInMatchingMayBeThere) {
    const std::vector<Line> lines = {{"1,0,A001First", Key(7)},
                                     {"2,0,", Key(8)},  // empty text: no match
                                     {"3,0,A004Last", Key(9)}};
    const auto table = ParseEcoTable(DatBytes(lines), LibBytes(lines));
    ASSERT_TRUE(table);
    EXPECT_TRUE(table->MayHaveKey(Key(7)));
    for (const std::uint64_t bits : {8u, 9u, 0u, 0x70000u})
        EXPECT_FALSE(table->MayHaveKey(Key(bits))) << bits;
}

TEST(EcoTable, RecordBytesAreLittleEndianAfterEightZeroBytes) {
    LibraryKey key;
    key.W[0] = 0x1234;
    key.W[3] = 0xABCD;
    // The length of 16 is given because the bytes contain zeros, at the first of which a plain C
    // string would end.
    EXPECT_EQ(EcoRecordBytes(key), std::string("\0\0\0\0\0\0\0\0\x34\x12\0\0\0\0\xCD\xAB", 16));
}

}  // namespace
}  // namespace qor
