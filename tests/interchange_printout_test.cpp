// The printed game on a recording printer: where the header rows, the comment lines, the
// diagram and the move pairs stand for a page height, and the texts of the rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/notation.h"
#include "interchange/game_printout.h"
#include "storage_test_support.h"
#include "support/fen_position.h"

namespace qor {
namespace {

using namespace storage_test;

// A page 6600 high gives A = 1200 and U = 600, so every position below is a round number.
constexpr int kPageHeight = 6600;
constexpr int kU = 600;

// Prints a game to a recorder that keeps each printer call as a line of text, so a test can
// compare positions, texts and their order as strings. The constructor starts a fresh game and
// fills the row texts with fixed values: the ECO code stays C60 whatever is played, unless a test
// changes it. Tests set the header, play moves, then call Print.
class PrintoutTest : public ::testing::Test {
  protected:
    PrintoutTest() : session(platform) {
        NewGame(session, false);
        RebuildLegalMoves(session);
        printer.pageHeight = kPageHeight;
        texts.ecoCode = "C60";
        texts.resultToken = "*";
        texts.timeText = "*";
        // Move texts are made from this fixture's session when asked for, so the lambda is valid
        // only while the fixture lives.
        texts.moveText = [this](const MoveNode& node) { return DisplayText(session, node); };
    }

    // Knights out and back: n plies of a legal game of any length.
    void KnightShuffle(int plies) {
        static const char* cycle[] = {"Nf3", "Nf6", "Ng1", "Ng8"};
        for (int i = 0; i < plies; ++i)
            Play(session, cycle[i % 4]);
    }

    std::vector<std::string> Print(bool diagram = false) {
        PrintoutOptions options;
        options.diagram = diagram;
        // A plain white picture; its size shows up in the recorded call as 384x384.
        options.board = Bitmap{384, 384, std::vector<std::uint32_t>(384 * 384, 0xFFFFFF)};
        // Cleared first, so that a test printing several times gets the calls of the latest print
        // only.
        printer.calls.clear();
        EXPECT_TRUE(PrintGame(printer, GameTextOf(session), texts, options));
        return printer.calls;
    }

    // Builds a text call as the recorder writes it. With an empty text it ends in the blank after
    // the position and serves as a prefix that matches any text printed there.
    static std::string At(int x, int y, const std::string& text) {
        return "text " + std::to_string(x) + "," + std::to_string(y) + " " + text;
    }

