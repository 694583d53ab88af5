// The PGN tokenizer and the reader that walks its tokens game by game for a visitor: tokens
// of every kind as servers, databases and hand-written collections spell them, the places of
// the games, faults reported without stopping, and a stream read in pieces of any size told
// exactly what the whole text tells.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "interchange/pgn_import.h"
#include "interchange/pgn_listing.h"
#include "interchange/pgn_reader.h"
#include "interchange/pgn_tokenizer.h"
#include "storage/text_file.h"

namespace qor {
namespace {

// Turns tokens and visitor calls into lines of text, so that a test compares a whole sequence with
// one list of strings. The tokenizer tests go through Tokens, which drains a PgnTokenizer over a
// complete text. The reader tests pass a Recorder to PgnReader, which calls it game by game, and
// then compare its log; the stream test demands the same log whatever the piece size. The last
// test runs a LineCounter over game files and checks its count of moves against ImportMoveText.
std::string KindName(PgnTokenKind kind) {
    switch (kind) {
        case PgnTokenKind::Tag:
            return "tag";
        case PgnTokenKind::MoveNumber:
            return "number";
        case PgnTokenKind::Move:
            return "move";
        case PgnTokenKind::Nag:
            return "nag";
        case PgnTokenKind::Comment:
            return "comment";
        case PgnTokenKind::LineComment:
            return "line";
        case PgnTokenKind::VariationStart:
            return "(";
        case PgnTokenKind::VariationEnd:
            return ")";
        case PgnTokenKind::Result:
            return "result";
        case PgnTokenKind::Invalid:
            return "invalid";
        case PgnTokenKind::End:
            return "end";
        case PgnTokenKind::NeedMore:
            return "more";
    }
    // Reached only by a value that is none of the kinds above.
    return "?";
}

// Each token as "kind:text", with the parts a kind has after it.
std::vector<std::string> Tokens(std::string_view text) {
    PgnTokenizer tokenizer(text);
    std::vector<std::string> out;
    // The End token stops the loop and is not listed, so the expected lists leave it out.
    for (PgnToken t = tokenizer.Next(); t.kind != PgnTokenKind::End; t = tokenizer.Next()) {
        std::string s = KindName(t.kind) + ":" + std::string(t.text);
        // The value is shown as it stands in the text, with its backslashes; AppendTagValue is
        // what resolves them.
        if (t.kind == PgnTokenKind::Tag)
            s += "|" + std::string(t.name) + "|" + std::string(t.value);
        // "12...a6" gives "number:12...|12|3", and a bare "3" gives "number:3|3|0": the dots are
        // counted, not required.
        if (t.kind == PgnTokenKind::MoveNumber)
            s += "|" + std::to_string(t.number) + "|" + std::to_string(t.dots);
        // Glyphs arrive with their numeric code, so "!" shows 1 and "+-" shows 18, just as "$14"
        // shows 14.
        if (t.kind == PgnTokenKind::Nag) s += "|" + std::to_string(t.number);
        // For comments the name field carries the text without its braces or semicolon.
        if (t.kind == PgnTokenKind::Comment || t.kind == PgnTokenKind::LineComment)
            s += "|" + std::string(t.name);
        // A problem is not confined to invalid tokens: an unclosed comment keeps its kind and its
        // text and has the problem added.
        if (t.problem != nullptr) s += "!" + std::string(t.problem);
        out.push_back(s);
        if (t.text.empty()) break;  // no progress: a fault of the tokenizer
    }
    return out;
}

TEST(PgnTokenizer, ReadsEveryKindOfToken) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> tokens;
    };
    // The broken inputs fix how far a fault reaches. An unclosed tag value ends with its line, so
    // the tag on the next line is read afresh; "\xbd-\xbd" is one invalid token, but ".." is two.
    // "%" hides a line only at its start: "%ignored" vanishes, while "%not" after a move is
    // invalid. A ten-digit move number keeps its text and reports -1 as its value. The "e.p."
    // after a capture yields no token, with or without a blank before it.
    const std::vector<Case> cases = {
        {"TagsWithEscapesAndBlanks",
         "[Event \"Cup \\\"A\\\" \\\\ B\"]\r\n[ Site  \"x\" ]\n[Date\t\"2024.01.02\"]",
         {"tag:[Event \"Cup \\\"A\\\" \\\\ B\"]|Event|Cup \\\"A\\\" \\\\ B",
          "tag:[ Site  \"x\" ]|Site|x", "tag:[Date\t\"2024.01.02\"]|Date|2024.01.02"}},
        {"MoveNumbersAndMoves",
         "1.e4 e5 2. Nf3 2... Nc6 3 Bb5 12...a6",
         {"number:1.|1|1", "move:e4", "move:e5", "number:2.|2|1", "move:Nf3", "number:2...|2|3",
          "move:Nc6", "number:3|3|0", "move:Bb5", "number:12...|12|3", "move:a6"}},
        {"SpellingsOfMoves",
         "Nbd7 R1e2 Qh4xe1+ exd8=Q# O-O-O 0-0+ o-o -- Z0 e8Q a1=N",
         {"move:Nbd7", "move:R1e2", "move:Qh4xe1+", "move:exd8=Q#", "move:O-O-O", "move:0-0+",
          "move:o-o", "move:--", "move:Z0", "move:e8Q", "move:a1=N"}},
        {"EnPassantPassedOver", "exd6 e.p. exf3e.p. Nc3", {"move:exd6", "move:exf3", "move:Nc3"}},
        {"GlyphsAndNags",
         "e4! e5?? Nf3!? $14 $0 d4?! $1 Bb5 +- =",
         {"move:e4", "nag:!|1", "move:e5", "nag:??|4", "move:Nf3", "nag:!?|5", "nag:$14|14",
          "nag:$0|0", "move:d4", "nag:?!|6", "nag:$1|1", "move:Bb5", "nag:+-|18", "nag:=|10"}},
        {"CommentsOfBothKinds",
         "e4 {best [%clk 0:03:00]\r\nby test} e5 ; to the end\r\nNf3 {}",
         {"move:e4", "comment:{best [%clk 0:03:00]\r\nby test}|best [%clk 0:03:00]\r\nby test",
          "move:e5", "line:; to the end\r| to the end", "move:Nf3", "comment:{}|"}},
        {"VariationsAndResults",
         "e4 (d4 (c4)) e5 1-0 0-1 1/2-1/2 *",
         {"move:e4", "(:(", "move:d4", "(:(", "move:c4", "):)", "):)", "move:e5", "result:1-0",
          "result:0-1", "result:1/2-1/2", "result:*"}},
        {"EscapeLinesOnlyAtTheLineStart",
         "%ignored [Event \"x\"]\ne4 %not\n% also\r\n*",
         {"move:e4", "invalid:%not!no PGN token", "result:*"}},
        {"BrokenTagsAndStrayBytes",
         "[Event]\n[White \"open\n[Black \"x\" e4\n\xbd-\xbd .. $ @",
         {"invalid:[Event]!tag without a value", "invalid:[White \"open!tag value not closed",
          "invalid:[Black \"x\" e4!tag not closed", "invalid:\xbd-\xbd!no PGN token",
          "invalid:.!no PGN token", "invalid:.!no PGN token", "invalid:$!NAG without a number",
          "invalid:@!no PGN token"}},
        {"CommentNotClosed",
         "e4 {to the end",
         {"move:e4", "comment:{to the end|to the end!comment not closed"}},
        {"LongNumberAndResultLookalikes",
         "1234567890. 1-0-1 2/3",
         {"number:1234567890.|-1|1", "invalid:1-0-1!no PGN token", "invalid:2/3!no PGN token"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Tokens(c.text), c.tokens);
    }
}

TEST(PgnTokenizer, TagValuesLoseTheirEscapes) {
    std::string value;
    // Only a quote or a backslash after a backslash loses the escape. The final \n is a backslash
    // and a letter, and both stay.
    AppendTagValue("Cup \\\"A\\\" \\\\ B \\n", value);
    EXPECT_EQ(value, "Cup \"A\" \\ B \\n");
}

TEST(PgnTokenizer, LinesAreCountedAcrossCommentsAndLineEnds) {
    const std::string text = "[Event \"a\"]\r\n\r\n1. e4 {one\ntwo\n} e5\n*\n";
    PgnTokenizer tokenizer(text);
    std::vector<std::size_t> lines;
    // The line is asked for where a token begins, so the comment over three lines answers 3.
    for (PgnToken t = tokenizer.Next(); t.kind != PgnTokenKind::End; t = tokenizer.Next())
        lines.push_back(tokenizer.LineOf(t.offset));
    EXPECT_EQ(lines, (std::vector<std::size_t>{1, 3, 3, 3, 5, 6}));
}

// Every call of the visitor as one line of text.
class Recorder : public PgnVisitor {
  public:
    // The number counts games from 1, the offset counts characters from 0 and the line from 1.
    void BeginGame(const PgnGamePlace& p) override {
        Add("begin " + std::to_string(p.number) + " @" + std::to_string(p.offset) + " line " +
            std::to_string(p.line));
    }
    void Tag(std::string_view name, std::string_view value) override {
        Add("tag " + std::string(name) + "=" + std::string(value));
    }
    // Returning false passes over the rest of this game; the next game is told again from its
    // tags.
    bool EndTags() override {
        Add("tags end");
        return !skipAfterTags;
    }
    bool Move(const PgnMove& m) override {
        // A move without a written number shows as 0 and no dots: "d5" becomes "move 0d5", while
        // "1... e5" becomes "move 1...e5".
        Add("move " + std::to_string(m.number) + std::string(m.dots, '.') + std::string(m.san));
        // The move is logged before the answer is given, so the one that stops the game is the
        // last move of that game in the log.
        return std::string_view(m.san) != stopAt;
    }
    // Only the opening sign is written, to tell the two kinds apart; no closing brace follows in
    // the log.
    void Comment(std::string_view text, PgnCommentKind kind) override {
        Add((kind == PgnCommentKind::Braces ? "{" : ";") + std::string(text));
    }
    void Nag(int code) override { Add("$" + std::to_string(code)); }
    void BeginVariation() override { Add("("); }
    void EndVariation() override { Add(")"); }
    void Result(std::string_view result) override { Add("result " + std::string(result)); }
    // The end is the offset just past the last token of the game, so blanks and line ends after it
    // belong to no game.
    void EndGame(const PgnGamePlace& p) override {
        Add("end " + std::to_string(p.number) + " @" + std::to_string(p.end));
    }
    // The brackets show an empty text too, as when the input simply ends: "game without a result
    // []".
    void Error(const PgnError& e) override {
        Add("error line " + std::to_string(e.line) + ": " + std::string(e.reason) + " [" +
            std::string(e.text) + "]");
    }

