// PGN files: their encodings and line ends, the listing of their games, and the import of a
// range of them into a new folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "interchange/pgn_encoding.h"
#include "interchange/pgn_listing.h"
#include "interchange/range_import.h"
#include "storage/game_file.h"
#include "storage/scan_game_files.h"
#include "storage/text_file.h"

namespace qor {
namespace {

namespace fs = std::filesystem;

// Follows PGN text from raw bytes to game files on the disk, comparing each stage with values
// written out in the tests. The encoding and listing tests work on strings in memory, and PgnFile
// joins both stages for two data files. The RangeImport fixture then gives each test an empty
// folder of its own, runs ImportRange on the games of kThreeGames and loads written files back to
// see what they hold. ImportRange makes its target folder itself, so the tests name one that does
// not exist yet, except where the refusal is what they check.
const fs::path kData = fs::path(QOR_TEST_DATA) / "pgn";

// The bytes are judged as a whole: they are converted only if all of them form valid UTF-8. In
// "BrokenUtf8IsWindows1252" the lone \xc3 at the end therefore keeps the valid pair \xc3\xbc
// before it from becoming \xfc.
TEST(PgnEncoding, Utf8BecomesWindows1252AndTheRestStays) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string text;
    };
    // A hex escape takes in every hex digit after it, so some literals are split. Joined, \x91 and
    // the e of "evi" would be read as the single escape \x91e, which does not fit a char.
    const Case cases[] = {
        {"Ascii", "Smith", "Smith"},
        {"Utf8Accents", "M\xc3\xbcller Fran\xc3\xa7ois", "M\xfcller Fran\xe7ois"},
        {"ByteOrderMark", "\xef\xbb\xbfKasparov", "Kasparov"},
        {"TheUpperRowOfTheCodePage", "\xe2\x82\xac \xc5\xa0 \xe2\x80\x9c", "\x80 \x8a \x93"},
        {"FoldedToTheClosestForm",
         "\xc4\x90or\xc4\x91"
         "evi\xc4\x87 Benk\xc5\x91",
         "Dordevic Benk\xf6"},
        {"DashesQuotesAndDecomposedMarks",
         "a\xe2\x80\x90"
         "b \xe2\x80\x9fx\xe2\x80\xb2 c\xcc\x81",
         "a-b \"x' c"},
        {"FourByteCharacter", "\xf0\x9f\x98\x80!", "?!"},
        {"Windows1252Already", "M\xfcller", "M\xfcller"},
        {"BrokenUtf8IsWindows1252", "M\xc3\xbcller \xc3", "M\xc3\xbcller \xc3"},
        {"OverlongFormIsNoUtf8", "\xc0\xaf", "\xc0\xaf"},
        // Long ASCII runs with the other bytes at every place of an eight-byte stretch.
        {"AccentsAfterLongRuns", "Correspondence M\xc3\xbcller, 1234567 \xc3\xa7 and more text",
         "Correspondence M\xfcller, 1234567 \xe7 and more text"},
        {"BrokenByteLateInALongLine", "[Event \"Correspondence cup\"] \xe9t\xe9 1. e4",
         "[Event \"Correspondence cup\"] \xe9t\xe9 1. e4"},
        {"CutSequenceAtTheEnd", "[White \"Someone\"] Fran\xc3", "[White \"Someone\"] Fran\xc3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Windows1252FromFileBytes(c.bytes), c.text);
    }
    // The way back can lengthen the text: \xfc becomes two bytes, and \x80, the euro sign of
    // Windows-1252, becomes three.
    EXPECT_EQ(Utf8FromWindows1252Text("M\xfcller \x80"), "M\xc3\xbcller \xe2\x82\xac");
}

// Only a tag named exactly Event opens a row. EventDate shares its first letters and the Annotator
// value holds the word, yet both just add their values to the row already open. The Broken tag has
// no closing quote and adds nothing.
TEST(PgnListing, RowsStartAtEventTagsAndCollectTheValues) {
    const std::string text =
        "Some text before\n"
        "[Event \"First\"]\n"
        "  [Site \"Here\"]\n"
        "[Annotator \"Event \\\"Second\\\" was later\"]\n"
        "[ White \"Smith\"]\n"
        "[Broken \"no end]\n"
        "\n1. e4 *\n\n"
        "[Event\"Second\"]\n"
        "[EventDate \"1999.01.01\"]\n"
        "1. d4 *\n";
    const std::vector<PgnGameRow> rows = ListPgnGames(text);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].number, 1);
    EXPECT_EQ(rows[0].line, 2u);
    EXPECT_EQ(rows[0].details, "First : Here : Event \"Second\" was later : Smith");
    EXPECT_EQ(rows[1].number, 2);
    EXPECT_EQ(rows[1].line, 10u);
    EXPECT_EQ(rows[1].details, "Second : 1999.01.01");
    // The span of a row starts at its Event tag, which leaves the text before the first game
    // outside every row.
    EXPECT_EQ(text.substr(rows[0].begin, rows[0].end - rows[0].begin).find("[Event \"First\"]"),
              0u);
    // The last row has no following tag to end it and so runs to the end of the text, moves
    // included.
    EXPECT_EQ(rows[1].end, text.size());
    EXPECT_EQ(ListingCaption(1, "a.pgn"), "1 game in a.pgn");
    EXPECT_EQ(ListingCaption(2, "a.pgn"), "2 games in a.pgn");
}