    // Declared before session, which is built from it; members are initialised in the order of
    // declaration.
    HeadlessPlatform platform;
    Session session;
    RecordingPrinter printer;
    PrintoutTexts texts;
};

TEST_F(PrintoutTest, WholePageOfAShortGameWithAndWithoutTheDiagram) {
    session.header.MyRef = "Club 99/3";
    session.header.White = "Smith";
    session.header.Black = "Jones";
    session.header.Tournament = "Club 99";
    session.header.StartDate = "1.2.1999";
    session.header.Comment = "A quiet game";
    // Five plies make three pairs, the last without a move by Black, so nothing is expected at
    // 1312,2190.
    PlayLine(session, {"e4", "e5", "Nf3", "Nc6", "Bb5"});
    // Pawn moves and castling keep the blank that stands for a piece letter.
    // Header rows at U/15 + U(r+2)/4; comment at kU/6 + 10U/4; moves from 13U/4 in steps of
    // U/5, White's at x + 3U/8 and Black's at x + 19U/16 from the column at U.
    const std::vector<std::string> header = {
        "Game:  ", "Club 99/3", "White: ",   "Smith",   "Black: ", "Jones",   "Event: ",
        "Club 99", "Date:  ",   "1.2.1999 ", "Time:  ", "*",       "Result:", "*",
    };
    // With U = 600 the first row is 13 * 600 / 4 = 1950 and the step is 120. White's x is 600 +
    // 225 = 825; Black's is 600 + 712 = 1312, as 712.5 is cut to a whole number.
    const std::vector<std::string> moves = {
        At(600, 1950, "1."),  At(825, 1950, " e4"),  At(1312, 1950, " e5"), At(600, 2070, "2."),
        At(825, 2070, "Nf3"), At(1312, 2070, "Nc6"), At(600, 2190, "3."),   At(825, 2190, "Bb5"),
    };
    const struct {
        bool diagram;
        int labelX;
        int valueX;
        std::vector<std::string> before;  // the diagram
        std::vector<std::string> after;   // the After row
    } cases[] = {
        {false, kU, 2 * kU, {}, {}},
        {true,
         2100,
         2700,
         {"rect 600,300,1803,1503", "picture 601,301,1801,1501 384x384"},
         {At(2100, 1390, "After: "), At(2700, 1390, "3. Bb5  (ECO: C60)")}},
    };
    for (const auto& c : cases) {
        // The whole list of calls is compared, so the order is fixed too: diagram, font, header
        // rows, After row, comment, moves, end.
        std::vector<std::string> expected = {"begin RIDUZURE - Club 99/3"};
        expected.insert(expected.end(), c.before.begin(), c.before.end());
        expected.push_back("font System 12");
        for (std::size_t i = 0; i < header.size(); i += 2) {
            // The multiplication comes before the division; the rows run from 340 for r = 0 to
            // 1240 for r = 6.
            const int y = 40 + kU * (static_cast<int>(i / 2) + 2) / 4;
            expected.push_back(At(c.labelX, y, header[i]));
            expected.push_back(At(c.valueX, y, header[i + 1]));
        }
        expected.insert(expected.end(), c.after.begin(), c.after.end());
        // The first comment line stands at 600 / 6 + 10 * 600 / 4 = 1600.
        expected.push_back(At(600, 1600, "A quiet game"));
        expected.insert(expected.end(), moves.begin(), moves.end());
        expected.push_back("end");
        EXPECT_EQ(Print(c.diagram), expected) << "diagram " << c.diagram;
    }
}

TEST_F(PrintoutTest, ThreeColumnsOf36PairsThenAFurtherDocumentWithMovesOnly) {
    session.header.MyRef = "Long";
    // 220 plies make 110 pairs, two more than the 3 * 36 = 108 that fit in the first document.
    KnightShuffle(2 * 110);
    const std::vector<std::string> calls = Print();

    // Where each pair number stands, and in which document.
    const struct {
        int pair;
        int x;
        int y;
        // The last row of a column is 1950 + 35 * 120 = 6150, and columns start 2U apart. Pair 109
        // is back at the first column's top, in document 2.
        int document;
    } cases[] = {
        {1, kU, 1950, 1},       {2, kU, 2070, 1},      {36, kU, 6150, 1},
        {37, 3 * kU, 1950, 1},  {72, 3 * kU, 6150, 1}, {73, 5 * kU, 1950, 1},
        {108, 5 * kU, 6150, 1}, {109, kU, 1950, 2},    {110, kU, 2070, 2},
    };
    for (const auto& c : cases) {
        const auto found =
            std::find(calls.begin(), calls.end(), At(c.x, c.y, std::to_string(c.pair) + "."));
        ASSERT_NE(found, calls.end()) << "pair " << c.pair;
        // Counting the begin calls up to and including the found one gives the number of the
        // document it was printed in.
        const auto documents = std::count_if(
            calls.begin(), found + 1, [](const std::string& s) { return s.starts_with("begin "); });
        EXPECT_EQ(documents, c.document) << "pair " << c.pair;
        // The pair's two moves on its row.
        EXPECT_TRUE(found[1].starts_with(At(c.x + 3 * kU / 8, c.y, ""))) << found[1];
        EXPECT_TRUE(found[2].starts_with(At(c.x + 19 * kU / 16, c.y, ""))) << found[2];
    }
    // The further document: ended and begun between pair 108 and 109, and moves only.
    const auto second = std::find(calls.begin() + 1, calls.end(), "begin RIDUZURE - Long");
    ASSERT_NE(second, calls.end());
    EXPECT_EQ(second[-1], "end");
    // The pair number comes directly after the begin call, with no header rows in between.
    EXPECT_EQ(second[1], At(kU, 1950, "109."));
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "end"), 2);
    EXPECT_EQ(std::find_if(second, calls.end(),
                           [](const std::string& s) { return s.ends_with("Game:  "); }),
              calls.end());
}