    std::vector<std::string> log;
    // Set before Read; it holds for every game of the text, not just the first.
    bool skipAfterTags = false;
    // Compared with the move as spelled in the text, variations included.
    std::string stopAt;

  private:
    void Add(std::string line) { log.push_back(std::move(line)); }
};

// Each call starts with a new Recorder, so game numbers and log never carry over from one text to
// another.
std::vector<std::string> Visit(std::string_view text) {
    Recorder recorder;
    PgnReader(recorder).Read(text);
    return recorder.log;
}

TEST(PgnReader, TellsTheGamesWithTheirPlaces) {
    // Two games as a server writes them, the second with CR LF line ends.
    const std::string text =
        "[Event \"Rated blitz\"]\n[White \"a\"]\n\n1. e4 { [%clk 0:03:00] } 1... e5 1-0\n\n"
        "[Event \"b\"]\r\n\r\n1. d4 $1 (1. c4 ; English\r\n) *\r\n";
    EXPECT_EQ(Visit(text), (std::vector<std::string>{"begin 1 @0 line 1",
                                                     "tag Event=Rated blitz",
                                                     "tag White=a",
                                                     "tags end",
                                                     "move 1.e4",
                                                     "{ [%clk 0:03:00] ",
                                                     "move 1...e5",
                                                     "result 1-0",
                                                     "end 1 @71",
                                                     "begin 2 @73 line 6",
                                                     "tag Event=b",
                                                     "tags end",
                                                     "move 1.d4",
                                                     "$1",
                                                     "(",
                                                     "move 1.c4",
                                                     "; English",
                                                     ")",
                                                     "result *",
                                                     "end 2 @118"}));
    EXPECT_EQ(text.substr(71, 2), "\n\n");
}

TEST(PgnReader, FaultsAreToldAndTheReadingGoesOn) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> log;
    };
    // The order of the calls matters here as much as their content. A missing result and an open
    // variation are reported first, then ")" and the end of the game follow, so a visitor that
    // counts depth always gets back to 0. The first game ends at 24, right after "d4", and the
    // next begins at 25 with its tag. Stray bytes before a game are reported without opening one,
    // which gives the game after them number 1 and offset 9. An unclosed comment is reported and
    // then still told as a comment.
    const std::vector<Case> cases = {
        {"GameWithoutResultBeforeTheNextTags",
         "[Event \"a\"]\n1. e4 (1. d4\n[Event \"b\"]\n*",
         {"begin 1 @0 line 1", "tag Event=a", "tags end", "move 1.e4", "(", "move 1.d4",
          "error line 3: game without a result [[Event \"b\"]]",
          "error line 3: variation not closed [[Event \"b\"]]", ")", "end 1 @24",
          "begin 2 @25 line 3", "tag Event=b", "tags end", "result *", "end 2 @38"}},
        {"StrayBytesBetweenGamesOpenNone",
         "#### \xab\n) 1. e4 *",
         {"error line 1: no PGN token [####]", "error line 1: no PGN token [\xab]",
          "error line 2: variation not opened [)]", "begin 1 @9 line 2", "tags end", "move 1.e4",
          "result *", "end 1 @16"}},
        {"ResultInsideAVariationClosesIt",
         "1. e4 (1. d4 1-0",
         {"begin 1 @0 line 1", "tags end", "move 1.e4", "(", "move 1.d4",
          "error line 1: variation not closed [1-0]", ")", "result 1-0", "end 1 @16"}},
        {"TextEndsInsideACommentAndAGame",
         "[Event \"a\"] 1. e4 {unfinished",
         {"begin 1 @0 line 1", "tag Event=a", "tags end", "move 1.e4",
          "error line 1: comment not closed [{unfinished]", "{unfinished",
          "error line 1: game without a result []", "end 1 @29"}},
        {"TagsOnly",
         "[Event \"a\"]\n",
         {"begin 1 @0 line 1", "tag Event=a", "tags end", "end 1 @11"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Visit(c.text), c.log);
    }
}

