// The collection reports: my results, the games summary with its sound code, the ages of
// game files and the text search, over small folders of real game files.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "reports/game_ages.h"
#include "reports/games_summary.h"
#include "reports/my_results.h"
#include "reports/text_search.h"
#include "storage/compress_run.h"
#include "storage_test_support.h"

namespace qor {
namespace {

using namespace storage_test;

// The header lines built by hand below need the same separator that the reports split on.
constexpr char FS = kFieldSeparator;

// Every field has a default, so each test names only what it is about.
struct GameSpec {
    std::string white = "Smith, John";
    std::string black = "Jones, Ann";
    std::string event = "Club 99";
    std::string ref = "R/1";
    std::string comment;
    GameResult result = GameResult::Unknown;
    PlayedAs played = PlayedAs::White;
    std::vector<std::string_view> moves = {"e4", "e5", "Nf3"};
    std::string moveComment;  // on the last move

    // Returns a changed copy, so calls can be chained on a temporary. T is deduced from the member
    // pointer alone, because type_identity_t keeps the value out of deduction. That lets a string
    // literal or a braced list such as {"d4"} convert to the type of the field.
    template <typename T>
    GameSpec Set(T GameSpec::*field, std::type_identity_t<T> value) {
        GameSpec copy = *this;
        copy.*field = value;
        return copy;
    }
};

// Each test gets a new fixture and with it a new scratch folder, so the counts it expects cover
// only the games it writes itself.
class ReportsTest : public ::testing::Test {
  protected:
    // Writes a real game file with the program's writer.
    std::filesystem::path Game(const std::filesystem::path& relative, const GameSpec& game = {}) {
        // Every game has its own platform, view and session, so nothing set for one game carries
        // over to the next.
        HeadlessPlatform platform;
        RecordingView view;
        Session session(platform, view);
        NewGame(session, false);
        RebuildLegalMoves(session);
        for (std::string_view move : game.moves)
            Play(session, move);
        // After the loop the current node is the last move played, so the number of moves decides
        // which node the search tests find.
        if (!game.moveComment.empty()) session.app.currentNode->Comment = game.moveComment;
        session.header.White = game.white;
        session.header.Black = game.black;
        session.header.Tournament = game.event;
        session.header.MyRef = game.ref;
        session.header.Comment = game.comment;
        session.header.Result = game.result;
        session.header.IPlayed = game.played;
        const std::filesystem::path file = folder.path() / relative;
        // The relative path may name a subfolder such as sub/b1.qor. A folder that is already
        // there is no error.
        std::filesystem::create_directories(file.parent_path());
        // An ASSERT would not compile here, since it returns without a value and this method
        // returns a path. A failed write is reported and the test goes on.
        EXPECT_TRUE(WriteGame(session, file.string()));
        return file;
    }
    // Joining an empty path would add a slash at the end, and the text would no longer equal the
    // folder name in the reports, so that case is kept apart.
    std::string Folder(const std::filesystem::path& relative = {}) const {
        return (relative.empty() ? folder.path() : folder.path() / relative).string();
    }