TEST_F(PrintoutTest, TheCommentPrintsAsLinesOf85Characters) {
    const std::string comment(255, 'c');
    const struct {
        std::size_t length;
        std::vector<std::size_t> lines;
    } cases[] = {
        {0, {}}, {85, {85}}, {86, {85, 1}}, {100, {85, 15}}, {170, {85, 85}}, {255, {85, 85, 85}},
    };
    for (const auto& c : cases) {
        session.header.Comment = comment.substr(0, c.length);
        std::vector<std::size_t> lines;
        for (const std::string& call : Print()) {
            for (int k = 1; k <= 3; ++k) {
                // The three possible lines stand at 1600, 1700 and 1800, below the last header row
                // at 1240. What follows the position prefix is the printed line, so the difference
                // in size is its length.
                const std::string start = At(kU, k * kU / 6 + 10 * kU / 4, "");
                if (call.starts_with(start)) lines.push_back(call.size() - start.size());
            }
        }
        EXPECT_EQ(lines, c.lines) << "comment of " << c.length;
    }
}

// Long texts fit the page: a name or event past its row's width and a comment past its three
// lines end with the mark "…" where they are cut, and only there.
TEST_F(PrintoutTest, LongTextsEndWithTheMarkWhereTheyAreCut) {
    // The limit is 64 characters, tried at exactly 64, one over and far over.
    session.header.White = std::string(64, 'w');
    session.header.Black = std::string(65, 'b');
    session.header.Tournament = std::string(300, 't');
    // 259 characters exceed the 3 * 85 = 255 of the three lines, so the last one holds 84 and the
    // mark.
    session.header.Comment = std::string(255, 'c') + "more";
    const std::vector<std::string> calls = Print();
    auto printed = [&calls](const std::string& text) {
        // The blank before the text marks where the printed text starts, so a longer run of the
        // same letter does not match.
        return std::any_of(calls.begin(), calls.end(),
                           [&text](const std::string& call) { return call.ends_with(" " + text); });
    };
    EXPECT_TRUE(printed(std::string(64, 'w')));
    // The byte 0x85 is the mark in Windows-1252. It takes the place of the last character that
    // fits, so the cut text is still 64 long.
    EXPECT_TRUE(printed(std::string(63, 'b') + "\x85"));
    EXPECT_TRUE(printed(std::string(63, 't') + "\x85"));
    EXPECT_TRUE(printed(std::string(85, 'c')));
    EXPECT_TRUE(printed(std::string(84, 'c') + "\x85"));
}

TEST_F(PrintoutTest, AGameWithoutMovesPrintsTheHeaderAndTheCommentOnly) {
    session.header.Comment = "Not started";
    texts.ecoCode = "A00";
    const std::vector<std::string> calls = Print(true);
    // Without a move, the After text has neither number nor move before its dot.
    EXPECT_NE(std::find(calls.begin(), calls.end(), At(2700, 1390, ".  (ECO: A00)")), calls.end());
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& s) { return s.ends_with(" 1."); }),
              0);
    // The comment is the last thing printed before the document ends, so no move rows follow it.
    EXPECT_EQ(calls[calls.size() - 2], At(kU, 1600, "Not started"));
    EXPECT_EQ(calls.back(), "end");
}

TEST_F(PrintoutTest, TheAfterRowNamesTheCurrentMove) {
    PlayLine(session, {"e4", "e5", "Nf3", "Nc6"});
    MoveNode* c6 = session.app.currentNode;
    MoveNode* f3 = c6->Parent;
    GoToNode(session, *f3, false);
    // The legal moves must match the position gone back to before Nf6 is played from it.
    RebuildLegalMoves(session);
    Play(session, "Nf6");  // a variation beside 2... Nc6
    MoveNode* f6 = session.app.currentNode;
    const struct {
        const MoveNode* current;
        std::string after;
    } cases[] = {
        {session.app.rootNode, ".  (ECO: C60)"},
        {f3, "2. Nf3  (ECO: C60)"},
        {c6, "2. ... Nc6  (ECO: C60)"},
        {f6, "2. ... Nf6 (variation)  (ECO: C60)"},
    };
    for (const auto& c : cases) {
        GameText game = GameTextOf(session);
        // The current move is replaced in the game text alone, so the session need not be moved
        // for each case.
        game.current = c.current;
        EXPECT_EQ(PrintAfterText(game, texts), c.after);
    }
}

