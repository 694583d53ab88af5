// Variations in parentheses read as variations of the tree and written back as PGN, the
// times of "%ccsnt" and "%clk" in comments, and the way through game files and qor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_tree.h"
#include "interchange/comment_commands.h"
#include "interchange/game_text.h"
#include "interchange/pgn_import.h"
#include "interchange/variation_order.h"
#include "storage/text_file.h"
#include "storage_test_support.h"
#include "support/qor_run.h"

namespace qor {
namespace {

using storage_test::ReadBytes;
using storage_test::ScratchFolder;
using storage_test::WriteBytes;
using test_support::Qor;
using test_support::QorRun;

// ShortMove can hold blanks as padding, as in " d6", which a later test compares raw. Dropping
// them here lets the expected trees be written as plain moves.
std::string Move(const MoveNode& node) {
    std::string move;
    for (char c : node.ShortMove.View()) {
        if (c != ' ') move += c;
    }
    return move;
}

// The tree in ring order, the main move first, each alternative in brackets after the move
// it replaces; comments in braces, variation moves marked with a "'" so that a game line that
// runs into a variation shows. Written here, apart from the PGN writer it checks.
void DumpLine(const MoveNode* node, bool alternatives, std::string& out) {
    // Follows the first children down, so the main line comes out flat and only the alternatives
    // recurse. A null start gives no text, which covers a tree without moves.
    while (node != nullptr) {
        // No blank at the very start or right after an opening bracket; everywhere else moves and
        // brackets are set apart by one.
        if (!out.empty() && out.back() != '[') out += ' ';
        out += Move(*node);
        if (!node->IsGameMove) out += '\'';
        if (!node->Comment.empty()) out += "{" + node->Comment.Str() + "}";
        if (alternatives) {
            // The siblings hang on the parent, so node must have one whenever alternatives is
            // true. Callers therefore start at the root's first child, not at the root itself.
            ForEachChild(*node->Parent, [&](const MoveNode& child) {
                if (&child == node) return;
                out += " [";
                // An alternative's first move must not list its siblings: they include the move it
                // replaces, and the two would call each other without end.
                DumpLine(&child, false, out);
                out += "]";
            });
        }
        // Below the first move of a line the siblings are that line's own alternatives, so they
        // are shown from here on even when the caller suppressed them for the first move.
        alternatives = true;
        node = node->FirstChild;
    }
}

std::string Dump(const Session& session) {
    std::string out;
    DumpLine(session.app.rootNode->FirstChild, true, out);
    return out;
}

// Reads with the variations option on and the other options at their defaults. The outcome owns
// the game, so callers must keep it for as long as they use its session or nodes.
ImportOutcome WithVariations(std::string_view text) {
    ImportOptions options;
    options.variations = true;
    return ImportMoveText(text, options);
}

// Covers a comment on a game move and inside variations, two alternatives to one move, brackets
// within brackets, a "$" glyph and a "1..." number after a bracket. Several tests share it, and
// their node counts, line breaks and expected trees depend on its exact text.
const std::string kNested =
    "[Event \"Nested\"]\r\n[Result \"*\"]\r\n\r\n"
    "1. e4 {King's pawn} (1. d4 {Queen's pawn} d5 (1... Nf6 2. c4 {Indian}) 2. c4)\r\n"
    "(1. c4 $1) 1... e5 2. Nf3 (2. f4 exf4 (2... d5 {counter}) 3. Nf3) Nc6 *\r\n";

TEST(PgnVariationImport, RebuildsNestedVariationsWithTheirComments) {
    const ImportOutcome outcome = WithVariations(kNested);
    EXPECT_FALSE(outcome.stopped);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(outcome.messages.empty()) << outcome.messages.front();
    // Plies count the game line alone: e4, e5, Nf3 and Nc6. The ten variation moves are not among
    // them.
    EXPECT_EQ(outcome.plies, 4);
    const Session& session = outcome.game->session;
    EXPECT_EQ(Dump(session),
              "e4{King's pawn} [d4'{Queen's pawn} d5' [Nf6' c4'{Indian}] c4'] [c4'] e5 Nf3 "
              "[f4' exf4' [d5'{counter}] Nf3'] Nc6");
    // Four game moves, ten variation moves and the root. The count would show a duplicate node
    // that happened to be missing from the dump.
    EXPECT_EQ(session.tree.NodeCount, 15);
    // After the variations the session must stand at the end of the game line, not inside the
    // bracket read last.
    EXPECT_EQ(session.app.currentNode->ShortMove, "Nc6");
}

// The same text with default options. The brackets and the "$" are dropped and the text goes into
// the comment of the move before it. Pieces may meet without a blank, so "King's pawn" and "1. d4"
// become "King's pawn1. d4".
TEST(PgnVariationImport, WithoutTheOptionVariationsStayComments) {
    ImportOptions options;
    const ImportOutcome outcome = ImportMoveText(kNested, options);
    EXPECT_EQ(Dump(outcome.game->session),
              "e4{King's pawn1. d4 Queen's pawn d5 1... Nf6 2. c4 Indian 2. c41. c4 1} e5 Nf3"
              "{2. f4 exf4 2... d5 counter 3. Nf3} Nc6");
}

// A variation that cannot be played from its position. The name becomes part of the test's name,
// so it must be unique in the suite and made of letters and digits; messages is the full list
// expected, in order.
struct MisfitCase {
    const char* name;
    std::string text;
    std::string tree;
    std::vector<std::string> messages;
};

class PgnVariationMisfits : public ::testing::TestWithParam<MisfitCase> {};

TEST_P(PgnVariationMisfits, StayCommentTextAndTheGameGoesOn) {
    const MisfitCase& c = GetParam();
    const ImportOutcome outcome = WithVariations(c.text);
    // A bad variation must not end the import. The game moves after the bracket appear in the
    // expected tree, which shows that the position was restored before reading on.
    EXPECT_FALSE(outcome.stopped);
    EXPECT_EQ(outcome.messages, c.messages);
    EXPECT_EQ(Dump(outcome.game->session), c.tree);
}

// In FaultLateInTheLine the moves c5, Nf3 and d6 are legal, yet they must leave no nodes behind
// when Nxe5 fails, as Black has no pawn on e5 in that line. In MoveNumberOutOfSync the bracket
// replaces move 2, so "3." does not fit. In AmbiguousMove the knights go from c3 to e4 and from f3
// by d4 to b5; both then reach d6. The message shows a pawn move padded, hence "( e5)" beside
// "(Nxe5)".
INSTANTIATE_TEST_SUITE_P(
    Cases, PgnVariationMisfits,
    ::testing::Values(MisfitCase{"IllegalMove",
                                 "1. e4 {a} (1. e5 d5) {b} e5 2. Nf3 *",
                                 "e4{a 1. e5 d5 b} e5 Nf3",
                                 {"This move ( e5) not recognised - variation kept as comment"}},
                      MisfitCase{"FaultLateInTheLineTakesTheWholeLine",
                                 "1. e4 e5 (1... c5 2. Nf3 d6 3. Nxe5) 2. Nf3 *",
                                 "e4 e5{1... c5 2. Nf3 d6 3. Nxe5} Nf3",
                                 {"This move (Nxe5) not recognised - variation kept as comment"}},
                      MisfitCase{"MoveNumberOutOfSync",
                                 "1. e4 e5 2. Nf3 (3. Nc3) Nc6 *",
                                 "e4 e5 Nf3{3. Nc3} Nc6",
                                 {"Move numbers out of sync - variation kept as comment"}},
                      MisfitCase{"NestedMisfitKeepsItsOuterLine",
                                 "1. e4 (1. d4 d5 (1... Qxh7) 2. c4) e5 *",
                                 "e4 [d4' d5'{1... Qxh7} c4'] e5",
                                 {"This move (Qxh7) not recognised - variation kept as comment"}},
                      MisfitCase{"OuterMisfitTakesItsNestedLines",
                                 "1. e4 (1. d4 d5 (1... Nf6) 2. Ke3) e5 *",
                                 "e4{1. d4 d5 1... Nf6 2. Ke3} e5",
                                 {"This move (Ke3) not recognised - variation kept as comment"}},
                      // Brackets inside its comments are left out as in every comment,
                      // so that the comment written as PGN reads back the same.
                      MisfitCase{"BracketsInItsComments",
                                 "1. e4 (1. e5 {see [this] (or that)}) e5 *",
                                 "e4{1. e5 see this or that} e5",
                                 {"This move ( e5) not recognised - variation kept as comment"}},
                      MisfitCase{
                          "AmbiguousMove",
                          "1. Nf3 Nf6 2. Nc3 Nc6 3. d3 (3. Ne4 d6 4. Nd4 e6 5. Nb5 e5 6. Nd6) d6 *",
                          "Nf3 Nf6 Nc3 Nc6 d3{3. Ne4 d6 4. Nd4 e6 5. Nb5 e5 6. Nd6} d6",
                          {"Nd6 is ambiguous - variation kept as comment"}}),
    [](const ::testing::TestParamInfo<MisfitCase>& param) { return param.param.name; });

// A legal variation in an unusual form, which must give the tree without any message. The name
// follows the same rules as above.
struct SpellingCase {
    const char* name;
    std::string text;
    std::string tree;
};

class PgnVariationSpellings : public ::testing::TestWithParam<SpellingCase> {};

TEST_P(PgnVariationSpellings, GiveTheVariations) {
    const SpellingCase& c = GetParam();
    const ImportOutcome outcome = WithVariations(c.text);
    EXPECT_TRUE(outcome.messages.empty()) << outcome.messages.front();
    EXPECT_EQ(Dump(outcome.game->session), c.tree);
}

// In the first case the comment before the move and the one after it are joined on d4. Castling
// written with zeros is stored with letters. In AlternativesOfAlternatives "(1. c4)" replaces d4,
// which itself replaces e4, so all three are children of the root. Most of these texts have no
// result at the end, which is no obstacle.
INSTANTIATE_TEST_SUITE_P(
    Cases, PgnVariationSpellings,
    ::testing::Values(
        SpellingCase{"CommentBeforeTheFirstMove", "1. e4 ({Better:} 1. d4 {solid}) e5",
                     "e4 [d4'{Better: solid}] e5"},
        SpellingCase{"NoNumbers", "1. e4 e5 (c5 Nf3 d6) 2. Nf3", "e4 e5 [c5' Nf3' d6'] Nf3"},
        SpellingCase{"CastlingWithZerosUnnumbered",
                     "1. e4 e5 2. Nf3 Nc6 3. Bc4 Bc5 4. d3 (0-0 Nf6) Nf6",
                     "e4 e5 Nf3 Nc6 Bc4 Bc5 d3 [O-O' Nf6'] Nf6"},
        SpellingCase{"SeveralAlternativesInTextOrder", "1. e4 (1. d4) (1. c4) (1. Nf3) e5",
                     "e4 [d4'] [c4'] [Nf3'] e5"},
        SpellingCase{"DeepNesting",
                     "1. e4 e5 (1... c5 2. Nf3 (2. c3 d5 (2... Nf6 3. e5 (3. d3 d5)))) 2. Nf3",
                     "e4 e5 [c5' Nf3' [c3' d5' [Nf6' e5' [d3' d5']]]] Nf3"},
        // Each alternative to a first move stands beside it, however the brackets nest.
        SpellingCase{"AlternativesOfAlternatives", "1. e4 (1. d4 (1. c4)) e5", "e4 [d4'] [c4'] e5"},
        SpellingCase{"AfterTheLastMove", "1. e4 e5 (1... c5 2. Nf3) 1-0", "e4 e5 [c5' Nf3']"}),
    [](const ::testing::TestParamInfo<SpellingCase>& param) { return param.param.name; });

TEST(PgnVariationImport, VariationsNestedTooDeeplyStayComments) {
    // Each bracket repeats the move it replaces, so every level follows the same node.
    std::string text = "1. e4 ";
    // 70 levels are more than the reader follows, so the test reaches both sides of its limit.
    for (int i = 0; i < 70; ++i)
        text += "(1. d4 ";
    text += std::string(70, ')') + " e5 *";
    const ImportOutcome outcome = WithVariations(text);
    // One message for the bracket where the limit is reached; the levels inside it are text
    // already and raise none of their own.
    EXPECT_EQ(outcome.messages,
              std::vector<std::string>{"Variations nested too deeply - variation kept as comment"});
    // Six copies of "1. d4 " are left as text, so 70 - 6 = 64 levels were read as variations.
    // Change this count together with the limit.
    EXPECT_EQ(Dump(outcome.game->session), "e4 [d4'{1. d4 1. d4 1. d4 1. d4 1. d4 1. d4 }] e5");
    // The root, e4, d4 and e5: the 64 levels that were read share a single d4 node.
    EXPECT_EQ(outcome.game->session.tree.NodeCount, 4);
}

TEST(PgnVariationImport, AVariationRepeatingTheGameMoveSharesItsNodes) {
    // The variation follows e5 and adds Nf3 below it; the game then plays the same Nf3,
    // which becomes the game move, and goes on from there.
    const ImportOutcome outcome = WithVariations("1. e4 e5 (1... e5 2. Nf3 Nc6) 2. Nf3 d6 *");
    const Session& session = outcome.game->session;
    // Nc6 was added first, but the game move d6 must become the first child of Nf3, with Nc6 as
    // its alternative. Nf3 has no "'", so it was turned into a game move although the variation
    // created it.
    EXPECT_EQ(Dump(session), "e4 e5 Nf3 d6 [Nc6']");
    // The root, e4, e5, Nf3, Nc6 and d6. A second e5 or Nf3 would raise the count.
    EXPECT_EQ(session.tree.NodeCount, 6);
    EXPECT_EQ(session.app.currentNode->ShortMove, " d6");
}

// The FEN gives Black the move at number 30. Both "30..." in the bracket and "31." after it must
// agree with that count, or the variation would be kept as a comment with a message.
TEST(PgnVariationImport, SetUpGameVariationsNumberFromTheFen) {
    const ImportOutcome outcome = WithVariations(
        "[SetUp \"1\"]\n[FEN \"4k3/8/8/8/8/8/4P3/4K3 b - - 0 30\"]\n\n"
        "30... Kd7 (30... Kf7 31. e4) 31. e4 *");
    EXPECT_TRUE(outcome.messages.empty()) << outcome.messages.front();
    EXPECT_EQ(Dump(outcome.game->session), "Kd7 [Kf7' e4'] e4");
}

// The three lists run side by side with one entry for each ply, so they must be equally long. An
// empty sent text means no date was read, and -1 means no days were found.
struct CommandCase {
    const char* name;
    std::string text;
    std::vector<std::string> sent;      // of each game move
    std::vector<int> days;              // of each game move
    std::vector<std::string> comments;  // of each game move
};

class PgnCommentCommands : public ::testing::TestWithParam<CommandCase> {};

TEST_P(PgnCommentCommands, GiveSentDatesAndDays) {
    const CommandCase& c = GetParam();
    const ImportOutcome outcome = ImportMoveText(c.text, ImportOptions{});
    std::vector<std::string> sent;
    std::vector<int> days;
    std::vector<std::string> comments;
    // Walks the first children, which are the game moves, so the lists end with the last ply.
    for (const MoveNode* node = outcome.game->session.app.rootNode->FirstChild; node != nullptr;
         node = node->FirstChild) {
        sent.push_back(node->Sent.Str());
        days.push_back(node->DaysTaken);
        comments.push_back(node->Comment.Str());
    }
    EXPECT_EQ(sent, c.sent);
    EXPECT_EQ(days, c.days);
    EXPECT_EQ(comments, c.comments);
}

// Days from dates are counted from the move before: 17 March to 2 April is 16. Days from clocks
// use the same player's earlier clock plus the increment: White has 240 + 24 - 180 = 84 hours,
// three and a half days, giving 3. Black's 240 + 24 - 200 = 64 hours give 2, so part days are
// dropped. A command with a bad operand, such as month 13, stays in the comment unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, PgnCommentCommands,
    ::testing::Values(
        CommandCase{"SentDatesAndTheDaysBetween",
                    "1. e4 {[%ccsnt 2026.03.14]} e5 {[%ccsnt 2026.03.17,17:05]} "
                    "2. Nf3 {[%ccsnt 2026.04.02,09:10:11] good}",
                    {"2026.03.14", "2026.03.17", "2026.04.02"},
                    {-1, 3, 16},
                    {"", "", "good"}},
        CommandCase{"ClocksWithTheIncrementOfTheTimeControl",
                    "[TimeControl \"864000+86400\"]\n"
                    "1. e4 {[%clk 240:00:00]} e5 {[%clk 200:00:00]} 2. Nf3 {[%clk 180:00:00]}",
                    {"", "", ""},
                    {1, 2, 3},
                    {"", "", ""}},
        CommandCase{"DayTotalsBeforeTheResultAreNoComment",
                    "1. e4 {[%ccsnt 2026.01.01]} e5 {[%ccsnt 2026.01.03] well }\n"
                    "{Total days : White = 0, Black = 2} 1-0",
                    {"2026.01.01", "2026.01.03"},
                    {-1, 2},
                    {"", "well "}},
        CommandCase{"OtherCommandsAndBadOperandsStayText",
                    "1. e4 {[%eval 0.3]} e5 {[%ccsnt 2026.13.01]} 2. Nf3 {[%clk soon]}",
                    {"", "", ""},
                    {-1, -1, -1},
                    {"[%eval 0.3]", "[%ccsnt 2026.13.01]", "[%clk soon]"}}),
    [](const ::testing::TestParamInfo<CommandCase>& param) { return param.param.name; });

// A date without a year takes it from the earlier date: "5 Jan" after 2025.12.20 falls in 2026,
// while "6 Mar" after 1999.03.07 stays one day back in 1999. With no earlier date there is no year
// and so no result. Days that do not exist, such as 29 February 2026, give none either.
TEST(PgnDates, ReadTheFormsOfSentDates) {
    struct Row {
        const char* sent;
        const char* earlier;
        const char* date;  // "" for none
    };
    const Row rows[] = {
        {"2026.03.14", "", "2026.03.14"},
        {"2026-03-14", "", "2026.03.14"},
        {"14 Mar 26", "", "2026.03.14"},
        {"7 Jne 99", "", "1999.06.07"},
        {"3 Jly 2024", "", "2024.07.03"},
        {"14 Mar", "2026.01.02", "2026.03.14"},
        {"5 Jan", "2025.12.20", "2026.01.05"},
        {"14 Mar", "", ""},
        {"31 Feb 26", "", ""},
        {"yesterday", "2026.01.01", ""},
        {"2026.02.29", "", ""},
        {"29 Feb", "2024.01.01", "2024.02.29"},
        {"1 Jan", "9999.12.31", "9999.01.01"},  // never a year 10000
        {"6 Mar", "1999.03.07", "1999.03.06"},
    };
    for (const Row& row : rows) {
        // No date is compared as the empty string, so a row states it with "".
        EXPECT_EQ(PgnDateOfSent(row.sent, row.earlier).value_or(""), row.date) << row.sent;
    }
}

// Renders a session as PGN with the given switches, from the game text taken from it. The result
// is an independent string, so the session may be a temporary.
std::string Pgn(const Session& session, bool variations, bool comments, bool ccsnt) {
    GameText game = GameTextOf(session);
    TextOptions options;
    options.pgn = true;
    options.variations = variations;
    options.comments = comments;
    options.ccsnt = ccsnt;
    return RenderGameText(game, TextStyle::Newlines, options);
}

// The movetext of a rendering: the lines after the tags and the empty line.
std::string Movetext(const std::string& pgn) {
    // Relies on the first empty line being the one after the tags, so the rendering must contain
    // one. The 4 skips the two line ends.
    return pgn.substr(pgn.find("\r\n\r\n") + 4);
}

TEST(PgnVariationText, WritesTheTreeAsStandardPgn) {
    const ImportOutcome outcome = WithVariations(kNested);
    // A black move gets its number again after a comment or a closing bracket, as in "1...e5", but
    // not directly after White's move, as in "2.f4 exf4". The line breaks are part of the expected
    // text, so a change of the line width shows here.
    EXPECT_EQ(Movetext(Pgn(outcome.game->session, true, true, false)),
              "1.e4 {King's pawn} (1.d4 {Queen's pawn} 1...d5 (1...Nf6 2.c4 {Indian})\r\n"
              "2.c4) (1.c4 $1) 1...e5 2.Nf3 (2.f4 exf4 (2...d5 {counter}) 3.Nf3)\r\n"
              "2...Nc6 *\r\n\r\n\r\n");
    // The game line alone, as ever, without the option.
    EXPECT_EQ(Movetext(Pgn(outcome.game->session, false, false, false)),
              "1.e4 e5 2.Nf3 Nc6 *\r\n\r\n\r\n");
}

TEST(PgnVariationText, ReadsBackToTheSameTree) {
    const ImportOutcome first = WithVariations(kNested);
    const std::string written = Pgn(first.game->session, true, true, false);
    const ImportOutcome second = WithVariations(written);
    EXPECT_TRUE(second.messages.empty()) << second.messages.front();
    // The dump holds moves, order and comments but not the "$1" glyph, which the test of the
    // written text covers.
    EXPECT_EQ(Dump(second.game->session), Dump(first.game->session));
}

TEST(PgnVariationText, SentDatesAsCcsntCommandsKeepTheirDates) {
    // The Date tag is what gives the first yearless Sent its year; without an earlier date "31
    // Dec" could not be resolved.
    ImportOutcome outcome = ImportMoveText("[Date \"2025.12.30\"]\n1. e4 e5 2. Nf3 *", {});
    Session& session = outcome.game->session;
    MoveNode* e4 = session.app.rootNode->FirstChild;
    e4->Sent = "31 Dec";  // as the stamp writes it, without the year
    // Dated from the move before it, 2025.12.31, so the year turns over to 2026.
    e4->FirstChild->Sent = "2 Jan";
    // Text that is no date must produce no command, rather than one the import would leave in the
    // comment.
    e4->FirstChild->FirstChild->Sent = "not yet";
    e4->Comment = "open";
    const std::string written = Pgn(session, false, true, true);
    // The command follows the existing text inside the same braces. A move without a comment gets
    // braces of its own, with two blanks before them in this rendering.
    EXPECT_EQ(Movetext(written),
              "1.e4 {open [%ccsnt 2025.12.31]} e5  {[%ccsnt 2026.01.02]} 2.Nf3 *\r\n\r\n\r\n");
    // Off by default: the text stays as it was.
    EXPECT_EQ(Movetext(Pgn(session, false, false, false)), "1.e4 e5 2.Nf3 *\r\n\r\n\r\n");

    const ImportOutcome back = ImportMoveText(written, {});
    const MoveNode* e4Back = back.game->session.app.rootNode->FirstChild;
    EXPECT_EQ(e4Back->Sent, "2025.12.31");
    EXPECT_EQ(e4Back->FirstChild->Sent, "2026.01.02");
    // From 31 December to 2 January, counted across the year's end.
    EXPECT_EQ(e4Back->FirstChild->DaysTaken, 2);
    EXPECT_EQ(e4Back->Comment, "open");
    // Written again, the comments stay the same; the days read from the dates are added.
    const std::string again = Pgn(back.game->session, false, true, true);
    // e4 has no move before it to count from, so White's total is 0 and Black's is the 2 days of
    // e5. The first rendering had no totals because the days had not been worked out there.
    EXPECT_EQ(Movetext(again),
              "1.e4 {open [%ccsnt 2025.12.31]} e5  {[%ccsnt 2026.01.02]} 2.Nf3\r\n"
              "{Total days : White = 0, Black = 2}\r\n*\r\n\r\n\r\n");
    // The day totals are not read back as the last move's comment: the text stays the same.
    EXPECT_EQ(Pgn(ImportMoveText(again, {}).game->session, false, true, true), again);
}

// Runs the commands in turn on one folder: the import makes the game files that each later step
// reads, so its status is checked first.
TEST(PgnVariationCommands, ImportAndExportKeepTheVariationsThroughGameFiles) {
    ScratchFolder folder;
    // Two games in one file, so the second also shows that variations in the first do not upset
    // where a game ends.
    WriteBytes(folder / "games.pgn", kNested + "\r\n" +
                                         "[Event \"Second\"]\r\n\r\n"
                                         "1. d4 (1. e4 e5 (1... c5)) d5 {[%ccsnt 2026.01.02]} "
                                         "(1... Nf6) 2. c4 1-0\r\n");
    const QorRun imported = Qor({"import", (folder / "games.pgn").string(),
                                 (folder / "games").string(), "--variations", "--jobs", "1"});
    EXPECT_EQ(imported.status, 0) << imported.err;
    const QorRun exported = Qor({"export", (folder / "games").string(),
                                 (folder / "out.pgn").string(), "--variations", "--no-comments"});
    EXPECT_EQ(exported.status, 0) << exported.err;
    const std::string text = ReadBytes(folder / "out.pgn");
    // Without comments d5 follows d4 directly and needs no "1...", and the lines break elsewhere
    // than in the rendering with comments. The glyph "$1" stays, as it is no comment.
    EXPECT_NE(text.find("1.e4 (1.d4 d5 (1...Nf6 2.c4) 2.c4) (1.c4 $1) 1...e5 2.Nf3 (2.f4\r\n"
                        "exf4 (2...d5) 3.Nf3) 2...Nc6 *\r\n"),
              std::string::npos)
        << text;
    // The sent date of d5 is not written either, since --ccsnt was not given.
    EXPECT_NE(text.find("1.d4 (1.e4 e5 (1...c5)) 1...d5 (1...Nf6) 2.c4\r\n1-0\r\n"),
              std::string::npos)
        << text;
    // Without the options the game line alone, as ever; with --ccsnt the Sent date too.
    EXPECT_EQ(Qor({"export", (folder / "games").string(), (folder / "plain.pgn").string()}).status,
              0);
    EXPECT_NE(ReadBytes(folder / "plain.pgn").find("1.d4 d5 2.c4\r\n1-0\r\n"), std::string::npos);
    EXPECT_EQ(
        Qor({"export", (folder / "games").string(), (folder / "sent.pgn").string(), "--ccsnt"})
            .status,
        0);
    EXPECT_NE(ReadBytes(folder / "sent.pgn").find("1.d4 d5  {[%ccsnt 2026.01.02]} 2.c4\r\n"),
              std::string::npos);

    // The second game is read from its own file and printed to standard output, which is where the
    // text is looked for.
    const QorRun printed = Qor({"text", (folder / "games" / "0002.qor").string(), "pgn",
                                "--pgn-variations", "--ccsnt", "--eco", folder.path().string()});
    EXPECT_EQ(printed.status, 0) << printed.err;
    // The date belongs to d5, so it must come before the bracket that replaces d5; after it, a
    // reader would take it for a later comment. Here one blank precedes the braces, unlike in the
    // export without variations.
    EXPECT_NE(printed.out.find("1.d4 (1.e4 e5 (1...c5)) 1...d5 {[%ccsnt 2026.01.02]} (1...Nf6)\r\n"
                               "2.c4\r\n1-0\r\n"),
              std::string::npos)
        << printed.out;
}

}  // namespace
}  // namespace qor
