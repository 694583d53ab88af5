// The game texts: PGN, the move lists, the correspondence pairs, the game details, the
// variation listing (plain and HTML) and international notation, line by line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interchange/game_text.h"
#include "interchange/text_lines.h"
#include "storage_test_support.h"
#include "support/fen_position.h"

namespace qor {
namespace {

using namespace storage_test;

// Plays short games in a headless session, renders them in the various text layouts and compares
// the result line by line. The fixture holds the session; a test fills the header and tree, and
// GameTextOf and the options then feed RenderGameText or one of the listing functions. Much of the
// checking goes by line index, so a change in the number of header or closing lines shifts many
// expectations. Tests that start another game call NewGame and then RebuildLegalMoves before
// playing moves.
std::vector<std::string> Lines(const std::string& text) {
    TextLines lines;
    lines.AddText(text);
    return lines.Lines();
}

// The nine tags in their fixed order, with the names that ClubGame sets. Date is therefore at
// index 2 and ECO at 8; the blank line follows at 9 and the movetext at 10, unless a set-up
// position adds tags.
std::vector<std::string> Tags(const std::string& eco) {
    return {"[Event \"Club 99\"]", "[Site \"?\"]",        "[Date \"?\"]",
            "[Round \"?\"]",       "[White \"Smith\"]",   "[Black \"Jones\"]",
            "[Result \"*\"]",      "[TimeControl \"?\"]", "[ECO \"" + eco + "\"]"};
}

class GameTextTest : public ::testing::Test {
  protected:
    GameTextTest() : session(platform) {
        NewGame(session, false);
        RebuildLegalMoves(session);
    }

    void ClubGame() {
        session.header.Tournament = "Club 99";
        session.header.White = "Smith";
        session.header.Black = "Jones";
        PlayLine(session, {"e4", "e5", "Nf3", "Nc6", "Bb5"});
    }
    // Knights out and back: n plies of a legal game of any length.
    void KnightShuffle(int plies) {
        // Four plies bring all the knights home, so the cycle can repeat for ever: ply 39 is index
        // 38 % 4 = 2, Ng1, and ply 40 is Ng8.
        static const char* cycle[] = {"Nf3", "Nf6", "Ng1", "Ng8"};
        for (int i = 0; i < plies; ++i)
            Play(session, cycle[i % 4]);
    }

    // Notation and pairs are read at the time of the call, so a test must change them before it
    // renders.
    TextOptions Options() const {
        TextOptions options = NotationOf(session);
        options.correspondenceMoves = pairs;
        return options;
    }
    std::string Render(TextStyle style, bool pgn = false, bool comments = false) {
        TextOptions options = Options();
        options.pgn = pgn;
        options.comments = comments;
        return RenderGameText(GameTextOf(session), style, options);
    }
    std::vector<std::string> RenderLines(TextStyle style, bool pgn = false, bool comments = false) {
        return Lines(Render(style, pgn, comments));
    }
    // Gives the PGN movetext alone: the first blank line ends the tags, and the non-empty lines
    // after it are kept. Without a blank line the result is empty.
    std::vector<std::string> MoveText() {
        std::vector<std::string> lines = RenderLines(TextStyle::Newlines, true);
        std::vector<std::string> moves;
        bool inMoves = false;
        for (const std::string& line : lines) {
            if (inMoves && !line.empty()) moves.push_back(line);
            if (line.empty() && !inMoves) inMoves = true;
        }
        return moves;
    }

