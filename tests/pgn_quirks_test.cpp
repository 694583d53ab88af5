// The ways real PGN departs from the plain case: comments before the first move (with digits
// in them), set-up games numbered from their own move, comments to the line end, comments
// with brackets and commands, long texts, names outside Windows-1252. Each case gives the
// game line, the comments and the messages the import must give.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imported_game_text.h"
#include "interchange/game_text.h"
#include "interchange/pgn_encoding.h"
#include "interchange/pgn_import.h"
#include "interchange/pgn_listing.h"

namespace qor {
namespace {

using import_test::Comments;
using import_test::GameLine;

// Feeds PGN texts to ImportMoveText and compares what it builds: the game line, the comments
// listed from the root on, the messages and the stopped flag. Most cases are rows of one table run
// by a single parameterised body. The tests after it look at single header fields, at variation
// nodes, or write the imported game out with RenderGameText and import that PGN again, so that
// reader and writer are held to each other. The header constants end in an empty line, so a case
// appends its move text directly.
const std::string kPromotionStudy =
    "[Event \"t\"]\n[FEN \"2r5/1Pk1q3/8/4P3/3Q4/8/4K3/8 w - - 0 1\"]\n[SetUp \"1\"]\n\n";
// The FEN counts this as move 1, while the case using it writes 32. The import has to take the
// first written number as the start of the count instead of the FEN's. Rd8 is mate here, yet the
// game line is expected as "Rd8+", with the plain check sign.
const std::string kBackRank = "[FEN \"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1\"]\n\n";
// The same back-rank mate with colours swapped. Black is to move, so the case starts with a number
// and three dots, "40...".
const std::string kBlackToMove = "[FEN \"3r2k1/5ppp/8/8/8/8/5PPP/6K1 b - - 0 1\"]\n\n";
// White is to move and the FEN's move number is 3. One case starts at 7 and is accepted, another
// starts with "1..." and is refused, because the dots name the wrong side whatever the number is.
const std::string kKnightTarget =
    "[FEN \"rnbqkb1r/pppp1ppp/8/4p1N1/8/8/PPPPPPPP/RNBQKB1R w KQkq - 0 3\"]\n\n";

// One row of the table. The name becomes part of the test's name, so it must be unique and consist
// of letters and digits only.
struct QuirkCase {
    const char* name;
    std::string text;
    std::string gameLine;
    // Holds one entry for the root and one for each move of the game line, with "" where there is
    // no comment: five moves need six entries.
    std::vector<std::string> comments;  // root first; empty: not checked
    // Compared in every case, so an empty list demands that the import says nothing.
    std::vector<std::string> messages;
    // True where the import gives up before the end of the text. The moves read until then stay in
    // the game and are still compared.
    bool stopped = false;
};

class PgnQuirks : public ::testing::TestWithParam<QuirkCase> {};

// The game is dereferenced in stopped cases too, so the import must hand one back even when it
// refuses the very first move.
TEST_P(PgnQuirks, ReadAsTheWriterMeantThem) {
    const QuirkCase& c = GetParam();
    const ImportOutcome outcome = ImportMoveText(c.text, {});
    EXPECT_EQ(GameLine(outcome.game->session), c.gameLine);
    // Since an empty list switches the check off, a case that expects no comments has to spell
    // them out, as {"", ""} does for one move.
    if (!c.comments.empty()) {
        EXPECT_EQ(Comments(outcome.game->session), c.comments);
    }
    EXPECT_EQ(outcome.messages, c.messages);
    EXPECT_EQ(outcome.stopped, c.stopped);
}

// Two rows worth tracing. "7. Nxf7 Kxf7 9. d4" sets the count to 7, so White's next move must be
// 8; the 9 ends the import after two moves. In "[%clk 1:0[%clk 1:00:00]3.14] x" the inner clock is
// taken out and a blank put in its place, which gives "[%clk 1:0 3.14] x"; without the blank the
// rest would close up to "[%clk 1:03.14]", a command nobody wrote. The lambda at the end names
// each test after its row, so a failure shows the case and not an index.
INSTANTIATE_TEST_SUITE_P(
    Cases, PgnQuirks,
    ::testing::Values(
        QuirkCase{"MoveNumberInsideThePreGameComment",
                  kPromotionStudy + "{ Simply taking with 1. bxc8=Q+ only draws. }\n"
                                    "1. Qb6+ Kb8 2. Qa7+ Kxa7 3. bxc8=N+ *",
                  "Qb6+ Kb8 Qa7+ Kxa7 bxc8=N+",
                  {" Simply taking with 1. bxc8=Q+ only draws. ", "", "", "", "", ""},
                  {}},
        QuirkCase{"DigitAndWordInThePreGameComment",
                  "[Event \"x\"]\n{word1 x} 1. e4 e5",
                  "e4 e5",
                  {"word1 x", "", ""},
                  {}},
        QuirkCase{"PreGameCommentsOfBothKinds",
                  "[Event \"x\"]\n; Part 1\n{see https://example.org/2024/01}\n1. d4 d5 *",
                  "d4 d5",
                  {" Part 1 see https://example.org/2024/01", "", ""},
                  {}},
        QuirkCase{"ACommentBeforeTheTagsIsNoPreGameComment",
                  "{1. e4 was played}\n[Event \"x\"]\n\n1. d4 *",
                  "d4",
                  {"", ""},
                  {}},
        QuirkCase{"SetUpNumberedFromItsOwnMove", kBackRank + "32. Rd8# 1-0", "Rd8+", {}, {}},
        QuirkCase{"SetUpWithBlackNumberedFromItsOwnMove",
                  kBlackToMove + "40... Rd1# {mate} 0-1",
                  "Rd1+",
                  {"", "mate"},
                  {}},
        QuirkCase{"SetUpNumberedFromItsOwnMoveOutOfStepLater",
                  kKnightTarget + "7. Nxf7 Kxf7 9. d4 *",
                  "Nxf7 Kxf7",
                  {},
                  {"Move numbers out of sync"},
                  true},
        QuirkCase{"BlacksNumberWhereWhiteIsToMove",
                  kKnightTarget + "1... Nxg5 *",
                  "",
                  {},
                  {"Move numbers contradict the side to move: 1... is a move of Black, but White "
                   "is to move in the FEN's position"},
                  true},
        QuirkCase{"BlacksNumberAtTheStartOfAGame",
                  "1... e5 2. Nf3 *",
                  "",
                  {},
                  {"Move numbers contradict the side to move: 1... is a move of Black, but White "
                   "is to move in the starting position"},
                  true},
        QuirkCase{"CommentToTheLineEnd",
                  "1. e4 ; the king's pawn, 1. d4 is as good\ne5 *",
                  "e4 e5",
                  {"", " the king's pawn, 1. d4 is as good", ""},
                  {}},
        QuirkCase{"BracketsAndCommandsInACommentStay",
                  "1. e4 {(1. d4) is [often] played [%eval 0.3] $1} e5",
                  "e4 e5",
                  {"", "(1. d4) is [often] played [%eval 0.3] $1", ""},
                  {}},
        QuirkCase{"CommentsAfterOneMoveKeepTheirWordsApart",
                  "1. e4 {[%clk 0:03:00]} {Best} {by test} e5",
                  "e4 e5",
                  {"", "Best by test", ""},
                  {}},
        QuirkCase{"DayTotalsAfterACommentGoWithTheirBlank",
                  "1. e4 e5 {fine}\n{Total days : White = 1, Black = 0}\n0-1",
                  "e4 e5",
                  {"", "", "fine"},
                  {}},
        QuirkCase{"ACommandBrokenByALineEndIsStillACommand",
                  "1. e4 {[%clk\n0:03:00] fast} e5",
                  "e4 e5",
                  {"", "fast", ""},
                  {}},
        QuirkCase{"ACommandInACommentToTheLineEnd",
                  "1. e4 ; [%clk 0:03:00] quick\ne5",
                  "e4 e5",
                  {"", "quick", ""},
                  {}},
        QuirkCase{"AClockWithLettersAfterItsSecondsIsNoClock",
                  "1. e4 {[%clk 0:03:03.4Black]} e5",
                  "e4 e5",
                  {"", "[%clk 0:03:03.4Black]", ""},
                  {}},
        QuirkCase{"TextAroundACommandTakenOutStaysApart",
                  "1. e4 {[%clk 1:0[%clk 1:00:00]3.14] x} e5 {a [%clk 0:01:00]b} *",
                  "e4 e5",
                  {"", "[%clk 1:0 3.14] x", "a b"},
                  {}},
        QuirkCase{"ALongCommentWhole",
                  "1. e4 {" + std::string(3000, 'x') + "} e5",
                  "e4 e5",
                  {"", std::string(3000, 'x'), ""},
                  {}},
        QuirkCase{"LongNamesAndEventWhole",
                  "[Event \"" + std::string(300, 'e') + "\"]\n[Site \"" + std::string(300, 's') +
                      "\"]\n[White \"" + std::string(100, 'w') + "\"]\n1. e4",
                  "e4",
                  {},
                  {}},
        QuirkCase{
            "AnUnfinishedGameAfterWhitesMove", "1. e4 e5 2. Nf3 2... *", "e4 e5 Nf3", {}, {}}),
    [](const ::testing::TestParamInfo<QuirkCase>& param) { return param.param.name; });

TEST(PgnQuirksTexts, LongNamesAndEventsAreKeptWhole) {
    const ImportOutcome outcome =
        ImportMoveText("[Event \"" + std::string(4096, 'e') + "\"]\n[Site \"" +
                           std::string(4096, 's') + "\"]\n[Round \"" + std::string(4096, 'r') +
                           "\"]\n[White \"" + std::string(4096, 'w') + "\"]\n1. e4",
                       {});
    const GameHeader& header = outcome.game->session.header;
    // Event, site and round share one field, joined by two blanks each: 3 * 4096 + 4 = 12292
    // characters. A limit on the joined text would show here even if each part alone passed.
    EXPECT_EQ(header.Tournament.Str(), std::string(4096, 'e') + "  " + std::string(4096, 's') +
                                           "  " + std::string(4096, 'r'));
    EXPECT_EQ(header.White.Str(), std::string(4096, 'w'));
    // Nothing was cut, so nothing may be reported as cut.
    EXPECT_TRUE(outcome.messages.empty());
}

// Variations rebuilt as variations keep their long comments whole too, and name a cut.
TEST(PgnQuirksTexts, CommentsInVariationsAreKeptWholeAndACutIsNamed) {
    ImportOptions options;
    // Without this option the variations would not be asked for, and there would be no second node
    // to look at.
    options.variations = true;
    const ImportOutcome whole = ImportMoveText(
        "1. e4 (1. d4 {" + std::string(3000, 'd') + "} d5) e5 (1... c5 {c}) *", options);
    const MoveNode* root = whole.game->session.app.rootNode;
    // The sibling of 1. e4 has to be a different node, otherwise the next line would read the
    // comment of the game move instead of that of 1. d4.
    ASSERT_NE(root->FirstChild->NextSibling, root->FirstChild);
    EXPECT_EQ(root->FirstChild->NextSibling->Comment.Str(), std::string(3000, 'd'));
    EXPECT_TRUE(whole.messages.empty());

    // 5000 characters against a limit of 4096 for comments in variations: the last 904 are
    // dropped, and the message names the move by its squares, d2-d4.
    const ImportOutcome cut =
        ImportMoveText("1. e4 (1. d4 {" + std::string(5000, 'd') + "} d5) e5 *", options);
    EXPECT_EQ(cut.game->session.app.rootNode->FirstChild->NextSibling->Comment.size(), 4096u);
    EXPECT_EQ(cut.messages, std::vector<std::string>{
                                "A comment in a variation (at d2-d4) cut to 4096 characters"});
}

// A command with control characters inside reads as the comment around it reads them, as
// blanks: the same game comes back from its PGN.
TEST(PgnQuirksTexts, CommandsWithControlCharactersComeBackTheSame) {
    ImportOptions options;
    options.variations = true;
    // The third text is split after \x08 because a hex escape takes in every hex digit that
    // follows; the 0 of the clock would otherwise become part of it.
    for (const std::string text :
         {"1. e4 {[%csl\x08\x08Gd4] x} e5 *", "1. e4 {[%cal\x01Ge2e4,\x0bRd1d4] x} e5 *",
          "1. e4 {[%clk\x08"
          "0:01:00] x} e5 *"}) {
        SCOPED_TRACE(text);
        ImportOutcome first = ImportMoveText(text, options);
        // Starts from the notation the game itself calls for and adds only what the PGN must
        // carry. The same options serve both renderings, so a difference between them comes from
        // the game.
        TextOptions written = NotationOf(first.game->session);
        written.pgn = true;
        written.comments = true;
        written.variations = true;
        const std::string pgn =
            RenderGameText(GameTextOf(first.game->session), TextStyle::Newlines, written);
        ImportOutcome back = ImportMoveText(pgn, options);
        EXPECT_EQ(Comments(back.game->session), Comments(first.game->session));
        // Index 1 is the comment after 1. e4, index 0 being the root's. Pinning it to "x" keeps
        // the comparison above from passing when both readings leave the command in the text.
        EXPECT_EQ(Comments(first.game->session)[1], "x");
        // The comment list no longer shows the commands, so the whole PGN is compared as well.
        EXPECT_EQ(RenderGameText(GameTextOf(back.game->session), TextStyle::Newlines, written),
                  pgn);
    }
}

// A command taken out of the text of another must not leave one behind that the next
// reading would take: the comment reads back the same.
TEST(PgnQuirksTexts, TextAroundACommandTakenOutReadsBackTheSame) {
    ImportOptions options;
    options.variations = true;
    // Only the innermost "[%clk 1:00:00]" is a complete command. Joined without a blank, its
    // neighbours would form "[%clk 1:03.14]", which a second import could take out, and the
    // comment would shrink with each round trip.
    ImportOutcome first =
        ImportMoveText("1. e4 {counter [%cult[%clk 1:0[%clk 1:00:00]3.14]5 x} e5 *", options);
    TextOptions written = NotationOf(first.game->session);
    written.pgn = true;
    written.comments = true;
    written.variations = true;
    const std::string pgn =
        RenderGameText(GameTextOf(first.game->session), TextStyle::Newlines, written);
    ImportOutcome back = ImportMoveText(pgn, options);
    EXPECT_EQ(Comments(first.game->session)[1], "counter [%cult[%clk 1:0 3.14]5 x");
    EXPECT_EQ(Comments(back.game->session), Comments(first.game->session));
}

// The comment before the first move is written back there, and read back as the same.
TEST(PgnQuirksTexts, ThePreGameCommentGoesOutBeforeTheFirstMove) {
    // The second text has no moves at all: the comment must then hang on the root alone and still
    // be written.
    for (const std::string moves : {"1. e4 e5 *", "*"}) {
        SCOPED_TRACE(moves);
        ImportOutcome first = ImportMoveText("[White \"a\"]\n{Before {it all} " + moves, {});
        Session& game = first.game->session;
        // Brace comments do not nest. The inner "{" is ordinary text and the first "}" ends the
        // comment.
        EXPECT_EQ(game.app.rootNode->Comment.Str(), "Before {it all");
        TextOptions options = NotationOf(game);
        options.pgn = true;
        options.comments = true;
        const std::string pgn = RenderGameText(GameTextOf(game), TextStyle::Newlines, options);
        // The comment stands on its own line after the empty line that ends the tags. Its inner
        // "{" is written as "(".
        EXPECT_NE(pgn.find("\r\n\r\n{Before (it all}\r\n"), std::string::npos) << pgn;
        const ImportOutcome back = ImportMoveText(pgn, {});
        // For that reason the second reading is compared with the altered text and not with the
        // first comment.
        EXPECT_EQ(back.game->session.app.rootNode->Comment.Str(), "Before (it all");
        EXPECT_EQ(GameLine(back.game->session), GameLine(game));
    }
}

// Names and comments in UTF-8 with characters Windows-1252 lacks: folded, and counted.
TEST(PgnQuirksTexts, CharactersOutsideTheCodePageAreFoldedAndCounted) {
    // The bytes are UTF-8. Literals are broken wherever a letter from a to f follows a hex escape,
    // as in "\x91" "evi", since the letter would be read as part of the escape.
    const PgnFile file(
        "[Event \"Serbian League\"]\n[White \"\xc4\x90or\xc4\x91"
        "evi\xc4\x87, Du\xc5\xa1"
        "an\"]\n[Black \"Benk\xc5\x91, P\xc3\xa1l\"]\n\n"
        "{Played in \xc5\x81\xc3\xb3"
        "d\xc5\xba} 1. e4 {\xe2\x80\x98"
        "Best\xe2\x80\x99 \xe2\x80\x90 by test} e5 {fine} *\n\n"
        "[Event \"Plain\"]\n[White \"Smith\"]\n\n1. d4 *\n");
    ASSERT_EQ(file.Games().size(), 2u);
    // The count of folded texts is taken from the file for this game and handed to the import,
    // which turns it into the message checked below.
    const ImportOutcome folded = ImportMoveText(file.GameText(0), {}, file.FoldedIn(0));
    const GameHeader& header = folded.game->session.header;
    // The s with caron has a place in Windows-1252, \x9a, and is kept; the barred D and the c with
    // acute have none and become plain letters.
    EXPECT_EQ(header.White.Str(),
              "Dordevic, Du\x9a"
              "an");
    EXPECT_EQ(header.Black.Str(), "Benk\xf6, P\xe1l");
    EXPECT_EQ(Comments(folded.game->session), (std::vector<std::string>{"Played in L\xf3"
                                                                        "dz",
                                                                        "\x91"
                                                                        "Best\x92 - by test",
                                                                        "fine"}));
    // Texts are counted, not characters: White's name has three folded letters and counts once.
    // The comment "fine" needs no folding and is left out of the count.
    EXPECT_EQ(folded.messages,
              std::vector<std::string>{
                  "2 names and 2 comments folded to their closest Windows-1252 form"});
    EXPECT_FALSE(folded.stopped);
    // The second game of the same file is plain, so the count must belong to a game and not to the
    // file.
    const ImportOutcome plain = ImportMoveText(file.GameText(1), {}, file.FoldedIn(1));
    EXPECT_TRUE(plain.messages.empty());
}

}  // namespace
}  // namespace qor