    ScratchFolder folder;
};

// --- My results ---

TEST(ResultsLine, WorkedExamples) {
    struct Case {
        ResultCounts counts;
        std::string text;
    };
    // The counts stand in the order total, won, drawn, lost, in progress and not mine. The
    // percentage covers finished games of mine only: in the first case 5 wins and 2 draws make 6
    // points out of 8, which is 75.0%. With no finished game there is nothing to divide by, and
    // the percentage is left out.
    const Case cases[] = {
        {{15, 5, 2, 1, 3, 4}, " +5, =2, -1, (75.0%); ?3, &4"},
        {{2, 0, 0, 2, 0, 0}, " +0, =0, -2, (0.0%); ?0, &0"},
        {{1, 1, 0, 0, 0, 0}, " +1, =0, -0, (100.0%); ?0, &0"},
        {{0, 0, 0, 0, 0, 0}, " +0, =0, -0; ?0, &0"},
        {{3, 0, 0, 0, 1, 2}, " +0, =0, -0; ?1, &2"},
        // Counts run past what 16 bits hold.
        {{70000, 70000, 0, 0, 0, 0}, " +70000, =0, -0, (100.0%); ?0, &0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResultsLine(c.counts), c.text);
}

TEST(ResultsOutcome, HeaderLettersDecideTheOutcome) {
    const std::string fields =
        std::string("W") + FS + "B" + FS + "T" + FS + FS + FS + FS + "C" + FS;
    struct Case {
        std::string tail;
        GameOutcome outcome;
    };
    const Case cases[] = {
        {"Ww", GameOutcome::Win},     {"Bb", GameOutcome::Win},
        {"Bw", GameOutcome::Loss},    {"Wb", GameOutcome::Loss},
        {"Dw", GameOutcome::Draw},    {"Ub", GameOutcome::InProgress},
        {"U-", GameOutcome::NotMine}, {"W-", GameOutcome::NotMine},
        {"", GameOutcome::Loss},  // a seventh separator with nothing after it
    };
    for (const Case& c : cases)
        EXPECT_EQ(OutcomeOfHeader(fields + c.tail), c.outcome) << c.tail;
    // Without the seventh separator the comment runs to the end: not my game.
    EXPECT_EQ(OutcomeOfHeader(std::string("W") + FS + "B" + FS + "T" + FS + FS + FS + FS + "Ww"),
              GameOutcome::NotMine);
}

TEST_F(ReportsTest, ResultsCountEachFolderAndTheTotal) {
    Game("a1.qor", GameSpec()
                       .Set(&GameSpec::result, GameResult::WhiteWin)
                       .Set(&GameSpec::played, PlayedAs::White));
    Game("a2.qor", GameSpec()
                       .Set(&GameSpec::result, GameResult::Draw)
                       .Set(&GameSpec::played, PlayedAs::Black));
    Game("a3.qor", GameSpec()
                       .Set(&GameSpec::result, GameResult::Unknown)
                       .Set(&GameSpec::played, PlayedAs::Black));
    // A comment long enough to push the result letters far past 255 characters.
    Game("sub/b1.qor", GameSpec()
                           .Set(&GameSpec::comment, std::string(250, 'c'))
                           .Set(&GameSpec::result, GameResult::WhiteWin)
                           .Set(&GameSpec::played, PlayedAs::Black));
    Game("sub/b2.qor", GameSpec()
                           .Set(&GameSpec::result, GameResult::Unknown)
                           .Set(&GameSpec::played, PlayedAs::Neither));
    Game("others/c1.qor", GameSpec()
                              .Set(&GameSpec::result, GameResult::Draw)
                              .Set(&GameSpec::played, PlayedAs::Neither));

    const ResultsReport report = MyResults(folder.path());
    // Three folders hold games, and an empty row and the total follow them.
    ASSERT_EQ(report.rows.size(), 5u);
    EXPECT_EQ(report.rows[0].folder, Folder());
    // A win and a draw are 1.5 points out of 2. The unfinished a3.qor counts under the question
    // mark and leaves the percentage alone.
    EXPECT_EQ(report.rows[0].results, " +1, =1, -0, (75.0%); ?1, &0");
    // A folder of other people's games still gets its row; folders come in sorted order.
    EXPECT_EQ(report.rows[1].folder, Folder("others"));
    EXPECT_EQ(report.rows[1].results, " +0, =0, -0; ?0, &1");
    EXPECT_EQ(report.rows[2].folder, Folder("sub"));
    EXPECT_EQ(report.rows[2].results, " +0, =0, -1, (0.0%); ?0, &1");
    EXPECT_EQ(report.rows[3].folder, "");
    EXPECT_EQ(report.rows[4].folder, "Total");
    // The total is worked out from the summed counts, 1.5 points out of 3. It is not the mean of
    // the folder percentages, which would be 37.5.
    EXPECT_EQ(report.rows[4].results, " +1, =1, -1, (50.0%); ?1, &2");
    EXPECT_EQ(report.total.total, 6u);
    // Only my own unfinished games are listed, by their full path. The unknown result in b2.qor
    // does not bring it in.
    EXPECT_EQ(report.inProgress, std::vector<std::string>{Folder("a3.qor")});
    // The results text begins with a space of its own, which is why one follows the tab.
    EXPECT_EQ(ResultsClipboardText(report).substr(0, Folder().size() + 2), Folder() + "\t ");
}

TEST_F(ReportsTest, ResultsWithoutGamesGiveTheStartFolderAndTheTotal) {
    const ResultsReport report = MyResults(folder.path());
    // The start folder keeps its row even without games, followed by the empty row and the total.
    ASSERT_EQ(report.rows.size(), 3u);
    EXPECT_EQ(report.rows[0].folder, Folder());
    EXPECT_EQ(report.rows[0].results, " +0, =0, -0; ?0, &0");
    EXPECT_EQ(report.rows[2].results, " +0, =0, -0; ?0, &0");
}

TEST_F(ReportsTest, ResultsPassOverUnreadableFiles) {
    Game("a.qor", GameSpec()
                      .Set(&GameSpec::result, GameResult::WhiteWin)
                      .Set(&GameSpec::played, PlayedAs::White));
    // A folder whose name ends like a game file must neither be counted nor stop the report.
    std::filesystem::create_directory(folder / "dir.qor");
    const ResultsReport report = MyResults(folder.path());
    EXPECT_EQ(report.total.total, 1u);
}

// --- Games summary ---

TEST(SoundsLikeCode, WorkedExamples) {
    // The first letter is kept in lower case, vowels, h, w and y are dropped, and the other
    // letters become digits. In Washington s, n, g, t and n give 25235. The first letter is not
    // compared with the next one, so Pfister keeps the 1 of its f. The code is neither cut nor
    // padded to a fixed length. Empty text gives six zeros, but text that starts with a digit
    // gives an empty code.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"Smith", "s53"},
        {"Smyth", "s53"},
        {"Washington", "w25235"},
        {"Lee", "l"},
        {"Jackson", "j25"},
        {"", "000000"},
        {"0ff", ""},
        {"Pfister", "p1236"},
        // Only repeats near the front collapse.
        {"Bbbbbbbbb", "b1"},
        {"Abcdfll", "a123144"},
        {"Abcdd", "a123"},  // a repeat at the fourth place still collapses
        // z, x, q and j inside a word count as c does
        {"Nimzowitsch", "n52322"},
        {"Maxim", "m25"},
        {"Aqua", "a2"},
        {"Rajab", "r21"},
    };
    for (const auto& [text, code] : cases)
        EXPECT_EQ(SoundsLikeCode(text), code) << text;
}

TEST_F(ReportsTest, SummaryGroupsGamesUnderTheirFolders) {
    Game("g1.qor", GameSpec().Set(&GameSpec::result, GameResult::Draw));
    Game("sub/g2.qor", GameSpec()
                           .Set(&GameSpec::white, "Brown")
                           .Set(&GameSpec::result, GameResult::BlackWin)
                           .Set(&GameSpec::played, PlayedAs::Neither));
    Game("g0.qor",
         GameSpec().Set(&GameSpec::white, "Adams").Set(&GameSpec::result, GameResult::WhiteWin));
    // Default options give the five columns of the heading and take in other people's games. Adams
    // is written last but listed first, so the order does not follow the writing of the files.
    const SummaryOutcome outcome = GamesSummary(folder.path(), {});
    const std::string half(1, kOneHalf);
    const std::vector<std::string> expected = {
        "White\tBlack\tEvent\tFile Ref.\tResult",
        "",
        Folder(),
        "Adams\tJones, Ann\tClub 99\tR/1\t1-0  ",
        "Smith, John\tJones, Ann\tClub 99\tR/1\t" + half + "-" + half + "  ",
        "",
        Folder("sub"),
        "Brown\tJones, Ann\tClub 99\tR/1\t0-1  ",
    };
    EXPECT_EQ(outcome.lines, expected);

    SummaryOptions mine;
    mine.mineOnly = true;
    // Only the first of the eight fields is on, which is White. A row still ends in a tab when it
    // has a single field.
    mine.fields = {true, false, false, false, false, false, false, false};
    const SummaryOutcome mineOnly = GamesSummary(folder.path(), mine);
    // The folder line still comes, the other people's game does not.
    EXPECT_EQ(mineOnly.lines.back(), Folder("sub"));
    EXPECT_EQ(mineOnly.lines[3], "Adams\t");
}

TEST(GamesSummary, SearchByTextAndBySound) {
    auto line = [](std::string white, std::string event) {
        return white + FS + "Jones" + FS + event + FS + FS + FS + "ref" + FS + FS + "Ww";
    };
    struct Case {
        std::string header;
        std::string text;
        bool players, event, soundsLike;
        bool found;
    };
    // Smyth is not found as text in Smith, but both have the code s53. John Smith shows that a
    // sound match may begin later in the field. The last case needs upper and lower case to be
    // matched for Windows-1252 letters as well as for ASCII.
    const Case cases[] = {
        {line("Smith, John", "Cup"), "smith", true, false, false, true},
        {line("Smith, John", "Cup"), "SMYTH", true, false, false, false},
        {line("Smith, John", "Cup"), "Smyth", true, false, true, true},
        {line("John Smith", "Cup"), "Smyth", true, false, true, true},
        {line("S", "Cup"), "S", true, false, true, false},  // one character: no start position
        {line("Smith", "Cup"), "cup", true, false, false, false},
        {line("Smith", "Cup"), "cup", false, true, false, true},
        {line("M\xfcller", "Cup"), "M\xdcLLER", true, false, false, true},
    };
    for (const Case& c : cases) {
        SummaryOptions options;
        options.findSubstring = true;
        options.text = c.text;
        options.inPlayers = c.players;
        options.inEvent = c.event;
        options.soundsLike = c.soundsLike;
        // The caller works out the sound code of the search text and passes it in. The cases
        // without a sound search pass it too, and it must not change their outcome.
        EXPECT_EQ(SummaryLineOfHeader(c.header, options, SoundsLikeCode(c.text)).has_value(),
                  c.found)
            << c.header << " / " << c.text;
    }
}

TEST_F(ReportsTest, SummaryRefusesASearchWithoutTextOrFields) {
    SummaryOptions options;
    options.findSubstring = true;
    EXPECT_EQ(GamesSummary(folder.path(), options).refusal, std::string(kNoSubstring));
    options.text = "x";
    // With the players off no field is left to search, as the event is off by default. That gets
    // the same refusal as an empty text.
    options.inPlayers = false;
    EXPECT_EQ(GamesSummary(folder.path(), options).refusal, std::string(kNoSubstring));
}

// --- Ages ---

TEST(DayNumber, CountsGregorianDaysFrom1980) {
    struct Case {
        int y, m, d;
        long number;
    };
    // January and February of the leap year 1980 make 31 + 29 = 60 days. For 1 March 2000, 20
    // years of 365 days, 5 leap days and 60 days give 7365. Dates before 1980 count below zero.
    const Case cases[] = {
        {1980, 1, 1, 0},
        {1980, 3, 1, 60},
        {1981, 1, 1, 366},
        {2000, 3, 1, 7365},
        {1979, 12, 31, -1},
        {1900, 1, 1, -29219},
        // Years divisible by 400 are leap years after all.
        {2000, 2, 29, 7364},
        {2400, 2, 29, 153461},
        {1600, 3, 1, -138732},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DayNumber(c.y, c.m, c.d), c.number) << c.y;
    EXPECT_EQ(*DayNumber(2024, 3, 1) - *DayNumber(2024, 2, 28), 2);
    EXPECT_EQ(*DayNumber(2100, 3, 1) - *DayNumber(2100, 2, 28), 1);  // 2100 is no leap year
    EXPECT_EQ(*DayNumber(2101, 1, 1) - *DayNumber(2100, 1, 1), 365);
    // A date that does not exist gives no number, so a caller must test the result before using
    // it. The differences above take theirs directly because those dates are real.
    EXPECT_FALSE(DayNumber(2023, 2, 29));
    EXPECT_FALSE(DayNumber(1900, 2, 29));
    EXPECT_FALSE(DayNumber(2100, 2, 29));
    EXPECT_FALSE(DayNumber(2023, 13, 1));
}

TEST_F(ReportsTest, AgesListOldestFirstAndSortBackAndForth) {
    HeadlessPlatform platform;
    // The upper case ending of beta.QOR must be accepted like the others.
    const auto a = Game("alpha.qor"), b = Game("beta.QOR"), c = Game("gamma.qor");
    // The table covers the folder itself and not its subfolders, so this game must not become a
    // fourth row.
    Game("sub/deep.qor");
    // The times come from the platform and today's date is passed in, so the ages do not depend on
    // when the test runs.
    platform.fileTimes[a] = {{2024, 2, 28}, 9, 0, 0};
    platform.fileTimes[b] = {{2024, 3, 1}, 9, 0, 0};
    platform.fileTimes[c] = {{1975, 6, 1}, 9, 0, 0};
    AgesTable table = BuildAgesTable(folder.path(), {2024, 3, 1}, platform);
    ASSERT_EQ(table.rows.size(), 3u);
    EXPECT_EQ(AgesCount(table), "3 files");
    EXPECT_EQ(table.rows[0].name, "gamma");
    // The date before 1980 lies 1675 days below day zero and 1 March 2024 is day 16131, which
    // makes 17806. Shorter numbers are padded to this width of five.
    EXPECT_EQ(table.rows[0].days, "17806");
    EXPECT_EQ(table.rows[1].name, "alpha");
    // From 28 February to 1 March is two days, since 2024 has a 29 February.
    EXPECT_EQ(table.rows[1].days, "    2");
    EXPECT_EQ(table.rows[2].name, "beta");
    EXPECT_EQ(table.rows[2].days, "    0");
    EXPECT_EQ(table.rows[2].file, b);
    // Sorting reorders the rows of the same table in place, so going back to days must restore the
    // oldest first.
    SortAges(table, AgesOrder::ByName);
    EXPECT_EQ(table.rows[0].name, "alpha");
    SortAges(table, AgesOrder::ByDays);
    EXPECT_EQ(table.rows[0].name, "gamma");
    EXPECT_EQ(table.rows[2].name, "beta");
}

TEST_F(ReportsTest, AgesOfAFolderWithoutGames) {
    HeadlessPlatform platform;
    const AgesTable table = BuildAgesTable(folder.path(), {2024, 3, 1}, platform);
    EXPECT_EQ(AgesCount(table), "0 files");
    EXPECT_EQ(AgesCaption(folder.path()), "Ages of " + Folder());
}

// --- Text search ---

TEST_F(ReportsTest, SearchListsEachFileOnceAtItsFirstMatch) {
    // The word stands in both the header and a move comment of this game. The header comes first,
    // so the one hit has no node.
    Game("header.qor", GameSpec()
                           .Set(&GameSpec::white, "French, Ann")
                           .Set(&GameSpec::moveComment, "French Defence"));
    Game("comment.qor", GameSpec().Set(&GameSpec::moveComment, "Transposes to the French Defence"));
    Game("none.qor");
    SearchOptions options;
    options.text = "french";
    const SearchOutcome outcome = SearchGameFiles(folder.path(), options);
    ASSERT_EQ(outcome.hits.size(), 2u);
    EXPECT_EQ(outcome.hits[0].name, "comment.qor");
    EXPECT_EQ(outcome.hits[0].folder, Folder() + "/");
    // Node ids run one ahead of the moves, so the third move is node 4.
    EXPECT_EQ(outcome.hits[0].NodeId(), 4);  // the third move
    EXPECT_EQ(outcome.hits[1].name, "header.qor");
    EXPECT_EQ(outcome.hits[1].NodeId(), std::nullopt);
    EXPECT_EQ(outcome.Tally(), "2 hits out of 3 files");
    // Both games have the word with a capital F, so the lower case text finds neither once case
    // counts.
    options.matchCase = true;
    EXPECT_EQ(SearchGameFiles(folder.path(), options).hits.size(), 0u);
}

TEST_F(ReportsTest, SearchWithoutMoveTextsLooksAtCommentsAndDatesOnly) {
    Game("moves.qor", GameSpec().Set(&GameSpec::moves, {"e4", "e5", "Nf3"}));
    Game("talk.qor",
         GameSpec().Set(&GameSpec::moves, {"d4"}).Set(&GameSpec::moveComment, "Nf3 was better"));
    SearchOptions options;
    options.text = "Nf3";
    // One file matches by its move and the other by its comment. With moves switched off below,
    // only the comment is left.
    EXPECT_EQ(SearchGameFiles(folder.path(), options).hits.size(), 2u);
    options.moves = false;
    const SearchOutcome outcome = SearchGameFiles(folder.path(), options);
    ASSERT_EQ(outcome.hits.size(), 1u);
    EXPECT_EQ(outcome.hits[0].name, "talk.qor");
}

TEST_F(ReportsTest, SearchReadsLongLinesWholeAndCompressedFiles) {
    // The word starts after 120 other characters, so a reader that cut the line short would miss
    // it.
    Game("long.qor", GameSpec()
                         .Set(&GameSpec::moves, {"e4"})
                         .Set(&GameSpec::moveComment, std::string(120, 'x') + "needle"));
    Game("plain.qor", GameSpec()
                          .Set(&GameSpec::moves, {"d4", "d5", "c4", "e6", "Nc3", "Nf6"})
                          .Set(&GameSpec::moveComment, "Queen's Gambit"));
    HeadlessPlatform platform;
    RecordingView view;
    Session session(platform, view);
    // The files are compressed before the first search, so what the searches read is what the
    // compression run left behind.
    CompressionRun run(session, folder.path(), CompressibleFiles(folder.path()));
    run.Run();
    SearchOptions options;
    options.text = "needle";
    EXPECT_EQ(SearchGameFiles(folder.path(), options).hits.size(), 1u);
    options.text = "queen's gambit";
    const SearchOutcome outcome = SearchGameFiles(folder.path(), options);
    ASSERT_EQ(outcome.hits.size(), 1u);
    // The comment hangs on the sixth move, which is node 7. Reading a compressed file must not
    // shift the ids.
    EXPECT_EQ(outcome.hits[0].NodeId(), 7);
}

TEST_F(ReportsTest, SearchMyGamesOnlyAndTheMessages) {
    const auto mine = Game("mine.qor", GameSpec().Set(&GameSpec::moveComment, "target"));
    Game(
        "theirs.qor",
        GameSpec().Set(&GameSpec::played, PlayedAs::Neither).Set(&GameSpec::moveComment, "target"));
    SearchOptions options;
    options.text = "target";
    options.mineOnly = true;
    SearchOutcome outcome = SearchGameFiles(folder.path(), options);
    // The other people's game is left out of the file count too, not just out of the hits.
    EXPECT_EQ(outcome.Tally(), "1 hit out of 1 file");
    // A search of a single file takes the same options and needs no folder walk.
    EXPECT_EQ(SearchGameFile(mine, options).hits.size(), 1u);
    options.text.clear();
    EXPECT_EQ(SearchGameFiles(folder.path(), options).refusal, std::string(kNoTextGiven));
    options.text = "target";
    // A compressed file whose dictionaries are damaged cannot be read; the search goes on.
    WriteBytes(folder / "damaged.qor",
               std::string("W") + FS + "B" + FS + FS + FS + FS + FS + FS + "Uw\r\n2 LC*\r\nzz\r\n");
    outcome = SearchGameFiles(folder.path(), options);
    EXPECT_EQ(outcome.messages,
              std::vector<std::string>{Folder("damaged.qor") + " could not be opened"});
    EXPECT_EQ(outcome.Tally(), "1 hit out of 2 files");
}

}  // namespace
}  // namespace qor