    // Must stay declared before session, because members are initialised in declaration order and
    // session is built from platform.
    HeadlessPlatform platform;
    Session session;
    int pairs = kDefaultCorrespondenceMoves;
};

// The same five plies in each layout. White's last move has no answer, which shows in the endings:
// PGN goes straight on to "*", the tabbed list stops after the move, and the semicolon list leaves
// the comma after "Bb5".
TEST_F(GameTextTest, WorkedExampleInEachLayout) {
    ClubGame();
    std::vector<std::string> pgn = Tags("?");
    pgn.insert(pgn.end(), {"", "1.e4 e5 2.Nf3 Nc6 3.Bb5 *", "", ""});
    const struct {
        TextStyle style;
        bool pgn;
        std::vector<std::string> lines;
    } cases[] = {
        {TextStyle::Newlines, true, pgn},
        {TextStyle::Newlines,
         false,
         {"Club 99", "\tSmith - Jones", "1.\te4\te5", "2.\tNf3\tNc6", "3.\tBb5", "", ""}},
        {TextStyle::Semicolons,
         false,
         {"Club 99", " Smith - Jones", "1. e4, e5;  2. Nf3, Nc6;  3. Bb5,", "", ""}},
        {TextStyle::GameDetails, false, {"Club 99", "\tSmith - Jones", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.style));
        EXPECT_EQ(RenderLines(c.style, c.pgn), c.lines);
    }
    // Lines has already removed the line ends, so they are checked on the raw text: seven
    // characters plus CR LF make nine.
    EXPECT_EQ(Render(TextStyle::Newlines).substr(0, 9), "Club 99\r\n");  // CR LF line ends
}

TEST_F(GameTextTest, PgnTakesTheEcoCodeItIsGiven) {
    ClubGame();
    TextOptions options = Options();
    options.pgn = true;
    options.eco = "C60";
    const auto lines = Lines(RenderGameText(GameTextOf(session), TextStyle::Newlines, options));
    ASSERT_GE(lines.size(), 9u);
    EXPECT_EQ(lines[8], "[ECO \"C60\"]");
}

// The dates as the window fills them in: the new game's start date day first, a Sent date
// typed in full, then stamps without their year.
TEST_F(GameTextTest, PgnDatesReadEveryFormTheWindowWrites) {
    ClubGame();
    session.header.StartDate = "02/12/2026";
    MoveNode* e4 = session.app.rootNode->FirstChild;
    e4->Sent = "20/12/2026";
    e4->FirstChild->Received = "28 Dec";
    // The year comes from the dates before it: "28 Dec" follows 20 December 2026 and stays in that
    // year, while "4 Jan" has passed the turn of the year and becomes 2027.01.04.
    e4->FirstChild->FirstChild->Sent = "4 Jan";
    TextOptions options = Options();
    options.pgn = true;
    options.ccsnt = true;
    const auto lines = Lines(RenderGameText(GameTextOf(session), TextStyle::Newlines, options));
    ASSERT_GE(lines.size(), 11u);
    EXPECT_EQ(lines[2], "[Date \"2026.12.02\"]");
    EXPECT_NE(lines[10].find("1.e4 {[%ccsnt 2026.12.20]}"), std::string::npos) << lines[10];
    EXPECT_NE(lines[10].find("2.Nf3 {[%ccsnt 2027.01.04]}"), std::string::npos) << lines[10];

    // A start date without a year gets question marks for it; the dates still set on the moves do
    // not lend it one.
    session.header.StartDate = "4 Jan";
    EXPECT_EQ(Lines(Render(TextStyle::Newlines, true))[2], "[Date \"????.01.04\"]");
}

TEST_F(GameTextTest, CorrespondenceCopiesTheLastMovePairs) {
    const struct {
        // Item n stands for n + 2 full pairs, and a White move without an answer comes on top.
        // Item 1 after 40 plies starts at 20 - 3 + 1 = 18; after 39 plies move 20 is only half
        // played, so it starts at 17. Short games start at move 1.
        int plies;
        int item;
        int firstMove;  // the move number of the first move line
    } cases[] = {
        {39, 1, 17}, {40, 1, 18}, {39, 5, 13}, {40, 5, 14}, {5, 1, 1}, {6, 3, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.plies) + " plies, item " + std::to_string(c.item));
        NewGame(session, false);
        RebuildLegalMoves(session);
        session.header.White = "A";
        session.header.Black = "B";
        KnightShuffle(c.plies);
        pairs = c.item;
        ASSERT_TRUE(IsAtLastGameMove(*session.app.currentNode));
        const auto lines = RenderLines(TextStyle::Correspondence);
        const int lastMove = (c.plies + 1) / 2;
        // The three extra lines are the players' names in front and two blank lines at the end, so
        // the last move line is at size() - 3. For 39 plies and item 1 that gives 20 - 17 + 1 + 3
        // = 7 lines.
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(lastMove - c.firstMove + 1 + 3));
        EXPECT_EQ(lines[0], "\tA - B");
        EXPECT_EQ(lines[1].substr(0, lines[1].find('.')), std::to_string(c.firstMove));
        EXPECT_EQ(lines[lines.size() - 3].substr(0, lines[lines.size() - 3].find('.')),
                  std::to_string(lastMove));
    }
}

