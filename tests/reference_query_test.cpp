// The questions an open index answers: the tree's rows and their figures, the filters, the
// game list with its limit, a game read back by its offset, and player names as typed.
#include <gtest/gtest.h>

#include "reference/collection.h"
#include "reference/game_filter.h"
#include "reference/reference_index.h"
#include "reference_test_support.h"

namespace qor {
namespace {

using namespace reference;
using namespace reference_test;

// Builds a six-game PGN collection, indexes it and checks the answers of the opened index against
// figures that can be worked out by hand from the list in `SetUp`. `Game` turns one row of that
// list into a `TestGame`, `PgnOf` writes it out, `BuildIndex` reads the file and
// `ReferenceIndex::Open` hands over the index that the fixture's tests query. Games are numbered
// from 1 in file order, so moving or inserting a row changes the expected numbers throughout. The
// last two tests need no index: they try name matching and the reading of positions directly.
TestGame Game(std::string white, std::string black, std::string result, std::string date,
              std::vector<std::string> moves, std::string whiteElo = {},
              std::string blackElo = {}) {
    TestGame g;
    g.white = std::move(white);
    g.black = std::move(black);
    g.result = std::move(result);
    g.date = std::move(date);
    g.moves = std::move(moves);
    g.whiteElo = std::move(whiteElo);
    g.blackElo = std::move(blackElo);
    g.event = "Event of " + g.white;
    return g;
}

// The fixture is built anew for each test, so every `TEST_F` below indexes the six games again in
// a scratch folder of its own.
class Queries : public ::testing::Test {
  protected:
    void SetUp() override {
        // The rows are chosen to differ in what the tests ask about: three spellings of Smith,
        // games without ratings, one unfinished game (5) and one without a year (6).
        const std::vector<TestGame> games = {
            Game("Smith, John", "Olsen, Olga", "1-0", "2001.01.01", {"e4", "c5", "Nf3"}, "2400",
                 "2300"),
            Game("Olsen, Olga", "Smith, J.", "0-1", "2005.02.02", {"e4", "e5", "Nf3"}, "2350",
                 "2450"),
            Game("Smith, Anna", "Olsen, Olga", "1/2-1/2", "2010.03.03", {"e4", "c5", "Nc3"}, "2500",
                 "2200"),
            Game("Brown, Bob", "Smith, John", "1-0", "2015.04.04", {"d4", "d5"}),
            Game("Olsen, Olga", "Brown, Bob", "*", "2020.05.05", {"e4", "c5", "Nf3", "d6"}, "2410",
                 "2380"),
            Game("Brown, Bob", "Olsen, Olga", "0-1", "????.??.??", {"e4", "c5"}),
        };
        std::string pgn;
        for (const auto& g : games)
            pgn += PgnOf(g);
        WriteFile(scratch / "c.pgn", pgn);
        BuildRequest request;
        request.pgn = scratch / "c.pgn";
        request.indexFolder = scratch / "index";
        // A failed ASSERT here ends `SetUp`, and GoogleTest then skips the test body, so no test
        // dereferences an empty `index`.
        ASSERT_TRUE(BuildIndex(request).outcome.ok);
        auto opened = ReferenceIndex::Open(request.indexFolder);
        ASSERT_TRUE(opened.index);
        index = std::move(opened.index);
    }
    // Drops the outcome of the parse, so callers must pass moves that can be played from the
    // initial position.
    Position After(const std::string& moves) { return PositionFromText(moves).position; }