TEST(PgnReader, AVisitorPassesOverTheRestOfAGame) {
    // Both games are on one line and hold comments and variations, so passing over a game has to
    // recognise its end by its tokens and not by line ends.
    const std::string text =
        "[Event \"a\"] 1. e4 {x} (1. d4) e5 1-0 [Event \"b\"] 1. d4 d5 {y} 2. c4 (2. Nf3) *";
    // The end offsets 36 and 78 show that the moves are still scanned to the result, though
    // neither moves nor result are told.
    Recorder skipMoves;
    skipMoves.skipAfterTags = true;
    PgnReader(skipMoves).Read(text);
    EXPECT_EQ(skipMoves.log, (std::vector<std::string>{
                                 "begin 1 @0 line 1", "tag Event=a", "tags end", "end 1 @36",
                                 "begin 2 @37 line 1", "tag Event=b", "tags end", "end 2 @78"}));
    // No move of the first game is d5, so that game is told in full and only the second is broken
    // off.
    Recorder stopAtD5;
    stopAtD5.stopAt = "d5";
    PgnReader(stopAtD5).Read(text);
    // Eleven calls for the first game and six for the second: begin, tag, end of tags, two moves
    // and end. The comment, the variation and the result after d5 are missing.
    EXPECT_EQ(stopAtD5.log.size(), 17u);
    EXPECT_EQ(stopAtD5.log[stopAtD5.log.size() - 3], "move 1.d4");
    EXPECT_EQ(stopAtD5.log[stopAtD5.log.size() - 2], "move 0d5");
    EXPECT_EQ(stopAtD5.log.back(), "end 2 @78");
}

