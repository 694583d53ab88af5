// The opening tree pane's rules without a window: its rows over a small collection in the
// user's notation, the sorting, a click that plays the move as the board does, the filters
// with the one-click opponent, the game list, a collection whose PGN changed, the read-only
// game with its copy into a game file, and the background build of the collections form.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <random>
#include <thread>

#include "core/refresh.h"
#include "game/game_tree.h"
#include "game/navigation.h"
#include "shell/logic/reference_collections.h"
#include "shell/logic/reference_game.h"
#include "shell/logic/reference_pane.h"
#include "shell_logic_fixture.h"
#include "storage/game_file.h"
#include "support/reference_collection.h"

namespace qor::shell_test {
namespace {

namespace fs = std::filesystem;
using testing_reference::kSmallCollection;
using testing_reference::RegisterAndBuild;
using testing_reference::WriteText;

// Each test gets its own temporary folder with a small PGN, an index built from it and a pane that
// has loaded the collection. Tree gives the rows for the session's current position, PlayTreeMove
// plays a row's move in the session, and the next call of Tree answers for the position reached.
// The order in the constructor matters: the PGN is written, then indexed, then the pane loads the
// list of collections from the work folder.
class ReferencePane : public ShellSession {
  protected:
    ReferencePane() {
        // The random number keeps test processes that run at the same time out of each other's
        // folders.
        folder = fs::temp_directory_path() /
                 ("qor-reference-pane-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder / "work");
        session.app.startDirectory = (folder / "work").string();
        pgn = folder / "games" / "refs.pgn";
        WriteText(pgn, kSmallCollection);
        collection = RegisterAndBuild(folder / "work", pgn);
        pane.LoadCollections(folder / "work");
    }
    ~ReferencePane() override {
        // The pane is closed before the folder with its index files is removed.
        pane.Close();
        // With an error code remove_all reports a failure instead of throwing, which a destructor
        // must not do.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    // The pointer goes into display.rows, so the display must outlive it; callers keep it in a
    // named variable. A move without a row gives null.
    const OpeningTreeRow* RowOf(const OpeningTreeDisplay& display, std::string_view move) {
        for (const OpeningTreeRow& row : display.rows)
            if (row.moveText == move) return &row;
        return nullptr;
    }
    std::vector<std::string> MoveTexts(const OpeningTreeDisplay& display) {
        std::vector<std::string> texts;
        for (const OpeningTreeRow& row : display.rows)
            texts.push_back(row.moveText);
        return texts;
    }

    fs::path folder;
    fs::path pgn;
    reference::Collection collection;
    OpeningTreeState pane;
};

TEST_F(ReferencePane, RowsGiveGamesScoreBarYearsAndTheBestRatedPlayer) {
    const OpeningTreeDisplay display = pane.Tree(session);
    EXPECT_EQ(display.caption, "5 games in refs.pgn");
    ASSERT_EQ(display.rows.size(), 3u);
    EXPECT_EQ(display.rows.front().moveText, "e4");  // the most games first

    const OpeningTreeRow* e4 = RowOf(display, "e4");
    ASSERT_NE(e4, nullptr);
    EXPECT_EQ(e4->gamesText, "3");
    EXPECT_EQ(e4->scoreText, "50.0%");  // 1-0, 1/2, 0-1 for White, who is to move
    EXPECT_DOUBLE_EQ(e4->bar.white, 1.0 / 3);
    EXPECT_DOUBLE_EQ(e4->bar.draw, 1.0 / 3);
    EXPECT_DOUBLE_EQ(e4->bar.black, 1.0 / 3);
    // (1999 + 2001 + 2010) / 3 = 2003.33, shown without the fraction.
    EXPECT_EQ(e4->averageYearText, "2003");  // 1999, 2001, 2010
    EXPECT_EQ(e4->lastYearText, "2010");
    EXPECT_EQ(e4->playerText, "Smith, John 2400");

    const OpeningTreeRow* nf3 = RowOf(display, "Nf3");
    ASSERT_NE(nf3, nullptr);
    // Three of the five games begin with e4, which leaves one each for d4 and Nf3. White lost the
    // one with Nf3.
    EXPECT_EQ(nf3->scoreText, "0.0%");
    EXPECT_EQ(nf3->playerText, "Smith, John, 2006");  // no rating: the most recent game
    ASSERT_TRUE(display.total.has_value());
    EXPECT_EQ(display.total->games, 5);
}

TEST_F(ReferencePane, MovesAreWrittenInTheUsersNotationAndLanguage) {
    session.app.moveLanguage = MoveLanguage::Deutsch;
    // The legal moves are rebuilt after each change of notation and before the tree is read.
    RebuildLegalMoves(session);
    std::vector<std::string> german = MoveTexts(pane.Tree(session));
    // d4 and Nf3 have one game each, so the test sorts the texts and does not rely on the order of
    // equal rows. Capitals sort before small letters, which puts "Sf3" first.
    std::sort(german.begin(), german.end());
    EXPECT_EQ(german, (std::vector<std::string>{"Sf3", "d4", "e4"}));

    session.app.moveLanguage = MoveLanguage::English;
    session.settings.shortAlgebraic = false;
    RebuildLegalMoves(session);
    std::vector<std::string> longForms = MoveTexts(pane.Tree(session));
    std::sort(longForms.begin(), longForms.end());
    EXPECT_EQ(longForms, (std::vector<std::string>{"Ng1-f3", "d2-d4", "e2-e4"}));
}

TEST_F(ReferencePane, TranspositionsMeetInOnePosition) {
    // A move is played first so that NewGame has something to clear.
    ASSERT_TRUE(PlayTreeMove(session, pane.Tree(session).rows.front().move));  // any first
    // 1. d4 d5 2. Nf3 and 1. Nf3 d5 2. d4 reach one position.
    NewGame(session, false);
    // The new game is made active and its legal moves are rebuilt before any tree move is played.
    session.app.gameActive = true;
    RebuildLegalMoves(session);
    // Each move must have a row of its own on the way. Only after the third do both move orders
    // share the position, and the count goes up to two games.
    for (const char* move : {"d4", "d5", "Nf3"}) {
        const OpeningTreeDisplay display = pane.Tree(session);
        const OpeningTreeRow* row = RowOf(display, move);
        ASSERT_NE(row, nullptr) << move;
        ASSERT_TRUE(PlayTreeMove(session, row->move)) << move;
    }
    const OpeningTreeDisplay display = pane.Tree(session);
    EXPECT_EQ(display.caption, "2 games in refs.pgn");
    ASSERT_EQ(display.rows.size(), 1u);
    EXPECT_EQ(display.rows[0].moveText, "Nf6");
    EXPECT_EQ(display.rows[0].scoreText, "50.0%");  // for Black: one win, one loss
}

// One sorting and the row order it must give. The name becomes part of the test's name, so it must
// be unique and made of letters and digits only.
struct SortCase {
    const char* name;
    TreeColumn column;
    // Reversed is relative to the column's own direction: Score and LastYear start with the
    // highest value, Move with the first in text order.
    bool reversed;
    std::vector<std::string> order;
};

class ReferencePaneSort : public ReferencePane, public ::testing::WithParamInterface<SortCase> {};

TEST_P(ReferencePaneSort, OrdersTheRowsByTheColumn) {
    pane.SetSort(GetParam().column, GetParam().reversed);
    EXPECT_EQ(MoveTexts(pane.Tree(session)), GetParam().order);
}

// For White d4 scores 100%, e4 50% and Nf3 0%, which gives the two Score orders. The last years
// are 2010 for e4 and 2006 for Nf3, with d4 earlier. In text order the capital N comes before d
// and e.
INSTANTIATE_TEST_SUITE_P(
    Columns, ReferencePaneSort,
    ::testing::Values(SortCase{"ScoreHighestFirst", TreeColumn::Score, false, {"d4", "e4", "Nf3"}},
                      SortCase{"ScoreReversed", TreeColumn::Score, true, {"Nf3", "e4", "d4"}},
                      SortCase{"MoveTextOrder", TreeColumn::Move, false, {"Nf3", "d4", "e4"}},
                      SortCase{
                          "LastYearLatestFirst", TreeColumn::LastYear, false, {"e4", "Nf3", "d4"}}),
    [](const ::testing::TestParamInfo<SortCase>& param) { return std::string(param.param.name); });

TEST_F(ReferencePane, AClickPlaysTheMoveAsTheBoardDoesAndFollowsAStoredOne) {
    const OpeningTreeDisplay display = pane.Tree(session);
    // Copied out of the row, since the same move is played three times below from different
    // positions.
    const reference::ReferenceMove e4 = RowOf(display, "e4")->move;
    ASSERT_TRUE(PlayTreeMove(session, e4));
    // Squares are given as file and rank, both counted from 1: (5, 4) is e4, (6, 3) is f3 and (7,
    // 1) is g1.
    EXPECT_EQ(session.position.At(5, 4), piece::WhitePawn);
    EXPECT_EQ(session.tree.NodeCount, 2);  // the root and the new move
    const int redraws = view.redraws;
    EXPECT_GT(redraws, 0);

    // Back at the start, the same click follows the stored move instead of adding one.
    BackMoves(session, 1);
    ASSERT_TRUE(PlayTreeMove(session, e4));
    // Still the root and one move: a second node for e4 would make it 3.
    EXPECT_EQ(session.tree.NodeCount, 2);
    EXPECT_EQ(session.position.At(5, 4), piece::WhitePawn);

    // The list narrowed to one piece's moves does not stop the click.
    BackMoves(session, 1);
    FilterMovesFrom(session, Square{7, 1});
    // The display was read at the start position, and the session is back there, so its rows still
    // fit.
    ASSERT_TRUE(PlayTreeMove(session, RowOf(display, "Nf3")->move));
    EXPECT_EQ(session.position.At(6, 3), piece::WhiteKnight);

    // A move that is not legal here is refused and nothing changes.
    const Position before = session.position;
    EXPECT_FALSE(PlayTreeMove(session, e4));  // e2-e4 with Black to move
    EXPECT_EQ(session.position, before);
}

// The text of the controls and what reading them must give. In a case with an error the numbers
// keep their defaults and are not compared.
struct FilterCase {
    const char* name;
    FilterControls controls;
    std::string error;
    int sinceYear = 0;
    int minimumRating = 0;
    std::uint8_t results = reference::results::All;
};

// ReadFilter needs just the controls, so these tests have neither a session nor a collection.
class ReferenceFilterReading : public ::testing::TestWithParam<FilterCase> {};

TEST_P(ReferenceFilterReading, ReadsTheControlsOrNamesTheBadOne) {
    const FilterReading reading = ReadFilter(GetParam().controls);
    EXPECT_EQ(reading.error, GetParam().error);
    // Once an error is named, the filter itself is not looked at.
    if (!reading.error.empty()) return;
    EXPECT_EQ(reading.filter.sinceYear, GetParam().sinceYear);
    EXPECT_EQ(reading.filter.minimumRating, GetParam().minimumRating);
    EXPECT_EQ(reading.filter.results, GetParam().results);
}

// Builds the controls as the user would fill them in. The three results are ticked unless a case
// says otherwise.
FilterControls With(std::string since, std::string until, std::string rating, bool white = true,
                    bool draws = true, bool black = true) {
    FilterControls controls;
    controls.sinceYear = std::move(since);
    controls.untilYear = std::move(until);
    controls.minimumRating = std::move(rating);
    controls.whiteWins = white;
    controls.draws = draws;
    controls.blackWins = black;
    return controls;
}

// Blanks around a number are dropped, so " 1990 " gives 1990. A text that is only partly a number
// is refused whole: "19x0" is not read as 19. A rating with a minus sign is refused too. Two good
// years can still fail together, as 2010 to 2000 does.
INSTANTIATE_TEST_SUITE_P(
    Controls, ReferenceFilterReading,
    ::testing::Values(
        FilterCase{"BlanksFilterNothing", With(" ", "", ""), "", 0, 0, reference::results::All},
        FilterCase{"NumbersWithBlanks", With(" 1990 ", "2000", "2300"), "", 1990, 2300},
        FilterCase{"YearThatIsNoNumber", With("19x0", "", ""),
                   "The first year must be a number such as 1990"},
        FilterCase{"RatingThatIsNoNumber", With("", "", "-5"),
                   "The least rating must be a number such as 2300"},
        FilterCase{"YearsTheWrongWayRound", With("2010", "2000", ""),
                   "The first year comes after the last"},
        FilterCase{"DecidedGamesOnly", With("", "", "", true, false, true), "", 0, 0,
                   reference::results::WhiteWins | reference::results::BlackWins}),
    [](const ::testing::TestParamInfo<FilterCase>& param) {
        return std::string(param.param.name);
    });

TEST_F(ReferencePane, TheOpponentIsOneClickAndMatchesBothSpellings) {
    EXPECT_FALSE(OpponentFilterFor(session).has_value());  // my colour is not set
    session.header.White = "Me, Myself";
    session.header.Black = "Olsen, Olga";
    session.header.IPlayed = PlayedAs::White;
    const std::optional<OpponentFilter> opponent = OpponentFilterFor(session);
    ASSERT_TRUE(opponent.has_value());
    EXPECT_EQ(opponent->caption, "Games of Olsen, Olga as Black");

    // The opponent filter is expressed as controls and takes the same way as typed ones:
    // ReadFilter first, then SetFilter on the pane.
    const FilterReading reading = ReadFilter(opponent->controls);
    ASSERT_EQ(reading.error, "");
    pane.SetFilter(reading.filter);
    const OpeningTreeDisplay display = pane.Tree(session);
    EXPECT_EQ(display.caption, "2 games in refs.pgn");  // "Olsen, Olga" and "Olsen, O."
    ASSERT_EQ(display.rows.size(), 1u);
    EXPECT_EQ(display.rows[0].moveText, "e4");
    // The game list obeys the filter as well, not just the tree.
    EXPECT_EQ(pane.Games(session).caption, "2 games");

    // With the colours changed over, the opponent is the player named as White.
    session.header.IPlayed = PlayedAs::Black;
    EXPECT_EQ(OpponentFilterFor(session)->caption, "Games of Me, Myself as White");
}

TEST_F(ReferencePane, TheGameListNamesPlayersWithRatingsAndSaysWhenItIsCut) {
    const OpeningTreeDisplay display = pane.Tree(session);
    ASSERT_TRUE(PlayTreeMove(session, RowOf(display, "e4")->move));
    const ReferenceGameList all = pane.Games(session);
    EXPECT_EQ(all.caption, "3 games");
    ASSERT_EQ(all.lines.size(), 3u);
    EXPECT_EQ(all.lines[0].number, 1);
    EXPECT_EQ(all.lines[0].white, "Smith, John (2400)");
    EXPECT_EQ(all.lines[0].black, "Olsen, Olga (2350)");
    EXPECT_EQ(all.lines[0].year, "2001");
    EXPECT_EQ(all.lines[0].result, "1-0");
    EXPECT_EQ(all.lines[0].event, "Corr Open");
    EXPECT_EQ(all.lines[1].white, "Olsen, Olga");  // no rating given

    // The limit shortens the list but not the count: the caption still gives the full three.
    EXPECT_EQ(pane.Games(session, 2).caption, "First 2 of 3 games");
}

TEST_F(ReferencePane, APgnChangedUnderTheIndexIsNeverServedStale) {
    // Reading the tree first means that the pane has already used the index when the PGN changes.
    ASSERT_EQ(pane.Tree(session).rows.size(), 3u);
    WriteText(pgn, std::string(kSmallCollection) +
                       "[White \"A\"]\n[Black \"B\"]\n[Result \"1-0\"]\n\n1. c4 e5 1-0\n\n");
    // The time is moved on by five seconds so that the change shows even where file times are
    // coarse or the test runs fast.
    fs::last_write_time(pgn, fs::last_write_time(pgn) + std::chrono::seconds(5));
    // The pane has not been reloaded; it has to notice the change by itself and then gives no rows
    // at all rather than old ones.
    const OpeningTreeDisplay stale = pane.Tree(session);
    EXPECT_TRUE(stale.rows.empty());
    EXPECT_NE(stale.caption.find("build it under Library > Reference collections"),
              std::string::npos)
        << stale.caption;

    RegisterAndBuild(folder / "work", pgn);
    // Again there is no reload: after the build the same pane answers from the new index.
    const OpeningTreeDisplay rebuilt = pane.Tree(session);
    EXPECT_EQ(rebuilt.caption, "6 games in refs.pgn");
    EXPECT_NE(RowOf(rebuilt, "c4"), nullptr);
}

TEST_F(ReferencePane, AGameFromASetUpPositionShowsTheTreeOfThatPosition) {
    const fs::path studies = folder / "games" / "studies.pgn";
    WriteText(
        studies,
        "[Event \"Study\"]\n[White \"Composer, A.\"]\n[Black \"?\"]\n[Result \"1-0\"]\n"
        "[SetUp \"1\"]\n[FEN \"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1\"]\n\n1. e4 Kd7 2. e5 1-0\n\n");
    RegisterAndBuild(folder / "work", studies);
    // The list is loaded again because the second collection was added after the fixture loaded
    // it. Choose counts from 0, so 1 is studies.pgn.
    pane.LoadCollections(folder / "work");
    pane.Choose(1);
    // The same position as the FEN above: three pieces with White to move. The tree is found by
    // the position, so the two must agree.
    StartFromSetUp({{"e8", piece::BlackKing}, {"e2", piece::WhitePawn}, {"e1", piece::WhiteKing}},
                   true);
    const OpeningTreeDisplay display = pane.Tree(session);
    EXPECT_EQ(display.caption, "1 game in studies.pgn");
    ASSERT_EQ(display.rows.size(), 1u);
    EXPECT_EQ(display.rows[0].moveText, "e4");
    ASSERT_TRUE(PlayTreeMove(session, display.rows[0].move));
    const OpeningTreeDisplay next = pane.Tree(session);
    ASSERT_EQ(next.rows.size(), 1u);
    EXPECT_EQ(next.rows[0].moveText, "Kd7");
}

// Uses no fixture, since the folder it names is expected not to exist.
TEST(ReferencePaneWithoutCollection, SaysWhereToAddOne) {
    HeadlessPlatform platform;
    Session session(platform);
    OpeningTreeState pane;
    pane.LoadCollections(fs::temp_directory_path() / "qor-reference-pane-nothing-here");
    const OpeningTreeDisplay display = pane.Tree(session);
    EXPECT_TRUE(display.rows.empty());
    EXPECT_EQ(display.caption,
              "No reference collection: add one under Library > Reference collections");
}

TEST_F(ReferencePane, AGameOpensReadOnlyAtThePositionAndCopiesIntoAGameFile) {
    const OpeningTreeDisplay display = pane.Tree(session);
    ASSERT_TRUE(PlayTreeMove(session, RowOf(display, "e4")->move));
    reference::Outcome outcome;
    // Game 3 of the collection is opened at the place where the session's position occurs in it,
    // here after one ply.
    std::unique_ptr<ReferenceGame> game =
        ReferenceGame::Open(pane.ReadGame(3, OpeningTreeState::PositionOf(session)), outcome);
    ASSERT_NE(game, nullptr) << (outcome.reasons.empty() ? "" : outcome.reasons.front());
    EXPECT_EQ(game->Plies(), 4);
    EXPECT_EQ(game->Ply(), 1);  // after 1. e4, where the tree stood
    EXPECT_EQ(game->GameSession().position, session.position);
    EXPECT_EQ(game->Title(), "Meier, Hans - Olsen, O., 2010.01.01");

    // A ply beyond the end stops at the last one: 99 becomes 4.
    game->GoToPly(99);
    EXPECT_EQ(game->Ply(), 4);
    game->GoToPly(0);
    EXPECT_EQ(game->GameSession().position, InitialPosition());

    const fs::path file = folder / "copied" / "meier-olsen.qor";
    // The folder is made first because copying does not create it; the copy into "no-such" below
    // fails for that reason.
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(game->CopyIntoGameFile(file).ok);
    // The copy is read back in a session of its own, so what is checked comes from the file.
    HeadlessPlatform readerPlatform;
    Session reader(readerPlatform);
    reader.app.gameFileName = file.string();
    ASSERT_TRUE(LoadWholeGame(reader));
    EXPECT_EQ(reader.header.White, "Meier, Hans");
    // The game stood at ply 0 when it was copied, so the copy does not depend on the place shown.
    EXPECT_EQ(reader.tree.NodeCount, 5);  // the root and four moves, the whole game

    const reference::Outcome refused = game->CopyIntoGameFile(folder / "no-such" / "x.qor");
    EXPECT_FALSE(refused.ok);
    ASSERT_FALSE(refused.reasons.empty());
    EXPECT_NE(refused.reasons.front().find("x.qor"), std::string::npos);
}

TEST_F(ReferencePane, TheCollectionsListShowsEachIndexState) {
    std::vector<CollectionLine> lines = CollectionLines(pane.Collections());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].name, "refs.pgn");
    EXPECT_EQ(lines[0].games, "5");
    EXPECT_EQ(lines[0].state, "up to date");
    EXPECT_FALSE(lines[0].needsBuild);