TEST(PgnListing, HasNoLimitsOfLinesOrGames) {
    const std::string longValue(1000, 'v');
    std::string text = "[Event \"" + longValue + "\"]\n";
    for (int i = 0; i < 40005; ++i)
        text += "[Event \"g\"]\n";
    // One long tag and 40005 short ones make 40006 games of one line each, so the last line number
    // equals the number of rows.
    const std::vector<PgnGameRow> rows = ListPgnGames(text);
    ASSERT_EQ(rows.size(), 40006u);
    EXPECT_EQ(rows[0].details, longValue);
    EXPECT_EQ(rows.back().line, 40006u);
}

// The same games in two files: one with CR LF and Windows-1252, one with LF, UTF-8 and a
// byte-order mark.
TEST(PgnFile, ReadsCrLfWindows1252AndLfUtf8WithMark) {
    const std::optional<PgnFile> windows = PgnFile::Read(kData / "crlf-windows1252.pgn");
    const std::optional<PgnFile> utf8 = PgnFile::Read(kData / "lf-utf8-bom.pgn");
    ASSERT_TRUE(windows && utf8);
    ASSERT_EQ(windows->Games().size(), 2u);
    ASSERT_EQ(utf8->Games().size(), 2u);
    EXPECT_EQ(windows->Games()[0].details,
              "Fernschach Pokal : K\xf6ln : 2019.04.01 : 1 : M\xfcller, J\xfcrgen : "
              "Fran\xe7ois, Andr\xe9 : 1-0");
    EXPECT_EQ(windows->Games()[1].line, 11u);
    // The literal is split after \x9a because the a that follows is a hex digit too.
    EXPECT_EQ(utf8->Games()[0].details,
              "Caf\xe9 Open : Z\xfcrich : M\xfcller, J\xfcrgen : Dordevic, Du\x9a"
              "an : 1/2-1/2");
    EXPECT_EQ(utf8->Games()[1].details, "Caf\xe9 Open : \x8aime\x9a : Nguen \x80 : *");

    // GameText gives the converted text of one game, so the import meets the same Windows-1252
    // characters whichever encoding the file had.
    const ImportOutcome first = ImportMoveText(windows->GameText(0), {});
    EXPECT_FALSE(first.stopped);
    EXPECT_EQ(first.plies, 6);
    EXPECT_EQ(first.game->session.header.White, "M\xfcller, J\xfcrgen");
    // The header joins the first, second and fourth listed values with two blanks between them.
    // The date listed third is left out.
    EXPECT_EQ(first.game->session.header.Tournament, "Fernschach Pokal  K\xf6ln  1");
    const ImportOutcome second = ImportMoveText(utf8->GameText(0), {});
    EXPECT_FALSE(second.stopped);
    EXPECT_EQ(second.plies, 4);
    EXPECT_EQ(second.game->session.header.Result, GameResult::Draw);
    EXPECT_EQ(second.game->session.header.Black,
              "Dordevic, Du\x9a"
              "an");
}