// A stream read in pieces of any size, however tokens fall across them, tells the visitor
// what the whole text tells, offsets and lines included.
TEST(PgnReader, AStreamInPiecesTellsWhatTheWholeTextTells) {
    // Holds what a cut between two pieces can split: an escape line, escaped quotes, CR LF inside
    // and outside a comment, "e.p." followed by a glyph, nested variations, a result of seven
    // characters, and at the end a comment that is never closed.
    std::string text =
        "% a program's header\n[Event \"Cup \\\"A\\\"\"]\r\n[Site \"?\"]\r\n\r\n"
        "1. e4! {a long comment\r\nover lines [%clk 1:00:00]} 1... e5 2. Nf3 (2. f4 exf3 e.p.??\n"
        "(2... d5)) ; rest\n2... Nc6 $13 3. O-O-O 1/2-1/2\n[Event \"b\"]\n1. d4 {cut";
    const std::optional<std::string> sample = ReadWholeFile(QOR_SAMPLE_GAMES);
    ASSERT_TRUE(sample.has_value());
    // The open comment at the end of the text runs on into the sample here, so corpus and text
    // differ there. The cut at 200,000 characters may fall inside a game, which must not matter
    // either.
    const std::string corpus = text + "\n" + sample->substr(0, 200'000);
    const std::vector<std::string> whole = Visit(corpus);
    // Makes sure the sample adds real games; with next to nothing in it the comparison below would
    // prove little.
    ASSERT_GT(whole.size(), 1000u);
    // Size 1 puts a boundary between every two characters. The last size, 1048576, is larger than
    // the corpus and reads it in one piece.
    for (const std::size_t piece : {1, 2, 3, 7, 64, 4096, 1 << 20}) {
        SCOPED_TRACE(piece);
        // Sizes 1, 2, 3 and 7 read the short text, the others the corpus; the expected log is
        // chosen by the same test.
        const std::string& input = piece < 64 ? text : corpus;
        std::istringstream in(input);
        Recorder recorder;
        EXPECT_TRUE(PgnReader(recorder).Read(in, piece));
        EXPECT_EQ(recorder.log, piece < 64 ? Visit(text) : whole);
    }
}

// The moves of the game line and the faults of one game.
class LineCounter : public PgnVisitor {
  public:
    // Only moves outside variations count, and the answer is always true so that no game is broken
    // off.
    bool Move(const PgnMove&) override {
        if (depth_ == 0) ++moves;
        return true;
    }
    void BeginVariation() override { ++depth_; }
    void EndVariation() override { --depth_; }
    void EndGame(const PgnGamePlace&) override { ++games; }
    void Error(const PgnError& e) override { errors.push_back(std::string(e.reason)); }

    int moves = 0;
    int games = 0;
    std::vector<std::string> errors;

  private:
    // Relies on the reader calling EndVariation for each BeginVariation.
    int depth_ = 0;
};

// Games as servers, databases and studies write them: every game is one game to the reader,
// without a fault, and its game line has as many moves as the move-text import reads.
TEST(PgnReader, ReadsGamesInTheStylesUsersHaveThemAsTheImportDoes) {
    const std::string data = QOR_TEST_DATA;
    for (const std::string file :
         {data + "/pgn/annotated/chesscom-export.pgn", data + "/pgn/annotated/desktop-database.pgn",
          data + "/pgn/annotated/lichess-study.pgn", data + "/pgn/crlf-windows1252.pgn",
          data + "/pgn/lf-utf8-bom.pgn", std::string(QOR_SAMPLE_GAMES)}) {
        SCOPED_TRACE(file);
        const std::optional<PgnFile> pgn = PgnFile::Read(file);
        // Asserted because the games are reached through this value; a file that cannot be read
        // ends the test here.
        ASSERT_TRUE(pgn.has_value());
        // A file without games would pass the loop below without checking anything.
        ASSERT_FALSE(pgn->Games().empty());
        for (std::size_t i = 0; i < pgn->Games().size(); ++i) {
            SCOPED_TRACE(i + 1);
            // A new counter for each game, so its numbers can be compared with the import of that
            // game alone.
            LineCounter counter;
            PgnReader(counter).Read(pgn->GameText(i));
            EXPECT_EQ(counter.games, 1);
            EXPECT_EQ(counter.errors, std::vector<std::string>{});
            // The import gets the very text the reader got, with default options.
            const ImportOutcome imported = ImportMoveText(pgn->GameText(i), {});
            EXPECT_FALSE(imported.stopped);
            // Both sides count single moves of White or Black, so "1. e4 e5" is 2 and not 1.
            EXPECT_EQ(counter.moves, imported.plies);
        }
    }
}

}  // namespace
}  // namespace qor