    Scratch scratch;
    // Declared after `scratch` and so destroyed before it: the index is gone by the time its
    // folder is deleted.
    std::unique_ptr<ReferenceIndex> index;
};

TEST_F(Queries, RowsAreSortedByGamesWithScoresYearsAndThePlayerShown) {
    const TreeAnswer tree = index->Tree(InitialPosition());
    ASSERT_EQ(tree.rows.size(), 2u);
    const TreeRow& e4 = tree.rows[0];
    EXPECT_EQ(e4.san, "e4");
    // Squares are file * 8 + rank, both counted from 0: e2 is 4 * 8 + 1 = 33 and e4 is 4 * 8 + 3 =
    // 35.
    EXPECT_EQ(e4.move, (ReferenceMove{4 * 8 + 1, 4 * 8 + 3, 0}));
    // Games 1, 2, 3, 5 and 6 open with e4; the wins and draws below add up to 4 because game 5 has
    // the result "*".
    EXPECT_EQ(e4.games, 5);
    EXPECT_EQ(e4.whiteWins, 1);
    EXPECT_EQ(e4.draws, 1);
    EXPECT_EQ(e4.blackWins, 2);
    EXPECT_DOUBLE_EQ(e4.score, 1.5 / 4);  // the unfinished game does not count
    // Game 6 has no year and is left out of the divisor too: 8036 / 4 = 2009.
    EXPECT_DOUBLE_EQ(e4.averageYear, (2001 + 2005 + 2010 + 2020) / 4.0);
    EXPECT_EQ(e4.lastYear, 2020);
    EXPECT_EQ(e4.player, "Smith, Anna");  // the best-rated White who chose it
    EXPECT_EQ(e4.playerRating, 2500);
    // The total covers all rows: five games with e4 and one with d4.
    EXPECT_EQ(tree.total.games, 6);

    // Black to move: the score is Black's; unrated movers: the most recent game's.
    const TreeAnswer afterE4 = index->Tree(After("e4"));
    ASSERT_EQ(afterE4.rows.size(), 2u);
    EXPECT_EQ(afterE4.rows[0].san, "c5");
    EXPECT_EQ(afterE4.rows[0].games, 4);
    // Games 1, 3, 5 and 6 went on with c5. Black lost the first, drew the second and won the last,
    // which makes 1.5 points from 3 finished games.
    EXPECT_DOUBLE_EQ(afterE4.rows[0].score, 1.5 / 3);
    EXPECT_EQ(afterE4.rows[0].player, "Brown, Bob");
    EXPECT_EQ(afterE4.rows[0].playerRating, 2380);
    const TreeAnswer afterD4 = index->Tree(After("d4"));
    ASSERT_EQ(afterD4.rows.size(), 1u);
    EXPECT_EQ(afterD4.rows[0].player, "Smith, John");
    EXPECT_EQ(afterD4.rows[0].playerRating, 0);

    // A position no game reached.
    const TreeAnswer none = index->Tree(After("a4"));
    // An unknown position is a valid question with an empty answer, not an error.
    EXPECT_TRUE(none.outcome.ok);
    EXPECT_TRUE(none.rows.empty());
    EXPECT_EQ(none.total.games, 0);
}

TEST_F(Queries, FiltersNarrowTheTreeAndTheGameList) {
    struct Case {
        const char* name;
        GameFilter filter;
        std::vector<std::int64_t> games;  // numbers of the games left, from the start position
    };
    // Each case names just the fields it changes; the rest keep the defaults of `GameFilter`.
    auto filter = [](auto change) {
        GameFilter f;
        change(f);
        return f;
    };
    const std::vector<Case> cases = {
        {"no filter", {}, {1, 2, 3, 4, 5, 6}},
        {"initial matches both Smiths with J",
         filter([](GameFilter& f) { f.player = "Smith, J."; }),
         {1, 2, 4}},
        {"full given name matches the initial too",
         filter([](GameFilter& f) { f.player = "smith john"; }),
         {1, 2, 4}},
        {"surname alone", filter([](GameFilter& f) { f.player = "SMITH"; }), {1, 2, 3, 4}},
        {"as Black",
         filter([](GameFilter& f) {
             f.player = "Olsen, Olga";
             f.colour = PlayerColour::Black;
         }),
         {1, 3, 6}},
        {"as White",
         filter([](GameFilter& f) {
             f.player = "Olga Olsen";
             f.colour = PlayerColour::White;
         }),
         {2, 5}},
        {"years",
         filter([](GameFilter& f) {
             // Both bounds are inclusive: game 2 of 2005 and game 4 of 2015 stay in.
             f.sinceYear = 2005;
             f.untilYear = 2015;
         }),
         {2, 3, 4}},
        {"since a year leaves out games without one",
         filter([](GameFilter& f) { f.sinceYear = 1900; }),
         {1, 2, 3, 4, 5}},
        {"rating of both players",
         filter([](GameFilter& f) { f.minimumRating = 2300; }),
         {1, 2, 5}},
        {"results",
         filter([](GameFilter& f) { f.results = results::WhiteWins | results::Unfinished; }),
         {1, 4, 5}},
        {"nobody", filter([](GameFilter& f) { f.player = "Kasparov"; }), {}},
    };
    // Each filter is checked three ways, by the game list, the tree's total and the sum of the
    // tree's rows, so the list and the tree cannot disagree on which games pass. For the rating
    // case, game 1 stays with Black at exactly 2300, game 3 falls out through Black's 2200, and
    // games 4 and 6 have no ratings.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GameListAnswer list = index->Games(InitialPosition(), c.filter, 100);
        ASSERT_TRUE(list.outcome.ok);
        std::vector<std::int64_t> numbers;
        for (const auto& row : list.rows)
            numbers.push_back(row.number);
        EXPECT_EQ(numbers, c.games);
        EXPECT_EQ(list.total, static_cast<std::int64_t>(c.games.size()));
        const TreeAnswer tree = index->Tree(InitialPosition(), c.filter);
        EXPECT_EQ(tree.total.games, static_cast<std::int64_t>(c.games.size()));
        // The rows add up to the total here because all six games have a first move; a game that
        // ended in the queried position would count in the total but in no row.
        std::int64_t inRows = 0;
        for (const auto& row : tree.rows)
            inRows += row.games;
        EXPECT_EQ(inRows, static_cast<std::int64_t>(c.games.size()));
    }
}

TEST_F(Queries, TheGameListKeepsItsLimitAndTellsTheTotal) {
    // Games 1, 3, 5 and 6 reach this position. The limit cuts the rows to the first two in file
    // order, while the total still counts all four.
    const GameListAnswer list = index->Games(After("e4 c5"), {}, 2);
    ASSERT_EQ(list.rows.size(), 2u);
    EXPECT_EQ(list.total, 4);
    EXPECT_EQ(list.rows[0].number, 1);
    EXPECT_EQ(list.rows[0].white, "Smith, John");
    EXPECT_EQ(list.rows[0].black, "Olsen, Olga");
    EXPECT_EQ(list.rows[0].whiteRating, 2400);
    EXPECT_EQ(list.rows[0].year, 2001);
    EXPECT_EQ(list.rows[0].result, GameResult::WhiteWins);
    EXPECT_EQ(list.rows[0].event, "Event of Smith, John");
    EXPECT_EQ(list.rows[0].offset, 0u);
    EXPECT_EQ(list.rows[0].line, 1);
    EXPECT_EQ(list.rows[1].number, 3);
    // The game that ended in the position is one of its games.
    const GameListAnswer ended = index->Games(After("e4 c5"), {}, 100);
    EXPECT_EQ(ended.rows.back().number, 6);
    // With a limit of 0 the total alone is asked for.
    EXPECT_EQ(index->Games(After("e4 c5"), {}, 0).total, 4);
}

TEST_F(Queries, AGameIsReadBackByItsOffsetWithThePlyOfThePosition) {
    const GameListAnswer list = index->Games(After("e4 c5 Nf3"), {}, 100);
    ASSERT_EQ(list.rows.size(), 2u);
    const Position reached = After("e4 c5 Nf3");
    // Games 1 and 5 reach the position, so the second row is game 5. The text read back stops at
    // the result, without the blank line that follows in the file.
    const GameText game = index->ReadGame(list.rows[1].number, &reached);
    ASSERT_TRUE(game.outcome.ok);
    EXPECT_TRUE(game.text.starts_with("[Event \"Event of Olsen, Olga\"]")) << game.text;
    EXPECT_TRUE(game.text.ends_with("1. e4 c5 2. Nf3 d6 *")) << game.text;
    // Three half-moves, e4, c5 and Nf3, lead to the position. Without a position to look for, the
    // ply is -1.
    EXPECT_EQ(game.ply, 3);
    EXPECT_EQ(index->ReadGame(1).ply, -1);
    // Numbers run from 1 to 6, so 7 and 0 lie just outside on either side.
    EXPECT_FALSE(index->ReadGame(7).outcome.ok);
    EXPECT_FALSE(index->ReadGame(0).outcome.ok);
}

TEST(PlayerNames, NamesAsTypedMatchTheStoredForms) {
    struct Case {
        const char* typed;
        const char* stored;
        bool matches;
    };
    // The rules these pairs fix: case and word order do not matter, an initial matches a full
    // given name and the reverse, and a stored name without a given name still matches. A surname
    // must match as a whole word, and a second initial counts as well, so "J. R." accepts John
    // Robert but not John Paul.
    const Case cases[] = {
        {"Smith, J.", "Smith, John", true},
        {"Smith, J.", "Smith, J.", true},
        {"Smith, J.", "Smith", true},
        {"Smith, J.", "Smith, Anna", false},
        {"Smith, John", "Smith, J.", true},
        {"Smith, John", "Smith, James", false},
        {"Smith", "Smith, Anna", true},
        {"smith", "SMITH, ANNA", true},
        {"John Smith", "Smith, John", true},
        {"J. Smith", "Smith, John", true},
        {"Smith John", "Smith, John", true},
        {"Smith", "Smithson, Tom", false},
        {"M\xFCller", "Muller, Hans", true},
        {"M\xFCller, H.", "M\xFCller, Hans", true},
        {"DrNykterstein", "DrNykterstein", true},
        {"DrNykterstein", "Nykterstein", false},
        {"Olsen, Olga", "Olsen, Oleg", false},
        {"", "Smith, John", false},
        {"Smith, J. R.", "Smith, John Robert", true},
        {"Smith, J. R.", "Smith, John Paul", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlayerNameMatches(c.typed, c.stored), c.matches) << c.typed << " / " << c.stored;
}

TEST(PositionText, MovesAndFensAreReadAndBadMovesNamed) {
    const auto fromMoves = PositionFromText("1. e4 c5 2.Nf3 d6");
    ASSERT_TRUE(fromMoves.outcome.ok);
    const auto fromFen =
        PositionFromText("rnbqkbnr/pp2pppp/3p4/2p5/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 0 3");
    ASSERT_TRUE(fromFen.outcome.ok);
    // Move numbers are accepted with or without a space after the dot. Just the boards are
    // compared, not the FEN's counters.
    EXPECT_EQ(fromMoves.position.Board, fromFen.position.Board);
    EXPECT_EQ(fromMoves.position.SideToMove(), Colour::White);
    EXPECT_EQ(PositionFromText("").position.Board, InitialPosition().Board);
    const auto bad = PositionFromText("e4 e5 Ke3");
    EXPECT_FALSE(bad.outcome.ok);
    // The third half-move is White's second, so the message numbers it 2.
    EXPECT_EQ(bad.outcome.reasons.at(0), "The move 2. Ke3 cannot be played.");
    // A board without kings is refused although the FEN is well formed.
    EXPECT_FALSE(PositionFromText("8/8/8/8/8/8/8/8 w - - 0 1").outcome.ok);

    const Position start = InitialPosition();
    EXPECT_EQ(SanOf(start, ReferenceMove{6 * 8 + 0, 5 * 8 + 2, 0}), "Nf3");
    const auto move = LegalMoveFor(start, ReferenceMove{6 * 8 + 0, 5 * 8 + 2, 0});
    ASSERT_TRUE(move);
    // `ReferenceMove` counts files and ranks from 0, the move returned here from 1: g1 is 6 * 8 +
    // 0 = 48 in the first and file 7, rank 1 in the second.
    EXPECT_EQ(move->FromFile, 7);
    EXPECT_EQ(move->ToRank, 3);
    // Square 50 is g3, which the knight on g1 cannot reach, so there is no move to return.
    EXPECT_FALSE(LegalMoveFor(start, ReferenceMove{6 * 8 + 0, 6 * 8 + 2, 0}));
}

}  // namespace
}  // namespace qor