class RangeImport : public ::testing::Test {
  protected:
    // The folder name holds the name of the running test, so tests of this fixture do not share a
    // folder. An interrupted run may have left one under the same name, and its contents would
    // make ImportRange refuse, hence the removal before the folder is made.
    void SetUp() override {
        base = fs::temp_directory_path() /
               ("qor-range-import-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(base);
        fs::create_directories(base);
    }
    void TearDown() override { fs::remove_all(base); }

    // The session returned belongs to the member loaded. The next call replaces that game, so a
    // reference from an earlier call must not be used after it.
    Session& Load(const fs::path& file) {
        loaded = std::make_unique<SeparateGame>();
        loaded->session.app.gameFileName = file.string();
        // Read as File > Open reads it, nodes and all.
        loaded->session.app.refreshSuspended = false;
        // A fatal ASSERT cannot stand in a function that returns a value. A failed load is
        // recorded here and the caller goes on with the session as it is.
        EXPECT_TRUE(LoadGame(loaded->session, false)) << file;
        return loaded->session;
    }

    fs::path base;
    std::unique_ptr<SeparateGame> loaded;
};

const std::string kThreeGames =
    "[Event \"Good\"]\r\n[White \"A\"]\r\n\r\n1. e4 e5 2. Nf3 1-0\r\n\r\n"
    "[Event \"Bad\"]\r\n[White \"B\"]\r\n\r\n1. d4 d5 2. Ke3 Nf6 0-1\r\n\r\n"
    "[Event \"Notice\"]\r\n[Result \"won\"]\r\n\r\n1. c4 *\r\n";

TEST_F(RangeImport, WritesNumberedFilesAndKeepsWhatAFaultyGameRead) {
    const PgnFile file(kThreeGames);
    // One thread and three must give the same outcome in the same order. Each round needs its own
    // folder, since the import will not write into one that exists.
    for (unsigned threads : {1u, 3u}) {
        SCOPED_TRACE(threads);
        RangeImportRequest request;
        request.folder = base / ("games" + std::to_string(threads));
        request.from = 1;
        request.to = 3;
        request.threads = threads;
        const RangeImportOutcome outcome = ImportRange(file, request);
        ASSERT_EQ(outcome.verdict, RangeImportVerdict::Done);
        EXPECT_EQ(outcome.games, 3);
        // A game counts as whole if its reading did not stop. The third game does count, although
        // its odd result also earns it a report below.
        EXPECT_EQ(outcome.whole, 2);
        EXPECT_EQ(outcome.plies, 3 + 2 + 1);
        ASSERT_EQ(outcome.reports.size(), 2u);
        EXPECT_EQ(outcome.reports[0].number, 2);
        EXPECT_EQ(outcome.reports[0].line, 6u);
        EXPECT_TRUE(outcome.reports[0].stopped);
        EXPECT_EQ(outcome.reports[0].messages,
                  std::vector<std::string>{"This move (Ke3) not recognised"});
        EXPECT_EQ(outcome.reports[1].number, 3);
        EXPECT_FALSE(outcome.reports[1].stopped);
        EXPECT_EQ(outcome.reports[1].messages, std::vector<std::string>{"Result=won?"});

        // Lower-case names, found by the scan for game files.
        std::vector<std::string> names;
        for (const fs::path& path : FilesWithExtension(request.folder, ".qor"))
            names.push_back(path.filename().string());
        EXPECT_EQ(names, (std::vector<std::string>{"0001.qor", "0002.qor", "0003.qor"}));

        Session& bad = Load(request.folder / "0002.qor");
        EXPECT_EQ(bad.tree.NodeCount, 3);  // the root, d4 and d5
        EXPECT_EQ(bad.header.White, "B");
        // The request left excludeFromLibrary alone, so exclusion is the default; the next test
        // turns it off.
        EXPECT_TRUE(bad.header.ExcludedFromLibrary);

        ASSERT_EQ(outcome.notImportedFile, request.folder / "not-imported.pgn");
        const std::optional<std::string> kept = ReadWholeFile(outcome.notImportedFile);
        ASSERT_TRUE(kept);
        // The kept text is the complete game as it stood in the source, with its unread moves and
        // the blank line before the next tag, not just the part after the stop.
        EXPECT_EQ(*kept, "[Event \"Bad\"]\r\n[White \"B\"]\r\n\r\n1. d4 d5 2. Ke3 Nf6 0-1\r\n\r\n");
    }
}

TEST_F(RangeImport, ImportsAPartOfTheFileAndCanIncludeTheGamesInTheLibrary) {
    const PgnFile file(kThreeGames);
    RangeImportRequest request;
    request.folder = base / "part";
    request.from = 1;
    request.to = 1;
    request.excludeFromLibrary = false;
    const RangeImportOutcome outcome = ImportRange(file, request);
    EXPECT_EQ(outcome.games, 1);
    EXPECT_TRUE(outcome.reports.empty());
    // The one game imported did not stop, so there is nothing to keep: the path stays empty and no
    // file is made.
    EXPECT_TRUE(outcome.notImportedFile.empty());
    EXPECT_FALSE(fs::exists(request.folder / "not-imported.pgn"));
    EXPECT_FALSE(Load(request.folder / "0001.qor").header.ExcludedFromLibrary);
}

TEST_F(RangeImport, RefusesABadRangeAndAFolderThatExists) {
    const PgnFile file(kThreeGames);
    struct Case {
        int from;
        int to;
    };
    // The file has three games. The cases start below 1, end before they start, or end at 4, one
    // past the last game.
    for (const Case& c : {Case{0, 1}, Case{2, 1}, Case{1, 4}, Case{-1, 2}}) {
        RangeImportRequest request;
        request.folder = base / "never";
        request.from = c.from;
        request.to = c.to;
        const RangeImportOutcome outcome = ImportRange(file, request);
        EXPECT_EQ(outcome.verdict, RangeImportVerdict::InvalidRange);
        EXPECT_EQ(outcome.message, "Invalid range of Game numbers");
        // The range is checked before the folder is made, so a refused request leaves nothing on
        // the disk.
        EXPECT_FALSE(fs::exists(request.folder));
    }
    RangeImportRequest request;
    // SetUp has already made this folder. The range itself is valid, so the verdict can come only
    // from the folder.
    request.folder = base;
    request.to = 3;
    const RangeImportOutcome outcome = ImportRange(file, request);
    EXPECT_EQ(outcome.verdict, RangeImportVerdict::FolderNotMade);
    EXPECT_EQ(outcome.message,
              "Could not create a new subdir/folder " + base.string() + " : Already exists?");
}

TEST(RangeFileName, HasAsManyPlacesAsTheRangeNeedsAndAtLeastFour) {
    struct Row {
        int number, last;
        const char* name;
    };
    // The width comes from the last number of the range, not from the game's own: 7 of 100000 gets
    // six places, while 12 of 9999 gets four. Names of one import thus have equal length and sort
    // in the order of the games.
    const Row rows[] = {
        {1, 3, "0001.qor"},        {12, 9999, "0012.qor"},     {9999, 9999, "9999.qor"},
        {1, 10000, "00001.qor"},   {1000, 12345, "01000.qor"}, {10000, 10000, "10000.qor"},
        {7, 100000, "000007.qor"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(RangeFileName(row.number, row.last), row.name)
            << row.number << " of " << row.last;
}

}  // namespace
}  // namespace qor