// This setting shortens the other layouts too: the tournament line stays where the layout has one,
// but the names, move number and closing blank lines go. The move is that of the current node, not
// of the game's end, as the step back to 1...e5 shows.
TEST_F(GameTextTest, JustTheLastMoveGivesOnlyTheMoveOnTheBoard) {
    ClubGame();
    pairs = kJustTheLastMove;
    EXPECT_EQ(RenderLines(TextStyle::Correspondence), (std::vector<std::string>{"Bb5"}));
    EXPECT_EQ(RenderLines(TextStyle::Newlines), (std::vector<std::string>{"Club 99", "Bb5"}));
    EXPECT_EQ(RenderLines(TextStyle::Semicolons), (std::vector<std::string>{"Club 99", "Bb5"}));
    EXPECT_EQ(RenderLines(TextStyle::GameDetails), (std::vector<std::string>{"Club 99"}));
    GoToNode(session, *session.app.rootNode->FirstChild->FirstChild, false);  // 1...e5
    EXPECT_EQ(RenderLines(TextStyle::Correspondence), (std::vector<std::string>{"e5"}));
    // PGN is a whole game whatever the setting.
    EXPECT_EQ(MoveText(), (std::vector<std::string>{"1.e4 e5 2.Nf3 Nc6 3.Bb5 *"}));
}

TEST_F(GameTextTest, UnknownResultEndsTheMovetextByTheSideThatMovedLast) {
    const struct {
        int plies;
        std::string end;
    } cases[] = {{40, " 20.Ng1 Ng8 *"}, {39, " 20.Ng1 *"}, {1, "1.Nf3 *"}, {2, "1.Nf3 Nf6 *"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plies);
        NewGame(session, false);
        RebuildLegalMoves(session);
        KnightShuffle(c.plies);
        const auto moves = MoveText();
        ASSERT_FALSE(moves.empty());
        // Long games are broken into several lines, so only the end of the last one is compared.
        // The blank in front of "20." shows that the move shares its line with earlier ones.
        EXPECT_TRUE(moves.back().ends_with(c.end)) << moves.back();
    }
}