TEST_F(PrintoutTest, ASetUpGameWithBlackToMoveOpensItsFirstPairWithBlacksMove) {
    // Board, side to move and flag are set before NewGame, which starts the game from them.
    session.setUp.board = testing::BoardFromFen("4k3/8/8/8/8/8/P7/4K2R");
    session.setUp.whiteMove = false;
    session.tree.SetUpStart = true;
    // Each castling flag but those for White's king and king's rook is set, which leaves White the
    // O-O played below.
    session.position.CastlingState = castling::WhiteQueenRookGone | castling::BlackKingMoved |
                                     castling::BlackKingRookGone | castling::BlackQueenRookGone;
    NewGame(session, false);
    RebuildLegalMoves(session);
    PlayLine(session, {"Kd7", "O-O", "Ke6"});
    std::vector<std::string> calls = Print(true);
    const auto first = std::find(calls.begin(), calls.end(), At(kU, 1950, "1."));
    ASSERT_NE(first, calls.end());
    // Runs from the first pair number to the end, leaving out the closing "end" call.
    const std::vector<std::string> moves(first, calls.end() - 1);
    // White's place in the first pair is filled with "...", so Kd7 stands in Black's column and
    // White's first move opens pair 2.
    EXPECT_EQ(moves, (std::vector<std::string>{At(600, 1950, "1."), At(825, 1950, "..."),
                                               At(1312, 1950, "Kd7"), At(600, 2070, "2."),
                                               At(825, 2070, " O-O"), At(1312, 2070, "Ke6")}));
    EXPECT_NE(std::find(calls.begin(), calls.end(), At(2700, 1390, "2. ... Ke6  (ECO: C60)")),
              calls.end());
}

TEST(PrintoutTexts, TimeDateAndTitle) {
    // The flag decides, not the numbers: without found days the text is "*", while a found total
    // of 0 is printed.
    const struct {
        DaysTotalsResult totals;
        std::string text;
    } times[] = {
        {{0, 0, false}, "*"},
        {{3, 0, true}, "White = 3, Black = 0"},
        {{12, 40, true}, "White = 12, Black = 40"},
    };
    for (const auto& c : times)
        EXPECT_EQ(PrintTimeText(c.totals), c.text);

    const struct {
        std::string start;
        std::string adjudicated;
        std::string text;
    } dates[] = {
        {"", "", " "},
        {"1.2.1999", "", "1.2.1999 "},
        {"1.2.1999", "5.6.2000", "1.2.1999 to 5.6.2000"},
        {"", "5.6.2000", " to 5.6.2000"},
    };
    for (const auto& c : dates) {
        GameHeader header;
        header.StartDate = c.start;
        header.AdjDate = c.adjudicated;
        EXPECT_EQ(PrintDateText(header), c.text) << c.start << "|" << c.adjudicated;
    }

    GameHeader header;
    EXPECT_EQ(PrintTitle(header), "RIDUZURE - ");
    // The longest reference just fills the 75 characters of the title.
    header.MyRef = std::string(70, 'r');
    // "RIDUZURE - " takes 11 of the 75 characters, so 64 of the 70 remain. Unlike names on the
    // page, the title gets no mark where it is cut.
    EXPECT_EQ(PrintTitle(header), "RIDUZURE - " + std::string(64, 'r'));
}

TEST(PrintoutMeasures, UnitAndBoardFromThePageHeight) {
    const struct {
        int height;
        int board;
        int unit;
    } cases[] = {{6600, 1200, 600}, {3507, 637, 318}, {11, 2, 1}, {5, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(MeasuresOf(c.height).board, c.board) << c.height;
        EXPECT_EQ(MeasuresOf(c.height).unit, c.unit) << c.height;
    }
}

}  // namespace
}  // namespace qor
