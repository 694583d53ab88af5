// PGN as servers, databases and study collections write it, read by the index: clock
// comments, variations and NAGs, comments that hold a tag-like line, CR LF and a byte-order
// mark, escape lines, names in UTF-8 and in Windows-1252.
#include <gtest/gtest.h>

#include "reference/collection.h"
#include "reference/pgn_games.h"
#include "reference/reference_index.h"
#include "reference_test_support.h"

namespace qor {
namespace {

using namespace reference;
using namespace reference_test;

// Online server export: clock and evaluation comments, "1... e5" after each comment.
constexpr const char* kServer =
    "[Event \"Rated Blitz game\"]\n[Site \"https://example.org/abcd\"]\n[Date \"2023.06.01\"]\n"
    "[White \"M\xC3\xBCller_Hans\"]\n[Black \"DrNykterstein\"]\n[Result \"0-1\"]\n"
    "[WhiteElo \"2412\"]\n[BlackElo \"2861\"]\n[TimeControl \"180+0\"]\n\n"
    "1. e4 { [%eval 0.2] [%clk 0:03:00] } 1... c5 { [%clk 0:03:00] } 2. Nf3 { [%clk 0:02:59] } "
    "2... d6 { [%clk 0:02:58] } 3. d4 cxd4 4. Nxd4 Nf6 5. Nc3 a6 0-1\n\n";

// Desktop database export: variations nested, NAGs, a comment with a line that starts
// with "[", a ";" comment, long lines, Windows-1252 names.
constexpr const char* kDatabase =
    "[Event \"Corr WCh Final\"]\r\n[Site \"ICCF\"]\r\n[Date \"1999.??.??\"]\r\n"
    "[White \"Ol\xF8sen, Olga\"]\r\n[Black \"Smith, J.\"]\r\n[Result \"1/2-1/2\"]\r\n\r\n"
    "1. d4 $1 Nf6 (1... d5 2. c4 (2. Nf3 {quiet}) e6) 2. c4 {A comment\r\n"
    "[Event \"not a game\"] that spans lines} e6 ; rest of line\r\n"
    "3. Nf3!? b6 $14 4. g3 Bb7 1/2-1/2\r\n\r\n";

// Study collection: a set-up position, black to move, an escape line, no blank line between
// the games.
constexpr const char* kStudy =
    "%exported by a study tool\n"
    "[Event \"Endgame study\"]\n[SetUp \"1\"]\n[FEN \"8/8/4k3/8/2P5/8/4K3/8 b - - 0 1\"]\n"
    "[Result \"*\"]\n\n1... Kd6 2. Kd3 Kc5 *\n"
    "[Event \"Second\"]\n[Result \"1-0\"]\n\n1.e4 e5 2.Qh5 Nc6 3.Bc4 Nf6 4.Qxf7# 1-0\n";

Position After(const std::string& moves) {
    return PositionFromText(moves).position;
}

TEST(PgnStyles, GamesInTheStylesOfServersDatabasesAndStudiesAreIndexed) {
    Scratch scratch;
    WriteFile(scratch / "mixed.pgn", std::string("\xEF\xBB\xBF") + kServer + kDatabase + kStudy);
    BuildRequest request;
    request.pgn = scratch / "mixed.pgn";
    request.indexFolder = scratch / "index";
    const BuildOutcome built = BuildIndex(request);
    ASSERT_TRUE(built.outcome.ok) << ::testing::PrintToString(built.outcome.reasons);
    EXPECT_TRUE(built.unreadable.empty()) << UnreadableText(built.unreadable.at(0));
    EXPECT_EQ(built.games, 4);
    auto opened = ReferenceIndex::Open(request.indexFolder);
    ASSERT_TRUE(opened.index);
    const ReferenceIndex& index = *opened.index;

    // The variations' moves are not the game's.
    const TreeAnswer start = index.Tree(InitialPosition());
    ASSERT_EQ(start.rows.size(), 2u);
    EXPECT_EQ(start.rows[0].san, "e4");
    EXPECT_EQ(start.rows[0].games, 2);
    EXPECT_EQ(start.rows[1].san, "d4");
    const TreeAnswer afterD4 = index.Tree(After("d4"));
    ASSERT_EQ(afterD4.rows.size(), 1u);
    EXPECT_EQ(afterD4.rows[0].san, "Nf6");
    EXPECT_EQ(index.Tree(After("d4 Nf6 c4")).rows.at(0).san, "e6");
    EXPECT_EQ(index.Tree(After("d4 Nf6 c4 e6 Nf3 b6 g3")).rows.at(0).san, "Bb7");
    EXPECT_EQ(index.Tree(After("e4 c5 Nf3 d6 d4 cxd4 Nxd4 Nf6 Nc3")).rows.at(0).san, "a6");
    const TreeAnswer mate = index.Tree(After("e4 e5 Qh5 Nc6 Bc4 Nf6"));
    ASSERT_EQ(mate.rows.size(), 1u);
    EXPECT_EQ(mate.rows[0].san, "Qxf7#");

    // Names: UTF-8 converted, Windows-1252 kept.
    const GameListAnswer games = index.Games(InitialPosition(), {}, 10);
    ASSERT_EQ(games.rows.size(), 3u);
    EXPECT_EQ(games.rows[0].white, "M\xFCller_Hans");
    EXPECT_EQ(games.rows[0].whiteRating, 2412);
    EXPECT_EQ(games.rows[1].white, "Ol\xF8sen, Olga");
    EXPECT_EQ(games.rows[1].year, 1999);
    EXPECT_EQ(games.rows[1].result, GameResult::Draw);
    EXPECT_EQ(games.rows[0].offset, 3u);  // after the byte-order mark

    // The set-up game, from its own position.
    const auto study = PositionFromText("8/8/4k3/8/2P5/8/4K3/8 b - - 0 1").position;
    const TreeAnswer ending = index.Tree(study);
    ASSERT_EQ(ending.rows.size(), 1u);
    EXPECT_EQ(ending.rows[0].san, "Kd6");
    const GameListAnswer studyGames = index.Games(study, {}, 10);
    ASSERT_EQ(studyGames.rows.size(), 1u);
    const GameText text = index.ReadGame(studyGames.rows[0].number, &study);
    EXPECT_TRUE(text.text.starts_with("[Event \"Endgame study\"]")) << text.text;
    EXPECT_TRUE(text.text.ends_with("1... Kd6 2. Kd3 Kc5 *")) << text.text;
    EXPECT_EQ(text.ply, 0);
}

TEST(PgnStyles, GamesStartOnlyAtTagLinesOutsideComments) {
    const std::string text = std::string(kDatabase) + kStudy + "\n\n  \n";
    GameSplitter splitter;
    std::vector<std::uint64_t> starts, lines;
    // Fed in small pieces, as a reader's buffers cut it.
    for (std::size_t at = 0; at < text.size(); at += 7)
        splitter.Feed(text.data() + at, std::min<std::size_t>(7, text.size() - at), starts, lines);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(text.substr(starts[0], 17), "[Event \"Endgame s");
    EXPECT_EQ(lines[0], 13u);
    EXPECT_EQ(text.substr(starts[1], 17), "[Event \"Second\"]\n");
    EXPECT_EQ(lines[1], 19u);
}

}  // namespace
}  // namespace qor
