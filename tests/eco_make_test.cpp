// The maker of the shipped ECO table: its layout on a small set of lines, the names and
// parents it gives, its refusals, and that the committed files are what it makes.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "devtools/eco_make.h"
#include "devtools/eco_source.h"
#include "eco_test_support.h"
#include "library/hash_side_file.h"
#include "library/position_hash.h"
#include "storage/text_file.h"

namespace qor {
namespace {

using devtools::EcoSourceLine;

std::vector<EcoSourceLine> SourceLines(std::string_view tsv) {
    const devtools::EcoSource source =
        devtools::ParseEcoSourceFile("eco\tname\tpgn\n" + std::string(tsv), "test.tsv");
    EXPECT_EQ(source.error, "");
    return source.lines;
}

TEST(EcoMake, ParentsLevelsNameEntriesAndShorteningOnASmallSet) {
    const auto lines = SourceLines(
        "C20\tKing's Pawn Game\t1. e4 e5\n"
        "C40\tKing's Knight Opening\t1. e4 e5 2. Nf3\n"
        "C44\tScotch Game\t1. e4 e5 2. Nf3 Nc6 3. d4\n"
        "C45\tScotch Game: Schmidt Variation\t1. e4 e5 2. Nf3 Nc6 3. d4 exd4 4. Nxd4 Nf6\n"
        "C45\tScotch Game: Classical Variation, Intermezzo Variation\t"
        "1. e4 e5 2. Nf3 Nc6 3. d4 exd4 4. Nxd4 Bc5 5. Nxc6 Qf6\n"
        "C45\tScotch Game: Schmidt Variation\t1. e4 e5 2. Nf3 Nc6 3. d4 exd4 4. Nxd4 Nf6 5. Nxc6\n"
        "B00\tOwen Defense\t1. e4 b6\n"
        "A40\tEnglund Gambit Complex: Hartlaub-Charlick Gambit Declined\t1. d4 e5 2. dxe5 d6\n"
        "C45\tScotch Game: Schmidt Variation, Mieses-Zukertort Counterattackers\t"
        "1. e4 e5 2. Nf3 Nc6 3. d4 exd4 4. Nxd4 Nf6 5. Nxc6 bxc6 6. e5\n"
        "C45\tScotch Game: Schmidt Variation, Mieses Variation, Tarrasch-Zukertort Line\t"
        "1. e4 e5 2. Nf3 Nc6 3. d4 exd4 4. Nxd4 Nf6 5. Nxc6 bxc6 6. e5 Qe7\n");
    const devtools::EcoFiles files = devtools::MakeEcoFiles(lines);
    ASSERT_EQ(files.error, "");
    const std::vector<std::string> expected = {
        "1,0,C201King's Pawn Game",
        // The nearest shorter line is another opening: a top entry.
        "2,0,C401King's Knight Opening",
        "3,0,C441Scotch Game",
        "4,3,C452Schmidt Variation",
        // No line carries the level-2 name: an entry of its own, before the line.
        "5,3,C452Classical Variation",
        "6,5,C453Intermezzo Variation",
        // The same name on a longer line hangs under the shorter one.
        "7,4,C452Schmidt Variation",
        "8,0,B001Owen Defence",
        "9,0,A401Englund Gambit Complex",
        // Abbreviated only where the line would pass 40 characters.
        "10,9,A402Hartlaub-Charlick #G Declined",
        // Without abbreviations to take, the code goes: the parent has the same one.
        "11,7,3Mieses-Zukertort Counterattackers",
        "12,4,C453Mieses Variation",
        // Still too long: the last part is dropped.
        "13,12,3Mieses Variation",
        "14,0,0lichess chess-openings, CC0 1.0",
    };
    const auto dat = SplitLines(files.dat);
    EXPECT_EQ(std::vector<std::string>(dat.begin(), dat.end()), expected);
    EXPECT_EQ(files.lines, 14);
    EXPECT_EQ(files.nameEntries, 3);
    EXPECT_EQ(files.shortened, 1);
    EXPECT_NE(files.dat.find("\r\n"), std::string::npos);

    // Each record holds the key of its line's position; a name entry its line's, so that the
    // line, coming later, wins.
    ASSERT_EQ(files.lib.size(), 14u * kEcoRecordSize);
    const auto table = ParseEcoTable(files.dat, files.lib);
    ASSERT_TRUE(table);
    using eco_test::KeyAfter;
    EXPECT_EQ(table->Entries()[2].key, KeyAfter({"e4", "e5", "Nf3", "Nc6", "d4"}));
    const LibraryKey intermezzo =
        KeyAfter({"e4", "e5", "Nf3", "Nc6", "d4", "exd4", "Nxd4", "Bc5", "Nxc6", "Qf6"});
    EXPECT_EQ(table->Entries()[4].key, intermezzo);
    const auto table2 = ParseEcoTable(files.dat, files.lib, files.hashes);
    ASSERT_TRUE(table2);
    const Position intermezzoPosition =
        eco_test::Game({"e4", "e5", "Nf3", "Nc6", "d4", "exd4", "Nxd4", "Bc5", "Nxc6", "Qf6"})
            .session()
            .position;
    EXPECT_EQ(table2->Entries()[4].hash, PositionHash(intermezzoPosition));
    EXPECT_EQ(table2->Match(intermezzo, PositionHash(intermezzoPosition))->id, 6);
    EXPECT_EQ(table->Entries()[13].key, LibraryKey{});

    eco_test::Game game({"e4", "e5", "Nf3", "Nc6", "d4", "exd4", "Nxd4", "Bc5", "Nxc6", "Qf6"});
    EXPECT_EQ(EcoClipboardText(game.Classify(*table)),
              "C45 : Scotch Game, Classical Variation, Intermezzo Variation");
}

TEST(EcoMake, RefusesLinesItCannotReplayOrWrite) {
    struct Case {
        std::string tsv, error;
    };
    const Case cases[] = {
        {"C20\tKing's Pawn Game\t1. e4 e5 2. Ke3\n", "test.tsv:2: the moves do not replay"},
        {"A00\t\xC4\x90uri\xC4\x87 Opening\t1. a3\n", "test.tsv:2: the name has a character"},
    };
    for (const Case& c : cases) {
        const devtools::EcoFiles files = devtools::MakeEcoFiles(SourceLines(c.tsv));
        EXPECT_EQ(files.error.rfind(c.error, 0), 0u) << files.error;
        EXPECT_EQ(files.dat, "");
    }
    for (const std::string tsv :
         {"A00\tAmar\n", "A0\tAmar\t1. Nh3\n", "F00\tAmar\t1. Nh3\n", "A00\tAmar\t1.\n"}) {
        const auto source = devtools::ParseEcoSourceFile("eco\tname\tpgn\n" + tsv, "x.tsv");
        EXPECT_EQ(source.error.rfind("x.tsv:2: ", 0), 0u) << tsv;
    }
    EXPECT_NE(devtools::ParseEcoSourceFile("code\tname\n", "x.tsv").error, "");
}

TEST(EcoMake, NamesInTheCodePageAndTheirParts) {
    const std::pair<std::string, std::string> names[] = {
        {"Gr\xC3\xBCnfeld Defense", "Gr\xFCnfeld Defence"},
        {"Bogdanovi\xC4\x87 Gambit", "Bogdanovic Gambit"},
        {"Two Knights Defenses, Defensive Line", "Two Knights Defences, Defensive Line"},
    };
    for (const auto& [utf8, table] : names)
        EXPECT_EQ(devtools::TableName(utf8), table);
    EXPECT_FALSE(devtools::TableName("\xC3"));  // cut short

    using Parts = std::vector<std::string>;
    EXPECT_EQ(devtools::NameParts("Ruy Lopez: Closed, Chigorin Defence, Panov System"),
              (Parts{"Ruy Lopez", "Closed", "Chigorin Defence", "Panov System"}));
    EXPECT_EQ(devtools::NameParts("Polish Opening, with d5"), (Parts{"Polish Opening", "with d5"}));
    EXPECT_EQ(devtools::NameParts("Amar Opening"), (Parts{"Amar Opening"}));
}

#if defined(QOR_ECO_SOURCE) && defined(QOR_SHIPPED_DATA)

devtools::EcoSource ShippedSource() {
    return devtools::ReadEcoSource(QOR_ECO_SOURCE);
}

TEST(EcoMake, CommittedFilesAreWhatTheToolMakes) {
    ASSERT_TRUE(std::filesystem::exists(QOR_ECO_SOURCE)) << "no " << QOR_ECO_SOURCE;
    const devtools::EcoSource source = ShippedSource();
    ASSERT_EQ(source.error, "");
    const devtools::EcoFiles files = devtools::MakeEcoFiles(source.lines);
    ASSERT_EQ(files.error, "");
    const std::filesystem::path shipped = QOR_SHIPPED_DATA;
    EXPECT_TRUE(ReadWholeFile(shipped / std::string(kEcoDatName)) == files.dat)
        << "data/seed/ECO.dat differs: make the target eco_table";
    EXPECT_TRUE(ReadWholeFile(shipped / std::string(kEcoLibName)) == files.lib)
        << "data/seed/ECO.lib differs: make the target eco_table";
    EXPECT_TRUE(ReadWholeFile(shipped / std::string(kEcoHashFileName)) == files.hashes)
        << "data/seed/ECOHash.dat differs: make the target eco_table";
    EXPECT_TRUE(ReadWholeFile(shipped / std::string(kEcoMaterialFileName)) == files.material)
        << "data/seed/ECOMen.dat differs: make the target eco_table";
    const auto table = ReadEcoTable(shipped);
    ASSERT_TRUE(table);
    EXPECT_TRUE(table->Bounded());
}

// Every source line, played as a game, is named as the source names it: the code of the line
// and, level by level, its name (or the start of it where the name had to be shortened). Of
// lines that reach the same position the later one names it.
TEST(EcoMake, ShippedTableNamesEverySourceLineAsItsSourceDoes) {
    ASSERT_TRUE(std::filesystem::exists(QOR_ECO_SOURCE)) << "no " << QOR_ECO_SOURCE;
    const devtools::EcoSource source = ShippedSource();
    ASSERT_EQ(source.error, "");
    const auto table = ReadEcoTable(QOR_SHIPPED_DATA);
    ASSERT_TRUE(table);

    std::vector<LibraryKey> keys;
    std::map<std::uint64_t, std::size_t> lastWithKey;
    for (std::size_t i = 0; i < source.lines.size(); ++i) {
        keys.push_back(eco_test::KeyAfter(source.lines[i].moves));
        lastWithKey[keys.back().Packed()] = i;
    }
    for (std::size_t i = 0; i < source.lines.size(); ++i) {
        const EcoSourceLine& namer = source.lines[lastWithKey[keys[i].Packed()]];
        const auto parts = devtools::NameParts(*devtools::TableName(namer.name));
        std::array<std::string, 3> expected;
        for (std::size_t k = 0; k < parts.size(); ++k)
            expected[std::min<std::size_t>(k, 2)] += (k > 2 ? ", " : "") + parts[k];

        eco_test::Game game(source.lines[i].moves);
        const EcoClassification result = game.Classify(*table);
        SCOPED_TRACE(source.lines[i].origin + " " + source.lines[i].name);
        EXPECT_EQ(result.code, namer.code);
        for (std::size_t level = 0; level < 3; ++level) {
            const std::string& shown = result.names[level];
            EXPECT_TRUE(shown == expected[level] ||
                        (!shown.empty() && expected[level].rfind(shown, 0) == 0))
                << "level " << level + 1 << ": " << shown;
        }
        const MoveNode* last = game.session().app.currentNode;
        EXPECT_TRUE(result.caption.ends_with(std::string(last->LongMove.View()))) << result.caption;
    }
}

// A few well-known openings, whole.
TEST(EcoMake, ShippedTableNamesWellKnownOpenings) {
    const auto table = ReadEcoTable(QOR_SHIPPED_DATA);
    ASSERT_TRUE(table);
    const std::pair<std::vector<std::string>, std::string> games[] = {
        {{"e4", "c5", "Nf3", "d6", "d4", "cxd4", "Nxd4", "Nf6", "Nc3", "a6", "Be3", "e5"},
         "B90 : Sicilian Defence, Najdorf Variation, English Attack"},
        {{"d4", "Nf6", "c4", "e6", "Nc3", "Bb4"}, "E20 : Nimzo-Indian Defence"},
        // By transposition: the English into the Queen's Gambit Declined.
        {{"c4", "e6", "Nc3", "d5", "d4", "Nf6", "Nf3"},
         "D37 : Queen's Gambit Declined, Three Knights Variation"},
        {{"e4", "e5", "Nf3", "Nc6", "Bb5", "a6", "Ba4", "Nf6", "O-O", "Be7"},
         "C84 : Ruy Lopez, Closed"},
    };
    for (const auto& [moves, text] : games)
        EXPECT_EQ(EcoClipboardText(eco_test::Game(moves).Classify(*table)), text);
}

#endif

}  // namespace
}  // namespace qor
