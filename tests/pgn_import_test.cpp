// The move-text import: tags into the header, move numbers, spellings of moves, comments and
// variations, results, set-up starts, and where it stops with which message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/position_codes.h"
#include "imported_game_text.h"
#include "interchange/pgn_import.h"

namespace qor {
namespace {

using import_test::Comments;
using import_test::GameLine;

// Runs short texts through ImportMoveText and checks the game and the messages that come back.
// Most tests go through this helper, which sets only the language and leaves every other option at
// its default. The outcome separates two things: a message alone is a notice and the reading goes
// on, while stopped means it ended at that point with the moves read so far kept. GameLine and
// Comments turn the resulting session into plain text and a list, so a case can state what it
// expects in one row.
ImportOutcome Import(std::string_view text, MoveLanguage language = MoveLanguage::English) {
    ImportOptions options;
    options.language = language;
    return ImportMoveText(text, options);
}

struct SpellingCase {
    // Becomes part of the test's name, so it may hold only letters and digits and must differ from
    // the other cases.
    const char* name;
    std::string text;
    // The moves in the program's own spelling, however they were typed: 0-0 comes back as O-O and
    // a8Q as a8=Q+. After a stop it holds the moves before the faulty one.
    std::string gameLine;
    std::string message;  // the message that stopped the import, or empty
};

class ImportSpellings : public ::testing::TestWithParam<SpellingCase> {};

TEST_P(ImportSpellings, GiveTheGameLineOrStopWithTheMessage) {
    const SpellingCase& c = GetParam();
    const ImportOutcome outcome = Import(c.text);
    EXPECT_EQ(GameLine(outcome.game->session), c.gameLine);
    if (c.message.empty()) {
        EXPECT_FALSE(outcome.stopped);
        // The streamed text is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(outcome.messages.empty()) << outcome.messages.front();
    } else {
        EXPECT_TRUE(outcome.stopped);
        // The whole list is compared, so a stop must give this one message and no further ones.
        EXPECT_EQ(outcome.messages, std::vector<std::string>{c.message});
    }
}

// A white pawn on a7 is one step from promotion and the black king stands on e8. A queen on a8
// therefore gives check along the rank and a knight does not. The text ends with the move number,
// and each case adds only the moves.
const std::string kPromotionStart = "[SetUp \"1\"]\n[FEN \"4k3/P7/8/8/8/8/8/4K3 w - - 0 1\"]\n1. ";

// White's moves need a number once the game has begun, and it must fit: after one full move 2 is
// expected, so 3 stops the import. Text before the first number 1 is passed over, which is why
// "NoFirstMoveNumber" gives an empty game without a message. A result token ends the reading, so
// the 3. a3 after 0-1 is ignored. GameLine writes a mate with "+", so the # typed in a case is not
// expected back.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImportSpellings,
    ::testing::Values(
        // Move numbers.
        SpellingCase{"NumbersWithBlanks", "1. e4 e5 2. Nf3", "e4 e5 Nf3", ""},
        SpellingCase{"NumbersAgainstMoves", "1.e4 e5 2.Nf3", "e4 e5 Nf3", ""},
        SpellingCase{"BlackNumbered", "1. e4 1... e5 2. Nf3", "e4 e5 Nf3", ""},
        SpellingCase{"NumbersWithoutPoints", "1 e4 e5 2 Nf3", "e4 e5 Nf3", ""},
        SpellingCase{"WhiteWithoutNumber", "1. e4 e5 Nf3", "e4 e5",
                     "Move number was expected here"},
        SpellingCase{"NumberOutOfSync", "1. e4 e5 3. Nf3", "e4 e5", "Move numbers out of sync"},
        SpellingCase{"TextBeforeTheMoves", "Game of the week: 1. d4 d5", "d4 d5", ""},
        SpellingCase{"NoFirstMoveNumber", "e4 e5 2. Nf3 Nc6", "", ""},
        // Castling.
        SpellingCase{"CastlingWithLetters", "1. e4 e5 2. Nf3 Nf6 3. Bc4 Bc5 4. O-O O-O",
                     "e4 e5 Nf3 Nf6 Bc4 Bc5 O-O O-O", ""},
        SpellingCase{"CastlingWithZeros", "1. e4 e5 2. Nf3 Nf6 3. Bc4 Bc5 4. 0-0 0-0",
                     "e4 e5 Nf3 Nf6 Bc4 Bc5 O-O O-O", ""},
        SpellingCase{"CastlingSmall", "1. e4 e5 2. Nf3 Nf6 3. Bc4 Bc5 4. o-o o-o",
                     "e4 e5 Nf3 Nf6 Bc4 Bc5 O-O O-O", ""},
        SpellingCase{"QueenSideCastlingSpellings",
                     "1. d4 d5 2. Nc3 Nc6 3. Bf4 Bf5 4. Qd2 Qd7 5. 0-0-0 o-o-o",
                     "d4 d5 Nc3 Nc6 Bf4 Bf5 Qd2 Qd7 O-O-O O-O-O", ""},
        // Results.
        SpellingCase{"BlackWinsAtATokenStart", "1. f3 e5 2. g4 Qh4# 0-1 3. a3", "f3 e5 g4 Qh4+",
                     ""},
        // En passant.
        SpellingCase{"EnPassantWritten", "1. e4 Nf6 2. e5 d5 3. exd6 e.p. e6",
                     "e4 Nf6 e5 d5 exd6e.p. e6", ""},
        SpellingCase{"EnPassantAgainstTheSquare", "1. e4 Nf6 2. e5 d5 3. exd6e.p. e6",
                     "e4 Nf6 e5 d5 exd6e.p. e6", ""},
        SpellingCase{"EnPassantUnwritten", "1. e4 Nf6 2. e5 d5 3. exd6 e6",
                     "e4 Nf6 e5 d5 exd6e.p. e6", ""},
        // Promotions.
        SpellingCase{"PromotionWithEquals", kPromotionStart + "a8=Q+ Kd7", "a8=Q+ Kd7", ""},
        SpellingCase{"PromotionLetterOnly", kPromotionStart + "a8Q Kd7", "a8=Q+ Kd7", ""},
        SpellingCase{"PromotionSpaced", kPromotionStart + "a8 =Q Kd7", "a8=Q+ Kd7", ""},
        SpellingCase{"PromotionSmallLetter", kPromotionStart + "a8=n Kd7", "a8=N Kd7", ""},
        SpellingCase{"PromotionUnnamed", kPromotionStart + "a8 Kd7", "", " a8 is ambiguous"},
        // Marks and annotation glyphs.
        SpellingCase{"MarksAndGlyphs", "1. e4!? e5?! 2. Bc4 $1 Nc6 $14 3. Qh5!! Nf6?? 4. Qxf7#",
                     "e4 e5 Bc4 Nc6 Qh5 Nf6 Qxf7+", ""},
        SpellingCase{"CheckSigns", "1. e4 f5 2. Qh5+ g6", "e4 f5 Qh5+ g6", ""},
        // Wrong moves.
        SpellingCase{"IllegalMove", "1. e4 e5 2. Ke3", "e4 e5", "This move (Ke3) not recognised"},
        SpellingCase{"AmbiguousMove", "1. d4 d5 2. Nf3 Nf6 3. e3 e6 4. Nd2", "d4 d5 Nf3 Nf6 e3 e6",
                     "Nd2 is ambiguous"}),
    [](const ::testing::TestParamInfo<SpellingCase>& param) { return param.param.name; });

// After 2. d3 the square d2 is empty, and the knights on b1 and f3 can both go there. The import
// stops and does not pick one of them.
TEST(ImportMoveText, TwoKnightsOnOneSquareAreAmbiguous) {
    const ImportOutcome outcome = Import("1. Nf3 d5 2. d3 e5 3. Nd2");
    EXPECT_EQ(GameLine(outcome.game->session), "Nf3 d5 d3 e5");
    EXPECT_EQ(outcome.messages, std::vector<std::string>{"Nd2 is ambiguous"});
    EXPECT_TRUE(outcome.stopped);
}

TEST(ImportMoveText, ReadsTheLanguageOfThePieceLetters) {
    const ImportOutcome deutsch = Import("1. e4 e5 2. Sf3 Sc6 3. Lb5 a6", MoveLanguage::Deutsch);
    EXPECT_EQ(GameLine(deutsch.game->session), "e4 e5 Nf3 Nc6 Bb5 a6");
    EXPECT_FALSE(deutsch.stopped);
    // The pawn moves carry no piece letter and pass in any language. The English N is the first
    // letter looked up in the German set, and it is not there.
    const ImportOutcome english = Import("1. e4 e5 2. Nf3", MoveLanguage::Deutsch);
    EXPECT_EQ(english.messages, std::vector<std::string>{"Unknown piece letter : N"});
    EXPECT_EQ(GameLine(english.game->session), "e4 e5");
}

TEST(ImportMoveText, YahooGamesNameMovesBySquares) {
    ImportOptions options;
    // With this option moves name both squares. Castling is then written as the king's own step,
    // and e1-g1 has to come out as O-O.
    options.yahoo = true;
    const ImportOutcome outcome =
        ImportMoveText("1. e2-e4 e7-e5 2. g1-f3 b8-c6 3. f1-c4 f8-c5 4. e1-g1", options);
    EXPECT_EQ(GameLine(outcome.game->session), "e4 e5 Nf3 Nc6 Bc4 Bc5 O-O");
    EXPECT_FALSE(outcome.stopped);
}

TEST(ImportMoveText, TagsFillTheHeader) {
    const ImportOutcome outcome = Import(
        "[Event \"Club 99\"]\n[Site \"Leeds\"]\n[Date \"1999.03.07\"]\n[Round \"?\"]\n"
        "[White \"Smith\"]\n[Black \"?\"]\n[Result \"1-0\"]\n[TimeControl \"2000.01.01\"]\n"
        "[ECO \"C20\"]\n[Annotator \"\"]\n[WhiteElo \"2100\"]\n\n1. e4 e5 1-0");
    const GameHeader& header = outcome.game->session.header;
    // Event and Site share one field with two blanks between them. The Round value "?" means
    // unknown and adds nothing, just as the "?" for Black leaves that name empty.
    EXPECT_EQ(header.Tournament, "Club 99  Leeds");
    EXPECT_EQ(header.StartDate, "1999.03.07");
    EXPECT_EQ(header.White, "Smith");
    EXPECT_EQ(header.Black, "");
    // The TimeControl value here is a date and goes to the adjudication field, not to the
    // collected comment below.
    EXPECT_EQ(header.AdjDate, "2000.01.01");
    EXPECT_EQ(header.Result, GameResult::WhiteWin);
    // The empty Annotator value is passed over.
    EXPECT_EQ(header.Comment, "ECO : C20;  WhiteElo : 2100");
    EXPECT_TRUE(outcome.messages.empty());
}

TEST(ImportMoveText, TagValuesUnescapeQuotesAndBackslashes) {
    // With the C++ escapes taken off, the text holds O\"Neil and Back\\slash; the import removes
    // one backslash from each.
    const ImportOutcome outcome =
        Import("[White \"O\\\"Neil\"]\n[Black \"Back\\\\slash\"]\n\n1. e4 *");
    EXPECT_EQ(outcome.game->session.header.White, "O\"Neil");
    EXPECT_EQ(outcome.game->session.header.Black, "Back\\slash");
}

TEST(ImportMoveText, LongNamesAreKeptWholeAndACutBeyondTheLimitIsNamed) {
    const std::string longName(40, 'n');
    const ImportOutcome whole = Import("[White \"" + longName + "\"]\n1. e4");
    EXPECT_EQ(whole.game->session.header.White, longName);
    EXPECT_TRUE(whole.messages.empty());

    // 5000 characters are cut to the first 4096. The loss is told in a message, but the import
    // goes on to the moves.
    const ImportOutcome cut = Import("[Black \"" + std::string(5000, 'b') + "\"]\n1. e4");
    EXPECT_EQ(cut.game->session.header.Black, std::string(4096, 'b'));
    EXPECT_EQ(cut.messages, std::vector<std::string>{"Black's name cut to 4096 characters"});
    EXPECT_FALSE(cut.stopped);
}

TEST(ImportMoveText, ResultsOfTagsAndTokens) {
    struct Case {
        std::string text;
        GameResult result;
        std::vector<std::string> messages;
    };
    // The token after the moves outranks the Result tag: with 1-0 in the tag and 0-1 at the end
    // Black wins, and a notice tells of the conflict. The tag decides only if no token follows. A
    // value that is no result leaves the result unknown.
    const Case cases[] = {
        {"[Result \"1/2-1/2\"]\n1. e4 e5 1/2-1/2", GameResult::Draw, {}},
        {"[Result \"1/2-1/2\"]\n1. e4 e5", GameResult::Draw, {}},  // the tag alone
        {"[Result \"0-1\"]\n1. e4 e5", GameResult::BlackWin, {}},
        {"[Result \"*\"]\n1. e4 e5 *", GameResult::Unknown, {}},
        {"1. e4 e5 0-1", GameResult::BlackWin, {}},
        {"[Result \"1-0\"]\n1. e4 e5 0-1", GameResult::BlackWin, {"PGN result contradicted"}},
        {"[Result \"won\"]\n1. e4 e5", GameResult::Unknown, {"Result=won?"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ImportOutcome outcome = Import(c.text);
        EXPECT_EQ(outcome.game->session.header.Result, c.result);
        EXPECT_EQ(outcome.messages, c.messages);
        EXPECT_FALSE(outcome.stopped);
        EXPECT_EQ(GameLine(outcome.game->session), "e4 e5");
    }
}

// Forfeits and games resigned before a move are PGN games with a result token only.
TEST(ImportMoveText, AGameDecidedWithoutMovesImportsWhole) {
    for (const char* result : {"0-1", "1-0", "1/2-1/2", "*"}) {
        SCOPED_TRACE(result);
        // Tag and token agree, so no notice of a contradiction is due and the list of messages
        // must stay empty.
        const std::string text =
            std::string("[White \"a\"]\r\n[Result \"") + result + "\"]\r\n\r\n" + result + "\r\n";
        const ImportOutcome outcome = Import(text);
        EXPECT_FALSE(outcome.stopped);
        EXPECT_TRUE(outcome.messages.empty()) << outcome.messages.front();
        EXPECT_EQ(GameLine(outcome.game->session), "");
        EXPECT_EQ(outcome.game->session.header.White.Str(), "a");
    }
}

TEST(ImportMoveText, CommentsGoToTheMoveBefore) {
    struct Case {
        const char* name;
        std::string text;
        std::string gameLine;
        std::vector<std::string> comments;  // root first
    };
    // The variations option is off here, so a variation becomes comment text of the move before it
    // and adds no moves. Its inner parentheses are dropped, and a ")" inside braces does not close
    // it. After ";" everything up to the line end is comment, so the 2. d4 there is not played. CR
    // and LF each turn into a blank, which gives "one  two" its two.
    const Case cases[] = {
        {"Braces",
         "{Before} 1. e4 {Best by test} e5 {Solid}",
         "e4 e5",
         {"Before", "Best by test", "Solid"}},
        {"Variation", "1. e4 (1. d4 d5) e5", "e4 e5", {"", "1. d4 d5", ""}},
        {"NestedVariation",
         "1. e4 (1. d4 (1. c4 c5) d5) e5 2. Nf3",
         "e4 e5 Nf3",
         {"", "1. d4 1. c4 c5 d5", "", ""}},
        {"BracesInAVariation",
         "1. e4 (1. d4 {a smile :)} d5) e5",
         "e4 e5",
         {"", "1. d4 a smile :) d5", ""}},
        {"TwoJoinedWithABlank", "1. e4 {One}{Two} e5", "e4 e5", {"", "One Two", ""}},
        {"RestOfLine", "1. e4 ; best by test 2. d4\n e5", "e4 e5", {"", " best by test 2. d4", ""}},
        {"LineEndsAsBlanks", "1. e4 {one\r\ntwo} e5", "e4 e5", {"", "one  two", ""}},
        {"TrailingComment", "1. e4 e5 {White resigned}", "e4 e5", {"", "", "White resigned"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ImportOutcome outcome = Import(c.text);
        EXPECT_EQ(GameLine(outcome.game->session), c.gameLine);
        EXPECT_EQ(Comments(outcome.game->session), c.comments);
        EXPECT_FALSE(outcome.stopped);
    }
}

TEST(ImportMoveText, LongCommentsAreKeptWholeAndACutBeyondTheLimitIsNamed) {
    const ImportOutcome whole = Import("1. e4 {" + std::string(300, 'c') + "} e5");
    // Index 0 is the root with the comment before the first move, so index 1 is White's first
    // move.
    EXPECT_EQ(Comments(whole.game->session)[1], std::string(300, 'c'));
    EXPECT_TRUE(whole.messages.empty());

    // 4097 is one character over the limit, the smallest length that is cut. Each cut gets its own
    // message, naming the place by move, and the moves after it are still read.
    const ImportOutcome cut =
        Import("{" + std::string(5000, 'p') + "} 1. e4 e5 {" + std::string(4097, 'c') + "} 2. Nf3");
    EXPECT_EQ(Comments(cut.game->session)[0], std::string(4096, 'p'));
    EXPECT_EQ(Comments(cut.game->session)[2], std::string(4096, 'c'));
    EXPECT_EQ(cut.messages,
              (std::vector<std::string>{"The comment before the first move cut to 4096 characters",
                                        "The comment of move 1... e5 cut to 4096 characters"}));
    EXPECT_FALSE(cut.stopped);
    EXPECT_EQ(GameLine(cut.game->session), "e4 e5 Nf3");
}

// A game text longer than the clipboard buffer of old is read to its end.
TEST(ImportMoveText, ATextOfAnyLengthIsReadWhole) {
    std::string text = "1. Nf3 Nf6 ";
    for (int pair = 2; pair <= 200; ++pair) {
        // The knights go out on odd pairs and home on even ones, starting from the first pair
        // written above. Every move is thus legal, and 200 pairs give 400 plies.
        const bool out = pair % 2 == 0;
        text += std::to_string(pair) + ". " + (out ? "Ng1" : "Nf3") + " {" + std::string(100, 'x') +
                "} " + (out ? "Ng8" : "Nf6") + " ";
    }
    ASSERT_GT(text.size(), 12000u);
    const ImportOutcome outcome = Import(text);
    // Reading front() in the failure text relies on a stop always bringing a message, which
    // AnyTextIsSafe checks.
    EXPECT_FALSE(outcome.stopped) << outcome.messages.front();
    EXPECT_EQ(outcome.plies, 400);
}

TEST(ImportMoveText, SetUpStartsFromTheFenWithItsMoveNumbers) {
    // The last FEN field is the number of the first move, so the text has to begin at 30 and not
    // at 1.
    const ImportOutcome white =
        Import("[SetUp \"1\"]\n[FEN \"4k3/8/8/8/8/8/4P3/4K3 w - - 0 30\"]\n\n30. e4 Kd7 31. e5 *");
    EXPECT_FALSE(white.stopped) << white.messages.front();
    EXPECT_TRUE(white.game->session.tree.SetUpStart);
    EXPECT_EQ(GameLine(white.game->session), "e4 Kd7 e5");

    // The FEN tag comes before SetUp here, so the order of the two must not matter. Black is to
    // move: 41... is the first ply, and White continues with 42.
    const ImportOutcome black =
        Import("[FEN \"4k3/8/8/8/8/8/4P3/4K3 b - - 3 41\"]\n[SetUp \"1\"]\n\n41... Kd7 42. e4 Ke6");
    EXPECT_FALSE(black.stopped) << black.messages.front();
    EXPECT_EQ(GameLine(black.game->session), "Kd7 e4 Ke6");
    EXPECT_FALSE(black.game->session.setUp.whiteMove);

    // A move number of 0 in the FEN says nothing: the moves count from 1.
    const ImportOutcome zero =
        Import("[SetUp \"1\"]\n[FEN \"4k3/8/8/8/8/8/4P3/4K3 w - - 0 0\"]\n\n1. e4 Kd7 *");
    EXPECT_FALSE(zero.stopped) << zero.messages.front();
    EXPECT_EQ(GameLine(zero.game->session), "e4 Kd7");

    // After 30... Kd7 the number 31 is due. Starting again from 1 is out of sync, even though the
    // move itself is legal.
    const ImportOutcome wrongNumber =
        Import("[SetUp \"1\"]\n[FEN \"4k3/8/8/8/8/8/4P3/4K3 w - - 0 30\"]\n\n30. e4 Kd7 1. e5");
    EXPECT_EQ(wrongNumber.messages, std::vector<std::string>{"Move numbers out of sync"});

    // The board field has three ranks where eight are needed. The import stops before any move,
    // and the game is not marked as having a set-up start.
    const ImportOutcome badFen = Import("[SetUp \"1\"]\n[FEN \"4k3/8/8 w - - 0 1\"]\n\n1. e4");
    EXPECT_TRUE(badFen.stopped);
    EXPECT_EQ(badFen.messages, std::vector<std::string>{"Missing/excess pieces"});
    EXPECT_FALSE(badFen.game->session.tree.SetUpStart);
}

TEST(ImportMoveText, AnyTextIsSafe) {
    // Texts broken off in the middle of a tag, a move, a comment, a variation or a glyph. The one
    // with a zero byte needs its length of 8 given, because a plain C string would end at that
    // byte.
    const std::string texts[] = {
        "",
        "[",
        "[Event",
        "[Event \"",
        "[Event \"x\"",
        "1.",
        "1. ",
        "1. e",
        "1. e4 {",
        "1. e4 (",
        "1. e4 $",
        "1. e4 e5 2",
        "1. a8=",
        "1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. O-O-O-O",
        std::string("1. e4\0e5", 8),
        "\xff\xfe 1. \x80\x81 e4",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const ImportOutcome outcome = Import(text);
        // A game is handed back even if nothing could be read, so callers may use it without
        // asking whether the import stopped.
        ASSERT_NE(outcome.game, nullptr);
        // The tree holds the root and one node for each ply read; a move given up halfway must not
        // leave a node behind.
        EXPECT_EQ(outcome.game->session.tree.NodeCount, outcome.plies + 1);
        if (outcome.stopped) {
            EXPECT_FALSE(outcome.messages.empty());
        }
    }
}

}  // namespace
}  // namespace qor
