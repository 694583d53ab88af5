// Folders of game files listed and walked in natural order: numbers by their value, so a
// folder imported from a PGN of more than 9,999 games keeps its games in their order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interchange/folder_export.h"
#include "reports/game_ages.h"
#include "storage/natural_order.h"
#include "storage/scan_game_files.h"
#include "storage_test_support.h"

namespace qor {
namespace {

using namespace storage_test;

TEST(NaturalOrder, CountsRunsOfDigitsByTheirValue) {
    struct Row {
        const char* before;
        const char* after;
    };
    // Each pair is checked both ways round. "007" comes before "8" because 7 is less than 8,
    // though it has more characters. "01" and "1" have the same value and still need a fixed
    // order, with the leading zero first. "B" before "a" shows that letter case counts.
    const Row rows[] = {
        {"2.qor", "10.qor"},         {"1000.qor", "1001.qor"}, {"1001.qor", "10000.qor"},
        {"game9.qor", "game10.qor"}, {"a.qor", "b.qor"},       {"B.qor", "a.qor"},
        {"01.qor", "1.qor"},         {"1.qor", "1a.qor"},      {"x", "x1"},
        {"9 Mar", "10 Feb"},         {"v1.9", "v1.10"},        {"007", "8"},
    };
    for (const Row& row : rows) {
        EXPECT_TRUE(NaturalLess(row.before, row.after)) << row.before << " < " << row.after;
        EXPECT_FALSE(NaturalLess(row.after, row.before)) << row.after << " < " << row.before;
    }
    // A name must not be less than itself, or the comparison could not serve std::sort, which
    // needs a strict ordering.
    EXPECT_FALSE(NaturalLess("10.qor", "10.qor"));
}

TEST(NaturalOrder, EveryWalkOfGameFilesTakesIt) {
    ScratchFolder folder;
    // Written out of order on purpose. Plain text order would give 10, 1000, 10000, 1001, 2, so
    // neither that nor the order of creation can pass for the natural one.
    const std::vector<std::string> names = {"10000.qor", "1000.qor", "2.qor", "1001.qor", "10.qor"};
    for (const std::string& name : names)
        WriteBytes(folder / name, "not a game\r\n");
    // The folder names need the natural order too: as text, "round 10" would come before "round
    // 9".
    std::filesystem::create_directories(folder / "round 10");
    std::filesystem::create_directories(folder / "round 9");
    WriteBytes(folder / "round 10" / "1.qor", "x\r\n");
    WriteBytes(folder / "round 9" / "1.qor", "x\r\n");

    const std::vector<std::string> inOrder = {"2.qor", "10.qor", "1000.qor", "1001.qor",
                                              "10000.qor"};
    std::vector<std::string> listed;
    // This listing stays in the top folder, so the two files called 1.qor must not appear in it.
    for (const auto& file : FilesWithExtension(folder.path(), ".qor"))
        listed.push_back(file.filename().string());
    EXPECT_EQ(listed, inOrder);

    std::vector<std::string> walked;
    // Paths are taken relative to the scratch folder and with forward slashes, so the expected
    // names hold on Windows as well.
    ForEachGameFile(folder.path(), [&](const std::filesystem::path& file) {
        walked.push_back(file.lexically_relative(folder.path()).generic_string());
    });
    std::vector<std::string> expected = inOrder;
    // The walk goes into subfolders, after the files of the folder itself.
    expected.push_back("round 9/1.qor");
    expected.push_back("round 10/1.qor");
    EXPECT_EQ(walked, expected);

    // The export's list, which the export writes in its order.
    std::vector<std::string> offered;
    for (const ExportListItem& item : ExportList(folder.path(), false, false))
        offered.push_back(item.name);
    EXPECT_EQ(offered, inOrder);
}

TEST(NaturalOrder, TheAgesListSortsNamesByIt) {
    AgesTable table;
    // Sorted as text, "10" and "1000" would come before "9". The name that starts with a letter
    // belongs after the numbers.
    for (const char* name : {"1000", "10", "9", "game 2"}) {
        AgeRow row;
        row.name = name;
        table.rows.push_back(row);
    }
    SortAges(table, AgesOrder::ByName);
    std::vector<std::string> names;
    for (const AgeRow& row : table.rows)
        names.push_back(row.name);
    EXPECT_EQ(names, (std::vector<std::string>{"9", "10", "1000", "game 2"}));
}

}  // namespace
}  // namespace qor