    const fs::path other = folder / "games" / "other.pgn";
    WriteText(other, kSmallCollection);
    // This registers the collection but builds no index, unlike RegisterAndBuild.
    ASSERT_TRUE(reference::AddCollection(folder / "work", other).ok);
    pane.LoadCollections(folder / "work");
    lines = CollectionLines(pane.Collections());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].state, "missing");
    EXPECT_TRUE(lines[1].needsBuild);
    // The count stays blank, not "0", as long as there is no index to take it from.
    EXPECT_EQ(lines[1].games, "");
}

TEST_F(ReferencePane, TheBackgroundBuildReportsProgressAndItsOutcome) {
    const fs::path big = folder / "games" / "big.pgn";
    std::string text;
    // 400 copies of 5 games make 2000, so the unreadable game added after them is number 2001, the
    // one the report must name.
    for (int i = 0; i < 400; ++i)
        text += kSmallCollection;
    // A game that cannot be read is counted and named, the rest indexed.
    text += "[White \"X\"]\n[Black \"Y\"]\n[Result \"1-0\"]\n\n1. e4 e5 2. Ke3 1-0\n\n";
    WriteText(big, text);
    reference::Collection added;
    // AddCollection fills in added, whose index folder is needed for the check at the end.
    ASSERT_TRUE(reference::AddCollection(folder / "work", big, {}, &added).ok);

    CollectionBuild build;
    ASSERT_TRUE(build.Start(added));
    EXPECT_FALSE(build.Start(added));  // one at a time
    const reference::BuildOutcome outcome = build.Wait();
    EXPECT_EQ(outcome.kind, reference::BuildOutcome::Kind::Built);
    EXPECT_GE(outcome.games, 2000);
    EXPECT_EQ(outcome.unreadable.size(), 1u);
    const std::vector<std::string> report = BuildReportLines(outcome);
    // The size is asserted first because the second line is read next.
    ASSERT_GE(report.size(), 2u);
    EXPECT_NE(report[1].find("Game 2001"), std::string::npos) << report[1];
    // The progress can still be read after Wait, and then stands at the end.
    ASSERT_TRUE(build.Progress().has_value());
    EXPECT_EQ(BuildProgressPercent(*build.Progress()), 100);

    // Cancelled at once, a rebuild leaves the old index as it was: it still answers for
    // the old text, and the grown PGN is seen as grown, never served from it.
    CollectionBuild again;
    // The old text stays unchanged at the front and more games follow it, which is what makes the
    // state Grown.
    WriteText(big, text + std::string(kSmallCollection));
    ASSERT_TRUE(again.Start(added));
    again.Cancel();
    const reference::BuildOutcome cancelled = again.Wait();
    // The build runs in the background and may finish before Cancel reaches it, so both endings
    // are accepted. In the second the added games have extended the old index.
    if (cancelled.kind == reference::BuildOutcome::Kind::Cancelled) {
        EXPECT_EQ(reference::CheckIndex(big, added.indexFolder).state,
                  reference::IndexState::Grown);
    } else {
        EXPECT_EQ(cancelled.kind, reference::BuildOutcome::Kind::Extended);  // it was quicker
    }
}

TEST(ReferenceProgressText, SaysGamesSpeedAndTimeLeft) {
    reference::BuildProgress progress;
    progress.games = 120000;
    // While speed and time left are not set, the text gives only the count.
    EXPECT_EQ(BuildProgressText(progress), "120,000 games read");
    progress.gamesPerSecond = 45210.4;
    progress.secondsLeft = 11.6;
    progress.bytesRead = 25;
    progress.bytesTotal = 100;
    // Both figures are rounded to whole numbers: 45210.4 to 45,210 and 11.6 to 12.
    EXPECT_EQ(BuildProgressText(progress), "120,000 games read, 45,210 games/s, 12 s left");
    EXPECT_EQ(BuildProgressPercent(progress), 25);
    EXPECT_EQ(GroupedNumber(1234567), "1,234,567");
    // Three digits or fewer get no comma.
    EXPECT_EQ(GroupedNumber(999), "999");
}

}  // namespace
}  // namespace qor::shell_test