// A decided or drawn result stands on a line of its own after the moves, whereas the unknown "*"
// follows the last move on the same line. With no moves the marker is the whole movetext.
TEST_F(GameTextTest, PgnResultsAndEmptyGames) {
    const struct {
        GameResult result;
        bool moves;
        std::vector<std::string> movetext;
    } cases[] = {
        {GameResult::Unknown, false, {"*"}},
        {GameResult::WhiteWin, false, {"1-0"}},
        {GameResult::BlackWin, true, {"1.e4 e5", "0-1"}},
        {GameResult::Draw, true, {"1.e4 e5", "1/2-1/2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(ResultToken(c.result)));
        NewGame(session, false);
        RebuildLegalMoves(session);
        session.header.Result = c.result;
        if (c.moves) PlayLine(session, {"e4", "e5"});
        auto moves = MoveText();
        for (std::string& line : moves) {
            // The move line may keep a blank before the break, which is not what is tested here.
            // The check for an empty line must come first, since back() on an empty string is
            // undefined.
            while (!line.empty() && line.back() == ' ')
                line.pop_back();
        }
        EXPECT_EQ(moves, c.movetext);
    }
}

TEST_F(GameTextTest, PgnMovetextIsBrokenOnlyPastSixtyCharacters) {
    KnightShuffle(40);
    const auto moves = MoveText();
    ASSERT_GT(moves.size(), 1u);
    // The last line may be short and is left out; i + 1 < size() also avoids the unsigned wrap of
    // size() - 1. A line of exactly 60 still takes another piece, so "20.Ng1 " with its 7
    // characters would bring it to 67, within the bound of 68.
    for (std::size_t i = 0; i + 1 < moves.size(); ++i) {
        EXPECT_GT(moves[i].size(), 60u) << moves[i];
        EXPECT_LE(moves[i].size(), 60u + 8u) << moves[i];
    }
}

// Inside a tag value a double quote would end the string, so it becomes a single quote, and a
// backslash is doubled. An empty value becomes "?", so the tag is still written.
TEST(PgnTagLine, QuotesBackslashesAndEmptyValues) {
    const struct {
        std::string value;
        std::string line;
    } cases[] = {
        {"Club 99", "[Event \"Club 99\"]"},
        {"", "[Event \"?\"]"},
        {"The \"Open\"", "[Event \"The 'Open'\"]"},
        {"C:\\games", "[Event \"C:\\\\games\"]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PgnTagLine("Event", c.value), c.line);
}

TEST(ResultToken, EachResult) {
    EXPECT_EQ(ResultToken(GameResult::WhiteWin), "1-0");
    EXPECT_EQ(ResultToken(GameResult::BlackWin), "0-1");
    EXPECT_EQ(ResultToken(GameResult::Draw), "1/2-1/2");
    EXPECT_EQ(ResultToken(GameResult::Unknown), "*");
}

// A PGN brace comment ends at the first closing brace and cannot nest, so inner braces have to be
// replaced or the rest of the comment would be read as moves. With comments switched off the text
// must not appear at all.
TEST_F(GameTextTest, CommentBracesBecomeParenthesesInTheMoveLists) {
    PlayLine(session, {"e4", "e5"});
    session.app.rootNode->FirstChild->Comment = "best {by far}";
    session.app.currentNode->Comment = "forced";
    const struct {
        TextStyle style;
        bool pgn;
        std::string line;
    } cases[] = {
        {TextStyle::Newlines, false, "1.\te4 {best (by far)}\te5  {forced}"},
        {TextStyle::Semicolons, false, "1. e4 {best (by far)}, e5  {forced};  "},
        {TextStyle::Newlines, true, "1.e4 {best (by far)} e5  {forced} *"},
    };
    for (const auto& c : cases) {
        const auto lines = RenderLines(c.style, c.pgn, true);
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end()) << c.line;
        EXPECT_EQ(Render(c.style, c.pgn, false).find("forced"), std::string::npos);
    }
    // The variation listing keeps them.
    VariationOptions variations;
    variations.gameComments = true;
    GameText game = GameTextOf(session);
    EXPECT_NE(RenderMovesWithVariations(game, Options(), variations, false).find("{best {by far}}"),
              std::string::npos);
}

// PGN overrides language, long notation and the extra international form for its own text only.
// The list is rendered before and after it to show that the session's settings come through
// unchanged.
TEST_F(GameTextTest, PgnIsEnglishShortAlgebraicWhateverTheUsersNotation) {
    PlayLine(session, {"Nf3", "d5", "e4", "dxe4", "Bc4", "Nf6", "O-O"});
    session.app.moveLanguage = MoveLanguage::Deutsch;
    session.settings.shortAlgebraic = false;
    session.app.internationalAsWell = true;
    const auto before = RenderLines(TextStyle::Newlines);
    EXPECT_EQ(MoveText(), (std::vector<std::string>{"1.Nf3 d5 2.e4 dxe4 3.Bc4 Nf6 4.O-O *"}));
    // The number in brackets gives file and rank of both squares as digits: g1 is 71 and f3 is 63,
    // hence 7163. Castling is written as the king's move, e1 to g1, hence 5171.
    EXPECT_EQ(before[0], "1.\tSg1-f3 (7163)\td7-d5 (4745)");
    EXPECT_EQ(before[3], "4.\tO-O (5171)");
    // The user's notation is still in force for the next text.
    EXPECT_EQ(RenderLines(TextStyle::Newlines), before);
    EXPECT_EQ(session.app.moveLanguage, MoveLanguage::Deutsch);
    EXPECT_FALSE(session.settings.shortAlgebraic);
}

TEST_F(GameTextTest, PgnMovesLoseBlanksAndEnPassant) {
    PlayLine(session, {"e4", "a6", "e5", "d5", "exd6 e.p.", "Bf5", "dxc7", "Qd7", "cxb8 =Q"});
    // The stored forms "exd6 e.p." and "cxb8 =Q" are reduced to "exd6" and "cxb8=Q". The closing
    // "+" is right: the c8 and d8 squares are empty by then, so the new queen attacks the king on
    // e8 along the rank.
    EXPECT_EQ(MoveText(),
              (std::vector<std::string>{"1.e4 a6 2.e5 d5 3.exd6 Bf5 4.dxc7 Qd7 5.cxb8=Q+ *"}));
    EXPECT_EQ(RenderLines(TextStyle::Newlines)[2], "3.\texd6 e.p.\tBf5");
}

TEST_F(GameTextTest, DamagedMoveTextsCannotBreakThePgnOrThePage) {
    // A file can hold any short form; the reader checks only the long form.
    PlayLine(session, {"e4", "e5", "Nf3"});
    MoveNode& e4 = *session.app.rootNode->FirstChild;
    // Each of these texts could do harm if copied: the braces would open or close a comment, "1-0"
    // would read as a result, and the tag would become markup in the page.
    e4.ShortMove = " e4}{ 1-0 \xff";
    e4.FirstChild->ShortMove = "<b>\"";
    e4.FirstChild->FirstChild->ShortMove = "{}";
    // A short form that says no move or another one gives way to the long form.
    EXPECT_EQ(MoveText(), (std::vector<std::string>{"1.e2-e4 e7-e5 2.Ng1-f3 *"}));
    // One that fits keeps its place, however it is spaced.
    e4.ShortMove = "e4";
    EXPECT_EQ(MoveText(), (std::vector<std::string>{"1.e4 e7-e5 2.Ng1-f3 *"}));
    GameText game = GameTextOf(session);
    // The HTML listing, unlike PGN, prints the stored short form, so it depends on escaping to
    // keep the tag from becoming markup.
    const std::string html = RenderMovesWithVariations(game, Options(), {}, true);
    EXPECT_EQ(html.find("<b>"), std::string::npos);
    EXPECT_NE(html.find("&lt;b&gt;&quot;"), std::string::npos);
}

// White's plies hold 3 and 0 and Black's -1 and 5, so the totals are 3 and 5. Were -1 added as a
// number, Black would get 4.
TEST_F(GameTextTest, DaysTotalsCountOnlyRecordedDaysAboveZero) {
    PlayLine(session, {"e4", "e5", "Nf3", "Nc6"});
    MoveNode* n = session.app.rootNode->FirstChild;
    const std::int16_t days[] = {3, -1, 0, 5};
    for (std::int16_t d : days) {
        n->DaysTaken = d;
        n = n->FirstChild;
    }
    DaysTotalsResult totals = DaysTotals(*session.app.rootNode);
    EXPECT_EQ(totals.white, 3);
    EXPECT_EQ(totals.black, 5);
    EXPECT_TRUE(totals.found);
    const auto lines = RenderLines(TextStyle::Newlines);
    // Counted from the end, because two blank lines close the text; a further blank line sets the
    // totals off from the moves.
    EXPECT_EQ(lines[lines.size() - 3], "Total days : White = 3, Black = 5");
    EXPECT_EQ(lines[lines.size() - 4], "");
    // In PGN a comment before the termination marker.
    const auto moves = MoveText();
    EXPECT_EQ(moves, (std::vector<std::string>{"1.e4 e5 2.Nf3 Nc6 ",
                                               "{Total days : White = 3, Black = 5}", "*"}));
    EXPECT_EQ(Render(TextStyle::Semicolons).find("Total days"), std::string::npos);

    // Turns 3, -1, 0, 5 into 0, -1, -1, 0, so that neither zeros nor negative values count as
    // recorded days and no totals line is written.
    for (MoveNode* m = session.app.rootNode->FirstChild; m != nullptr; m = m->FirstChild)
        m->DaysTaken = static_cast<std::int16_t>(m->DaysTaken > 0 ? 0 : -1);
    EXPECT_FALSE(DaysTotals(*session.app.rootNode).found);
    EXPECT_EQ(Render(TextStyle::Correspondence).find("Total days"), std::string::npos);
}

// The set-up board, side to move and castling state are filled in before NewGame, which starts the
// game from them. The flags rule out all castling but White's king side, so the FEN has "K". Its
// two tags come after ECO, at indexes 9 and 10.
TEST_F(GameTextTest, SetUpGameGetsItsFenAndStartsWithBlacksMove) {
    session.setUp.board = testing::BoardFromFen("4k3/8/8/8/8/8/P7/4K2R");
    session.setUp.whiteMove = false;
    session.tree.SetUpStart = true;
    session.position.CastlingState = castling::WhiteQueenRookGone | castling::BlackKingMoved |
                                     castling::BlackKingRookGone | castling::BlackQueenRookGone;
    NewGame(session, false);
    RebuildLegalMoves(session);
    PlayLine(session, {"Kd7", "O-O", "Ke6"});
    const auto lines = RenderLines(TextStyle::Newlines, true);
    ASSERT_GE(lines.size(), 12u);
    EXPECT_EQ(lines[9], "[SetUp \"1\"]");
    EXPECT_EQ(lines[10], "[FEN \"4k3/8/8/8/8/8/P7/4K2R b K - 0 1\"]");
    // Black moves first, so PGN writes "1..." and White's castling opens move 2.
    EXPECT_EQ(MoveText(), (std::vector<std::string>{"1... Kd7 2.O-O Ke6 *"}));
    // The other layouts count the first move as White's.
    EXPECT_EQ(RenderLines(TextStyle::Newlines)[0], "1.\tKd7\tO-O");
}

// Header fields and comments go into the page as text, so markup characters in them must be
// escaped in each place they appear: the title, the heading lines and the comment braces.
TEST_F(GameTextTest, HtmlTextsFromTheGameAreEscaped) {
    session.header.White = "A<b>";
    session.header.Black = "\"C\" & D";
    session.header.Tournament = "<script>x</script>";
    session.app.gameFileName = "/games/a&b<c>.qor";
    PlayLine(session, {"e4"});
    session.app.currentNode->Comment = "threat: Qh5 < Qf7#";
    GameText game = GameTextOf(session);
    const std::string html = RenderMovesWithVariations(game, Options(), {}, true);
    // The page's title names the game, never the folder it is kept in.
    EXPECT_NE(html.find("<title>A&lt;b&gt; - &quot;C&quot; &amp; D, "
                        "&lt;script&gt;x&lt;/script&gt;</title>"),
              std::string::npos)
        << html;
    EXPECT_EQ(html.find("/games/"), std::string::npos);
    EXPECT_NE(html.find("<br>&lt;script&gt;x&lt;/script&gt;\r\n"), std::string::npos);
    EXPECT_NE(html.find("\tA&lt;b&gt; - &quot;C&quot; &amp; D\r\n"), std::string::npos);
    EXPECT_NE(html.find("{threat: Qh5 &lt; Qf7#}"), std::string::npos);
    EXPECT_EQ(html.find("<script>"), std::string::npos);
}

TEST_F(GameTextTest, PlainVariationListingExample) {
    PlayLine(session, {"e4", "e5", "Nf3"});
    GoToNode(session, *session.app.rootNode->FirstChild, false);
    // The current node is 1.e4, which already has e5 as its game move, so c5 becomes a variation
    // beside it. The option puts a number without a dot before White's move: "( c5 2 Nf3 )".
    PlayLine(session, {"c5", "Nf3"});
    VariationOptions variations;
    variations.variationNumbers = true;
    GameText game = GameTextOf(session);
    const auto lines = Lines(RenderMovesWithVariations(game, Options(), variations, false));
    // The header of an empty game is its two closing lines.
    EXPECT_EQ(lines,
              (std::vector<std::string>{"", "", "", "1. e4", "... e5; ( c5 2 Nf3 )", "2. Nf3"}));
}

TEST_F(GameTextTest, VariationListingNestsInTheTreesOrder) {
    // 1.e4 e5 (1...c5 2.Nf3 d6 3.d4) (1...e6 2.d4) (1...d5) 2.Nf3 (2.f4 exf4) and a move past
    // the game's end.
    PlayLine(session, {"e4", "e5", "Nf3"});
    MoveNode& e4 = *session.app.rootNode->FirstChild;
    GoToNode(session, e4, false);
    PlayLine(session, {"c5", "Nf3", "d6", "d4"});
    GoToNode(session, e4, false);
    PlayLine(session, {"e6", "d4"});
    GoToNode(session, e4, false);
    PlayLine(session, {"d5"});
    GoToNode(session, *e4.FirstChild, false);  // after 1...e5
    PlayLine(session, {"f4", "exf4"});
    // Follows the game moves to the end of the game line, passing over variations; NextGameChild
    // gives null there.
    MoveNode* last = session.app.rootNode;
    while (NextGameChild(*last) != nullptr)
        last = NextGameChild(*last);
    GoToNode(session, *last, false);
    PlayLine(session, {"Nc6"});
    // Nc6 was played at the end of the game and would otherwise extend it. Demoted, it is a
    // variation with no game move beside it, so the listing puts it in brackets on its own line.
    DemoteSubtree(*session.app.currentNode);
    GameText game = GameTextOf(session);
    const auto lines = Lines(RenderMovesWithVariations(game, Options(), {}, false));
    // Variations to 1...e5 come out in sibling order, and the one added last stands first behind
    // the game move: c5, e6, d5 were played in this order and are printed as d5, e6, c5.
    EXPECT_EQ(lines, (std::vector<std::string>{"", "", "", "1. e4",
                                               "... e5; ( d5 ) ( e6 d4 ) ( c5 Nf3 d6 d4 )",
                                               "2. Nf3 ( f4 exf4 )", " ( Nc6 )"}));
    // The order stays in the tree: game move first, then the others as they stood.
    EXPECT_TRUE(e4.FirstChild->IsGameMove);
    EXPECT_EQ(e4.FirstChild->NextSibling->ShortMove.View(), " d5");
}

TEST_F(GameTextTest, HtmlPageWithAppletCalls) {
    PlayLine(session, {"e4", "e5"});
    session.header.Result = GameResult::WhiteWin;
    VariationOptions variations;
    variations.appletCalls = true;
    GameText game = GameTextOf(session);
    const auto lines = Lines(RenderMovesWithVariations(game, Options(), variations, true));
    const std::string opening =
        "<applet code=\"gameMove.class\" width=100 height=20 align=top><param name=Text "
        "value=\"";
    const std::vector<std::string> body = {
        "<br><strong>",
        "",
        "",
        opening,
        "1 e4\"><param name=FEN value=\"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 "
        "0 1\"></applet>",
        "",
        "",
        opening,
        " e5\"><param name=FEN value=\"rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 "
        "0 2\"></applet>",
        "",
        "<br>1-0</strong></body></html>"};
    ASSERT_GE(lines.size(), body.size());
    // Only the end of the page is compared, so the check does not depend on the lines before the
    // moves. The size check above keeps end() - n inside the vector, and the cast keeps the
    // negation signed.
    EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(body.size()), lines.end()),
              body);
    EXPECT_EQ(lines[0], "<html><head><title>Chess game</title></head><body><center><strong>");
}

TEST_F(GameTextTest, HtmlAppletOfAGameMoveBelowAVariationMoveShowsItsOwnPosition) {
    // A game file may mark a move below a variation move as a game move; its applet gives the
    // position of its own line instead of failing on the game line's board.
    PlayLine(session, {"e4", "e5"});
    GoToNode(session, *session.app.rootNode->FirstChild, false);
    PlayLine(session, {"c5", "Nf3"});
    // Set by hand, because playing 2.Nf3 below a variation leaves it a variation move. The
    // expected FEN ends in "1 2": one half-move since the pawn move, and still move 2, with Black
    // to play.
    session.app.currentNode->IsGameMove = 1;  // 2.Nf3 below the variation move 1...c5
    VariationOptions variations;
    variations.appletCalls = true;
    GameText game = GameTextOf(session);
    std::string page;
    ASSERT_NO_THROW(page = RenderMovesWithVariations(game, Options(), variations, true));
    EXPECT_NE(page.find("rnbqkbnr/pp1ppppp/8/2p5/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2"),
              std::string::npos)
        << page;
}

// Squares are digit pairs as in 5254 for e2 to e4, and castling is the king's move, 5171. A blank
// line precedes the moves, but a game without moves adds nothing to the two header lines. An
// unanswered White move ends its line.
TEST_F(GameTextTest, InternationalListingLayout) {
    const struct {
        std::vector<std::string_view> moves;
        std::vector<std::string> lines;
    } cases[] = {
        {{"e4", "g5"}, {"", "  1.  5254    7775  "}},
        {{"e4", "g5", "Nf3"}, {"", "  1.  5254    7775  ", "  2.  7163  "}},
        {{"e4", "e5", "Nf3", "Nc6", "Bc4", "Nf6", "O-O", "Bc5"},
         {"", "  1.  5254    5755  ", "  2.  7163    2836  ", "  3.  6134    7866  ",
          "  4.  5171    6835  "}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        NewGame(session, false);
        RebuildLegalMoves(session);
        for (std::string_view move : c.moves)
            Play(session, move);
        GameText game = GameTextOf(session);
        std::vector<std::string> expected = {"", ""};  // the header of an empty game
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
        EXPECT_EQ(Lines(RenderInternationalNotation(game, Options())), expected);
    }
}

// Fields that are set each take a line, with the dates copied as typed behind their labels. The
// players' names are empty, so there is no line for them.
TEST_F(GameTextTest, GameDetailsHeaderLines) {
    GameHeader& h = session.header;
    h.Tournament = "Cup";
    h.MyRef = "R/1";
    h.Comment = "note";
    h.StartDate = "1 Mar 99";
    h.AdjDate = "2 Apr 00";
    h.Result = GameResult::Draw;
    PlayLine(session, {"e4"});
    EXPECT_EQ(RenderLines(TextStyle::GameDetails),
              (std::vector<std::string>{"Cup", "R/1", "note", "Start : 1 Mar 99", "Adj. : 2 Apr 00",
                                        "1/2-1/2", "", ""}));
    // The correspondence text leaves the header out.
    EXPECT_EQ(RenderLines(TextStyle::Correspondence),
              (std::vector<std::string>{"1.\te4", "1/2-1/2", "", ""}));
}

}  // namespace
}  // namespace qor
