// Move glyphs, position signs, arrows and coloured squares: read from PGN (tokens, suffixes
// and comment commands), kept in the game file as commands at the start of the comment,
// and written again by PGN and the other layouts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/comment_marks.h"
#include "game/game_tree.h"
#include "interchange/game_text.h"
#include "interchange/pgn_import.h"
#include "storage/game_file.h"
#include "storage_test_support.h"
#include "support/scratch_session.h"

namespace qor {
namespace {

using namespace storage_test;

// Each move of the game line as "short form[nags]{comment}", its inner blanks dropped.
std::string Marked(const MoveNode& node) {
    std::string text;
    for (char c : node.ShortMove.View()) {
        if (c != ' ') text += c;
    }
    text += '[';
    for (std::size_t i = 0; i < node.Marks.NagCount(); ++i)
        text += (i > 0 ? " " : "") + std::to_string(node.Marks.nags[i]);
    text += ']';
    if (!node.Comment.empty()) text += "{" + node.Comment.Str() + "}";
    return text;
}

std::string GameLineMarks(const Session& session) {
    std::string line;
    for (const MoveNode* node = NextGameChild(*session.app.rootNode); node != nullptr;
         node = NextGameChild(*node))
        line += (line.empty() ? "" : " ") + Marked(*node);
    return line;
}

ImportOutcome Import(std::string_view text, bool variations = false) {
    ImportOptions options;
    options.variations = variations;
    return ImportMoveText(text, options);
}

struct TokenCase {
    const char* name;
    std::string text;
    std::string marked;   // GameLineMarks of the import
    std::string message;  // the one message, or empty
};

class GlyphTokens : public ::testing::TestWithParam<TokenCase> {};

TEST_P(GlyphTokens, AreKeptWithTheirMove) {
    const TokenCase& c = GetParam();
    const ImportOutcome outcome = Import(c.text);
    EXPECT_FALSE(outcome.stopped);
    EXPECT_EQ(GameLineMarks(outcome.game->session), c.marked);
    if (c.message.empty()) {
        EXPECT_TRUE(outcome.messages.empty()) << outcome.messages.front();
    } else {
        EXPECT_EQ(outcome.messages, std::vector<std::string>{c.message});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GlyphTokens,
    ::testing::Values(
        TokenCase{"EachSuffixGlyph", "1. e4! e5? 2. Nf3!! Nc6?? 3. Bb5!? a6?! *",
                  "e4[1] e5[2] Nf3[3] Nc6[4] Bb5[5] a6[6]", ""},
        TokenCase{"GlyphsApartFromTheMove", "1. e4 ! e5 !? *", "e4[1] e5[5]", ""},
        TokenCase{"SeveralNagsOnOneMove", "1. e4 $1 $14 $18 e5 $255 *", "e4[1 14 18] e5[255]", ""},
        TokenCase{"SuffixThenNags", "1. e4!? $14 e5 *", "e4[5 14] e5[]", ""},
        TokenCase{"TheSameGlyphTwiceOnce", "1. e4! $1 e5 *", "e4[1] e5[]", ""},
        TokenCase{"AfterCheckAndMate", "1. e4 e5 2. Bc4 Nc6 3. Qh5 Nf6?? 4. Qxf7#! 1-0",
                  "e4[] e5[] Bc4[] Nc6[] Qh5[] Nf6[4] Qxf7+[1]", ""},
        TokenCase{"NagBeforeAComment", "1. e4 $1 {best by test} e5 *", "e4[1]{best by test} e5[]",
                  ""},
        TokenCase{"NagAfterAComment", "1. e4 {best by test} $1 e5 *", "e4[1]{best by test} e5[]",
                  ""},
        TokenCase{"NagCommandInAComment", "1. e4 {[%nag 3 14] sharp} e5 *", "e4[3 14]{sharp} e5[]",
                  ""},
        TokenCase{"NagCommandAcrossALineBreak", "1. e4 {[%nag 3\r\n14] sharp} e5 *",
                  "e4[3 14]{sharp} e5[]", ""},
        TokenCase{"NagCommandWithAControlCharacter",
                  std::string("1. e4 {[%nag 3\x1a") + "14] x} e5 *", "e4[3 14]{x} e5[]", ""},
        TokenCase{"NagZeroRefusedMoveKept", "1. e4 $0 e5 *", "e4[] e5[]",
                  "$0 is no annotation glyph (they are $1 to $255): left out"},
        TokenCase{"Nag256RefusedMoveKept", "1. e4 $256 e5 $3 *", "e4[] e5[3]",
                  "$256 is no annotation glyph (they are $1 to $255): left out"},
        TokenCase{"BareDollarIgnored", "1. e4 $ e5 *", "e4[] e5[]", ""},
        TokenCase{"GlyphsInsideACommentAreText", "1. e4 {why not!?} e5 *", "e4[]{why not!?} e5[]",
                  ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GlyphTokens, FollowTheMovesOfVariations) {
    const ImportOutcome outcome =
        Import("1. e4 (1. d4 $5 d5 $2 {odd} (1... Nf6!)) e5 $1 2. Nf3 (2. f4?! exf4) *", true);
    ASSERT_FALSE(outcome.stopped) << outcome.messages.front();
    const Session& s = outcome.game->session;
    EXPECT_EQ(GameLineMarks(s), "e4[] e5[1] Nf3[]");
    const MoveNode& e4 = *NextGameChild(*s.app.rootNode);
    const MoveNode& d4 = *e4.NextSibling;
    ASSERT_EQ(d4.LongMove, " d2-d4");
    EXPECT_EQ(Marked(d4), "d4[5]");
    EXPECT_EQ(Marked(*d4.FirstChild), "d5[2]{odd}");
    EXPECT_EQ(Marked(*d4.FirstChild->NextSibling), "Nf6[1]");
    const MoveNode& nf3 = *NextGameChild(*NextGameChild(e4));
    EXPECT_EQ(Marked(*nf3.NextSibling), "f4[6]");
}

TEST(BoardMarks, AreReadFromCommentsAndLeaveTheirText) {
    const ImportOutcome outcome =
        Import("1. e4 {[%cal Ga2a8,Re1e2] see [%csl Ga8]} e5 {[%cal Gz9a1] not one} *");
    const Session& s = outcome.game->session;
    const MoveNode& e4 = *NextGameChild(*s.app.rootNode);
    EXPECT_EQ(e4.Marks.arrows, "Ga2a8,Re1e2");
    EXPECT_EQ(e4.Marks.squares, "Ga8");
    EXPECT_EQ(e4.Comment, "see");
    // A command that does not read stays comment text as it was written.
    const MoveNode& e5 = *NextGameChild(e4);
    EXPECT_TRUE(e5.Marks.Empty());
    EXPECT_EQ(e5.Comment, "[%cal Gz9a1] not one");
}

TEST(CommentMarks, ComposeAndSplitAGameFileField) {
    MoveMarks marks;
    marks.AddNag(3);
    marks.AddNag(14);
    marks.arrows = "Ga2a8,Re1e2";
    marks.squares = "Ga8";
    const std::string field = CommentField(marks, "a fine move");
    EXPECT_EQ(field, "[%nag 3 14] [%cal Ga2a8,Re1e2] [%csl Ga8] a fine move");
    MoveMarks read;
    EXPECT_EQ(SplitCommentField(field, read), "a fine move");
    EXPECT_EQ(read, marks);
    // A comment of an older file that merely starts with a bracket is left whole.
    MoveMarks none;
    EXPECT_EQ(SplitCommentField("[%foo 1] [see] text", none), "[%foo 1] [see] text");
    EXPECT_EQ(SplitCommentField("[%nag 0] text", none), "[%nag 0] text");
    EXPECT_TRUE(none.Empty());
}

TEST(CommentMarks, GlyphTexts) {
    MoveMarks marks;
    for (int nag : {14, 5, 146, 1})
        marks.AddNag(nag);
    EXPECT_EQ(MoveGlyphText(marks), "!?!");
    EXPECT_EQ(PositionSignText(marks), " +=");
    EXPECT_EQ(NagTokens(marks), " $14 $5 $146 $1");
    EXPECT_FALSE(marks.AddNag(0));
    EXPECT_FALSE(marks.AddNag(256));
    EXPECT_FALSE(marks.AddNag(5));
}

// A game with marks on several moves, as the import of a PGN leaves it.
const std::string kMarkedGame =
    "[Event \"Marks\"]\n\n"
    "1. e4 $1 {[%cal Ga2a8,Re1e2] [%csl Ga8] the best} e5 $2 $14 2. Nf3!? "
    "{[%csl Rd4]} Nc6 $146 *\n";

TEST(CommentMarks, GoThroughTheGameFileWhole) {
    ScratchFolder folder;
    const ImportOutcome outcome = Import(kMarkedGame);
    Session& s = outcome.game->session;
    const std::string file = (folder / "marks.qor").string();
    ASSERT_TRUE(WriteGame(s, file));
    const std::string bytes = ReadBytes(file);
    // An older reader sees the commands as the start of the comment text.
    EXPECT_NE(bytes.find("\x1c[%nag 1] [%cal Ga2a8,Re1e2] [%csl Ga8] the best\x1c"),
              std::string::npos);
    EXPECT_NE(bytes.find("\x1c[%nag 2 14]\x1c"), std::string::npos);

    test_support::ScratchSession again;
    again.session.app.gameFileName = file;
    ASSERT_TRUE(LoadGame(again.session, false));
    EXPECT_EQ(GameLineMarks(again.session), GameLineMarks(s));
    EXPECT_EQ(GameLineMarks(s), "e4[1]{the best} e5[2 14] Nf3[5] Nc6[146]");
    const MoveNode& e4 = *NextGameChild(*again.session.app.rootNode);
    EXPECT_EQ(e4.Marks.arrows, "Ga2a8,Re1e2");
    EXPECT_EQ(e4.Marks.squares, "Ga8");
    EXPECT_EQ(NextGameChild(*NextGameChild(e4))->Marks.squares, "Rd4");
}

std::string Rendered(const Session& s, TextStyle style, bool pgn, bool comments) {
    TextOptions options;
    options.pgn = pgn;
    options.comments = comments;
    return RenderGameText(GameTextOf(s), style, options);
}

TEST(CommentMarks, AreWrittenByEveryLayout) {
    const ImportOutcome outcome = Import(kMarkedGame);
    const Session& s = outcome.game->session;
    const std::string pgn = Rendered(s, TextStyle::Newlines, true, true);
    EXPECT_NE(pgn.find("1.e4 $1 {the best [%cal Ga2a8,Re1e2] [%csl Ga8]} e5 $2 $14"),
              std::string::npos)
        << pgn;
    EXPECT_NE(pgn.find("2.Nf3 $5 {[%csl Rd4]}\r\n Nc6 $146 *"), std::string::npos) << pgn;
    // Without comments the glyphs stay; the arrows and squares go with the comments.
    const std::string bare = Rendered(s, TextStyle::Newlines, true, false);
    EXPECT_NE(bare.find("1.e4 $1 e5 $2 $14 2.Nf3 $5 Nc6 $146 *"), std::string::npos) << bare;
    const std::string lines = Rendered(s, TextStyle::Newlines, false, false);
    EXPECT_NE(lines.find("1.\te4!\te5?"), std::string::npos) << lines;
    EXPECT_NE(lines.find("2.\tNf3!?\tNc6"), std::string::npos) << lines;
    // A glyph without a sign of its own is PGN's alone.
    EXPECT_EQ(lines.find("146"), std::string::npos) << lines;
}

// A variation that repeats a move already in the tree adds its marks to that move's, each
// mark once.
TEST(BoardMarks, GivenTwiceForOneMoveAreKeptOnce) {
    const ImportOutcome outcome =
        Import("1. d4 {[%csl Ga8] [%cal Gd2d4]} (1. d4 {[%csl Ga8,Rd4]} $1 d5) d5 *", true);
    const MoveNode& d4 = *NextGameChild(*outcome.game->session.app.rootNode);
    EXPECT_EQ(d4.Marks.squares, "Ga8,Rd4");
    EXPECT_EQ(d4.Marks.arrows, "Gd2d4");
    EXPECT_EQ(d4.Marks.NagCount(), 1u);
}

// The start position's arrows and squares are drawn before any move is made, and written
// with its comment before the first move.
TEST(BoardMarks, OfTheStartPositionAreKeptAndWritten) {
    const ImportOutcome outcome =
        Import("[Event \"x\"]\n\n{[%csl Ge4] the plan [%nag 3]} 1. e4 $1 *");
    const Session& s = outcome.game->session;
    EXPECT_EQ(s.app.rootNode->Marks.squares, "Ge4");
    EXPECT_EQ(s.app.rootNode->Marks.NagCount(), 0u) << "no glyph before the first move";
    const std::string pgn = Rendered(s, TextStyle::Newlines, true, true);
    EXPECT_NE(pgn.find("{the plan [%csl Ge4]}\r\n1.e4 $1 *"), std::string::npos) << pgn;
}

// The comment's own blanks at either end survive the commands written beside it.
TEST(BoardMarks, KeepTheCommentsBlanksThroughPgn) {
    const ImportOutcome outcome = Import("1. e4 e5 {[%cal Ga2a8]  .. c5 3 } *", true);
    const Session& s = outcome.game->session;
    const MoveNode& e5 = *NextGameChild(*NextGameChild(*s.app.rootNode));
    const std::string comment = e5.Comment.Str();
    TextOptions options;
    options.pgn = true;
    options.comments = true;
    options.variations = true;
    const ImportOutcome back =
        Import(RenderGameText(GameTextOf(s), TextStyle::Newlines, options), true);
    const MoveNode& again = *NextGameChild(*NextGameChild(*back.game->session.app.rootNode));
    EXPECT_EQ(again.Comment.Str(), comment);
    EXPECT_EQ(again.Marks, e5.Marks);
}

// Control characters inside a command read as the blanks the comment keeps of them, so a
// file written from what was read reads the same again.
TEST(CommentMarks, ControlCharactersInAFieldReadAsBlanks) {
    ScratchFolder folder;
    const std::string file = (folder / "tabs.qor").string();
    auto line = [](std::initializer_list<std::string_view> fields) {
        std::string text;
        for (std::string_view field : fields)
            text += std::string(field) + "\x1c";
        text.back() = '\r';
        return text + "\n";
    };
    WriteBytes(file, line({"", "", "T", "", "", "", "", "U-"}) + "2 LEW*\r\n" +
                         line({"2", "1", "0", "2", "T", "", "", "[%nag\t\x01 5] x", " e2-e4", " e4",
                               "-1"}) +
                         line({"1", "0", "2", "0", "T", "", "", "", "Start node", "Start", "-1"}));
    test_support::ScratchSession game;
    game.session.app.gameFileName = file;
    ASSERT_TRUE(LoadGame(game.session, false)) << game.platform.MessageTexts().front();
    EXPECT_EQ(GameLineMarks(game.session), "e4[5]{x}");
    ASSERT_TRUE(WriteGame(game.session, file));
    test_support::ScratchSession again;
    again.session.app.gameFileName = file;
    ASSERT_TRUE(LoadGame(again.session, false));
    EXPECT_EQ(GameLineMarks(again.session), "e4[5]{x}");
}

}  // namespace
}  // namespace qor
