// The game score beside the board: paragraphs, indents, numbers, comments, the highlight,
// the notation, and where the arrow keys go.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "game/navigation.h"
#include "shell/logic/game_score.h"
#include "shell_logic_fixture.h"
#include "support/played_moves.h"

namespace qor::shell_test {
namespace {

using test_support::PlayMoves;

// One line per paragraph: two blanks per indent level, then the texts of the runs, comments
// in braces so that they can be told from moves.
std::vector<std::string> Lines(const GameScore& score) {
    std::vector<std::string> lines;
    for (const ScoreParagraph& paragraph : score.paragraphs) {
        // Indent 2, for instance, becomes four blanks.
        std::string line(static_cast<std::size_t>(paragraph.indent) * 2, ' ');
        for (const ScoreRun& run : paragraph.runs)
            line += run.comment ? "{" + run.text + "}" : run.text;
        lines.push_back(line);
    }
    return lines;
}

// Moves played from the node reached by `path` (short forms from the root, through any
// line); `variation` keeps a first move played from the end of the game line a variation,
// as Ctrl does on the board.
struct Play {
    // Paths may run through lines made by earlier entries, since the entries are applied in order
    // to one tree.
    std::vector<std::string> path;
    std::vector<std::string> moves;
    bool variation = false;
};

// Lets a test describe a game tree as short lists of moves and reads the finished score back as
// text. Score builds a new result from the session at each call, so changes to nodes or settings
// show up in the next one.
class GameScoreTest : public ShellSession {
  protected:
    // Follows the short forms from the root, taking at each node the child with that move. A move
    // that is missing is reported as a failure, and the last node reached is returned so that the
    // caller has a valid reference.
    MoveNode& At(const std::vector<std::string>& path) {
        MoveNode* node = session.app.rootNode;
        for (const std::string& move : path) {
            MoveNode* found = nullptr;
            MoveNode* child = node->FirstChild;
            // The children form a ring. The limit of 100 ends the search even if the ring never
            // came back to its first child.
            for (int i = 0; child != nullptr && i < 100; ++i, child = child->NextSibling) {
                // Pawn moves are stored with a blank in front, so "e4" also has to match " e4".
                if (child->ShortMove.Str() == move || child->ShortMove.Str() == " " + move) {
                    found = child;
                    break;
                }
                // The next step would be the first child again, so all have been seen.
                if (child->NextSibling == node->FirstChild) break;
            }
            EXPECT_NE(found, nullptr) << move;
            if (found == nullptr) return *node;
            node = found;
        }
        return *node;
    }

    // Plays each entry from its own starting node. Moves that exist already are followed, so a new
    // alternative is hung beside them.
    void Apply(const std::vector<Play>& plays) {
        for (const Play& play : plays) {
            GoToNode(session, At(play.path), false);
            for (std::size_t i = 0; i < play.moves.size(); ++i) {
                PlayMoves(session, {play.moves[i]});
                // Only the first move is unmarked. At the end of the game line a played move would
                // otherwise lengthen the game; the moves after it then belong to the variation it
                // starts.
                if (i == 0 && play.variation) session.app.currentNode->IsGameMove = 0;
            }
        }
    }

    GameScore Score() { return BuildGameScore(ScoreInputOf(session)); }
};

// The expected lines are in the form that Lines gives, with two blanks per level.
struct LayoutCase {
    const char* name;
    std::vector<Play> plays;
    std::vector<std::string> lines;
};

// White's moves carry a number each time. Black's get one, with three dots, at the start of a
// variation or where something has come between, as in "2...Nc6" after "(2.Nc3)". A variation
// interrupted by a deeper one goes on in a new paragraph at its own level, and its bracket closes
// only at its true end, hence the "))".
TEST_F(GameScoreTest, LaysOutLinesVariationsAndComments) {
    const std::vector<LayoutCase> cases = {
        {"game line only", {{{}, {"e4", "e5", "Nf3", "Nc6", "Bb5"}}}, {"1.e4 e5 2.Nf3 Nc6 3.Bb5"}},
        {"a variation stands after the move it replaces, and the line goes on numbered",
         {{{}, {"e4", "e5", "Nf3"}}, {{"e4"}, {"c5", "Nf3"}}},
         {"1.e4 e5", "  (1...c5 2.Nf3)", "2.Nf3"}},
        {"nested variations, one indent per level",
         {{{}, {"e4", "e5", "Nf3", "Nc6", "Bb5", "a6"}},
          {{"e4"}, {"c5", "Nf3", "d6", "d4"}},
          {{"e4", "c5", "Nf3"}, {"Nc6", "d4"}},
          {{"e4", "e5"}, {"Nc3"}}},
         {"1.e4 e5", "  (1...c5 2.Nf3 d6", "    (2...Nc6 3.d4)", "  3.d4)", "2.Nf3", "  (2.Nc3)",
          "2...Nc6 3.Bb5 a6"}},
        {"a variation that ends in its own variation closes after it",
         {{{}, {"e4", "e5", "Nf3"}}, {{"e4"}, {"c5", "Nf3"}}, {{"e4", "c5"}, {"Nc3"}}},
         {"1.e4 e5", "  (1...c5 2.Nf3", "    (2.Nc3))", "2.Nf3"}},
        {"several alternatives in the order of the ring: newest first after the game move",
         {{{}, {"e4"}}, {{}, {"d4"}}, {{}, {"c4"}}},
         {"1.e4", "  (1.c4)", "  (1.d4)"}},
        {"analysis after the last game move",
         {{{}, {"e4", "e5"}}, {{"e4", "e5"}, {"Nf3", "Nc6"}, true}},
         {"1.e4 e5", "  (2.Nf3 Nc6)"}},
    };
    for (const LayoutCase& layout : cases) {
        SCOPED_TRACE(layout.name);
        // A fresh tree for each case, since Apply adds to what is there.
        NewGame(session, false);
        RebuildLegalMoves(session);
        Apply(layout.plays);
        EXPECT_EQ(Lines(Score()), layout.lines);
    }
}

// The comment on e4 separates it from Black's reply, so e5 is numbered again. The root's comment
// opens the score, and a line break inside a comment turns into two blanks to keep the paragraph
// whole.
TEST_F(GameScoreTest, CommentsStandAfterTheirMovesAndRenumberBlack) {
    Apply({{{}, {"e4", "e5", "Nf3"}}, {{"e4"}, {"c5"}}});
    session.app.rootNode->Comment = "Club final";
    At({"e4"}).Comment = "Best by test";
    At({"e4", "c5"}).Comment = "Sicil\r\nian";
    EXPECT_EQ(Lines(Score()), (std::vector<std::string>{"{Club final} 1.e4 {Best by test} 1...e5",
                                                        "  (1...c5 {Sicil  ian})", "2.Nf3"}));
    for (const ScoreParagraph& paragraph : Score().paragraphs) {
        for (const ScoreRun& run : paragraph.runs) {
            if (run.comment) {
                // Node 0 means that a run belongs to no move, so a click on a comment leads
                // nowhere.
                EXPECT_EQ(run.node, 0) << run.text;
            }
        }
    }
}

// Moves of the game line are bold and those of variations are not. Each move run carries the id of
// its node, and the text of that run must be what ScoreMoveText gives for the node.
TEST_F(GameScoreTest, GameLineBoldMovesCarryTheirNodes) {
    Apply({{{}, {"e4", "e5"}}, {{"e4"}, {"c5"}}});
    const GameScore score = Score();
    ASSERT_EQ(score.paragraphs.size(), 2u);
    std::vector<std::pair<std::string, bool>> moves;
    for (const ScoreParagraph& paragraph : score.paragraphs) {
        for (const ScoreRun& run : paragraph.runs) {
            // Numbers, brackets and comments are passed over here.
            if (run.node == 0) continue;
            moves.emplace_back(run.text, run.bold);
            const MoveNode* node = FindNodeById(*session.app.rootNode, run.node);
            // An ASSERT, because the next check reads through the pointer.
            ASSERT_NE(node, nullptr);
            EXPECT_EQ(ScoreMoveText(*node, ScoreNotation{}, false), run.text);
        }
    }
    EXPECT_EQ(moves, (std::vector<std::pair<std::string, bool>>{
                         {"e4", true}, {"e5", true}, {"c5", false}}));
    // The numbers go with the look of their line and are not clickable.
    EXPECT_EQ(score.paragraphs[0].runs[0], (ScoreRun{"1.", 0, true, false}));
    EXPECT_EQ(score.paragraphs[1].runs[0], (ScoreRun{"(1...", 0, false, false}));
}

// Tried on a game move, a move deep in a variation and the last move. The place recorded while
// building must agree with the one PlaceOf finds from the id.
TEST_F(GameScoreTest, TheCurrentMoveIsFound) {
    Apply({{{}, {"e4", "e5", "Nf3"}}, {{"e4"}, {"c5", "Nf3"}}});
    for (const std::vector<std::string>& path :
         std::vector<std::vector<std::string>>{{"e4"}, {"e4", "c5", "Nf3"}, {"e4", "e5", "Nf3"}}) {
        GoToNode(session, At(path), false);
        const GameScore score = Score();
        ASSERT_TRUE(score.current);
        const ScoreRun& run = score.paragraphs[score.current->paragraph].runs[score.current->run];
        EXPECT_EQ(run.node, session.app.currentNode->Id);
        EXPECT_EQ(score.PlaceOf(run.node), score.current);
    }
    GoToStart(session);
    // At the start the root is current, and the root has no run in the score to highlight.
    EXPECT_FALSE(Score().current);
}

// The result ends the paragraph of the game line when nothing follows it. After a variation it
// would read as part of the analysis, so it gets a paragraph at the left margin.
TEST_F(GameScoreTest, ResultFollowsTheGameLine) {
    session.header.Result = GameResult::BlackWin;
    EXPECT_TRUE(Score().paragraphs.empty());  // no moves, no result
    Apply({{{}, {"e4", "e5"}}});
    EXPECT_EQ(Lines(Score()), (std::vector<std::string>{"1.e4 e5 0-1"}));
    // Analysis after the last move: the result stands below it, in a paragraph of its own.
    Apply({{{"e4", "e5"}, {"Nf3"}, true}});
    EXPECT_EQ(Lines(Score()), (std::vector<std::string>{"1.e4 e5", "  (2.Nf3)", "0-1"}));
}

// Black's first move counts as move 1, so the score begins with "1..." and White's reply is number
// 2. The alternative h5 is numbered in the same way.
TEST_F(GameScoreTest, SetUpWithBlackToMoveStartsAtOneEllipsis) {
    StartFromSetUp({{"e1", piece::WhiteKing},
                    {"e8", piece::BlackKing},
                    {"a2", piece::WhitePawn},
                    {"h7", piece::BlackPawn}},
                   false);
    Apply({{{}, {"h6", "a3", "h5"}}, {{}, {"h5"}}});
    EXPECT_EQ(Lines(Score()), (std::vector<std::string>{"1...h6", "  (1...h5)", "2.a3 h5"}));
}

// One combination of the notation settings and the single line that the same game must give under
// it.
struct NotationCase {
    const char* name;
    bool shortAlgebraic;
    MoveLanguage language;
    bool international;
    std::string line;
};

// The tree stays as it is and only settings change between rows, so the notation is applied when
// the score is built. International squares are file and rank as digits: g1 to f3 is 71 and 63,
// written 7163.
TEST_F(GameScoreTest, WritesMovesInTheUsersNotation) {
    Apply({{{}, {"e4", "e5", "Nf3", "Nc6", "Bb5", "Qh4"}}});
    const std::vector<NotationCase> cases = {
        {"English", true, MoveLanguage::English, false, "1.e4 e5 2.Nf3 Nc6 3.Bb5 Qh4"},
        {"Deutsch", true, MoveLanguage::Deutsch, false, "1.e4 e5 2.Sf3 Sc6 3.Lb5 Dh4"},
        {"Francais", true, MoveLanguage::Francais, false, "1.e4 e5 2.Cf3 Cc6 3.Fb5 Dh4"},
        {"Espanol", true, MoveLanguage::Espanol, false, "1.e4 e5 2.Cf3 Cc6 3.Ab5 Dh4"},
        {"long algebraic", false, MoveLanguage::English, false,
         "1.e2-e4 e7-e5 2.Ng1-f3 Nb8-c6 3.Bf1-b5 Qd8-h4"},
        {"long algebraic in German", false, MoveLanguage::Deutsch, false,
         "1.e2-e4 e7-e5 2.Sg1-f3 Sb8-c6 3.Lf1-b5 Dd8-h4"},
        {"international as well", true, MoveLanguage::English, true,
         "1.e4 (5254) e5 (5755) 2.Nf3 (7163) Nc6 (2836) 3.Bb5 (6125) Qh4 (4884)"},
    };
    for (const NotationCase& notation : cases) {
        SCOPED_TRACE(notation.name);
        session.settings.shortAlgebraic = notation.shortAlgebraic;
        session.app.moveLanguage = notation.language;
        session.app.internationalAsWell = notation.international;
        EXPECT_EQ(Lines(Score()), std::vector<std::string>{notation.line});
    }
}

// Blanks before the move, before the check sign and before the promotion disappear, but the one
// before "e.p." stays. A mating move is stored with "+" and shown with "#" because of the node's
// IsMate flag.
TEST(GameScoreMoveText, DropsTheBlanksOfTheStoredForms) {
    struct Case {
        std::string shortForm;
        bool mate;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {" e4", false, "e4"},
        {"Nf3 +", false, "Nf3+"},
        {"Qh5 +", true, "Qh5#"},
        {" e8 =Q", false, "e8=Q"},
        {" dxe8 =N +", false, "dxe8=N+"},
        {" O-O", false, "O-O"},
        {" exd6 e.p.", false, "exd6 e.p."},
    };
    for (const Case& c : cases) {
        // A bare node outside any tree is enough, as just its short form and mate flag are set.
        MoveNode node;
        node.ShortMove = c.shortForm;
        node.IsMate = c.mate ? 1 : 0;
        EXPECT_EQ(ScoreMoveText(node, ScoreNotation{}, false), c.shown) << c.shortForm;
    }
}

// Forward takes the move the score goes on with, even if that is a variation, as from Nf3 to Nc6.
// NextLine and PreviousLine step through alternatives and stop at either end instead of going
// round the ring.
TEST_F(GameScoreTest, ArrowStepsFollowTheScore) {
    Apply({{{}, {"e4", "e5", "Nf3"}},
           {{"e4"}, {"c5", "Nf3"}},
           {{"e4"}, {"e6"}},
           {{"e4", "e5", "Nf3"}, {"Nc6"}, true}});
    struct Case {
        std::vector<std::string> from;
        ScoreStep step;
        std::vector<std::string> to;  // empty with `nowhere`
        // Needed because an empty path is also a valid goal: it means the root, as for Back from
        // e4.
        bool nowhere = false;
    };
    // At e4 the ring reads e5 (game), e6, c5: the score shows the variations in that order.
    const std::vector<Case> cases = {
        {{"e4"}, ScoreStep::Back, {}},
        {{}, ScoreStep::Back, {}, true},
        {{"e4"}, ScoreStep::Forward, {"e4", "e5"}},
        {{"e4", "c5"}, ScoreStep::Forward, {"e4", "c5", "Nf3"}},
        {{"e4", "c5", "Nf3"}, ScoreStep::Forward, {}, true},
        {{"e4", "e5", "Nf3"}, ScoreStep::Forward, {"e4", "e5", "Nf3", "Nc6"}},
        {{"e4", "e5"}, ScoreStep::NextLine, {"e4", "e6"}},
        {{"e4", "e6"}, ScoreStep::NextLine, {"e4", "c5"}},
        {{"e4", "c5"}, ScoreStep::NextLine, {}, true},
        {{"e4", "c5"}, ScoreStep::PreviousLine, {"e4", "e6"}},
        {{"e4", "e6"}, ScoreStep::PreviousLine, {"e4", "e5"}},
        {{"e4", "e5"}, ScoreStep::PreviousLine, {}, true},
        // Without a further alternative, Down takes the first variation below the next move.
        {{"e4"}, ScoreStep::NextLine, {"e4", "e6"}},
        {{"e4", "e5", "Nf3"}, ScoreStep::NextLine, {"e4", "e5", "Nf3", "Nc6"}},
        {{}, ScoreStep::NextLine, {}, true},
        {{}, ScoreStep::PreviousLine, {}, true},
    };
    for (const Case& c : cases) {
        const MoveNode* target = ScoreStepTarget(At(c.from), c.step);
        if (c.nowhere) {
            EXPECT_EQ(target, nullptr) << c.from.size() << " " << static_cast<int>(c.step);
        } else {
            // Compares addresses, so it must be the very node; two moves called Nf3 stand in this
            // tree.
            EXPECT_EQ(target, &At(c.to)) << c.from.size() << " " << static_cast<int>(c.step);
        }
    }
}

// The ring still begins with e5, but the score puts c5 first and Forward goes there too. Code that
// takes FirstChild for the game move would fail here.
TEST_F(GameScoreTest, GameMoveMarkedInTheMiddleOfTheRingLeadsTheScore) {
    Apply({{{}, {"e4", "e5"}}, {{"e4"}, {"c5", "Nf3"}}});
    MarkGameToHere(session, At({"e4", "c5", "Nf3"}));  // c5 is now the game move, not first
    EXPECT_EQ(Lines(Score()), (std::vector<std::string>{"1.e4 c5", "  (1...e5)", "2.Nf3"}));
    EXPECT_EQ(ScoreStepTarget(At({"e4"}), ScoreStep::Forward), &At({"e4", "c5"}));
}

// The edits build on one another in a single tree, so their order matters: normalising, for
// example, follows a marking that leaves the game move behind another in its ring.
TEST_F(GameScoreTest, FingerprintChangesWithWhatTheScoreShowsAndNotWithTheBoard) {
    Apply({{{}, {"e4", "e5", "Nf3"}}, {{"e4"}, {"c5", "Nf3"}}});
    struct Edit {
        const char* name;
        std::function<void()> change;
        // Says whether the fingerprint has to change.
        bool shows;  // the score looks different afterwards
    };
    const std::vector<Edit> edits = {
        {"the board moves",
         [&] {
             GoToNode(session, At({"e4", "c5"}), false);
         },
         false},
        {"a comment of the same length", [&] { At({"e4"}).Comment = "abc"; }, true},
        {"... and another", [&] { At({"e4"}).Comment = "abd"; }, true},
        {"the game line marked",
         [&] {
             MarkGameToHere(session, At({"e4", "c5", "Nf3"}));
         },
         true},
        {"the tree normalised", [&] { Normalise(session); }, true},
        {"a move added", [&] { PlayMoves(session, {"d4"}); }, true},
        {"a variation removed",
         [&] {
             // Leaves the branch before it is removed, so that the current node is not one of
             // those taken away.
             GoToStart(session);
             RemoveSubtree(session, At({"e4", "e5"}));
         },
         true},
        {"long algebraic", [&] { session.settings.shortAlgebraic = false; }, true},
        {"move language", [&] { session.app.moveLanguage = MoveLanguage::Deutsch; }, true},
        {"numeric notation", [&] { session.app.internationalAsWell = true; }, true},
        {"result", [&] { session.header.Result = GameResult::Draw; }, true},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        const std::uint64_t before = ScoreFingerprint(ScoreInputOf(session));
        const GameScore scoreBefore = Score();
        edit.change();
        // Keeps the move list in step with the board, because a later edit plays a move from it.
        RebuildLegalMoves(session);
        const bool same = ScoreFingerprint(ScoreInputOf(session)) == before;
        EXPECT_EQ(!same, edit.shows);
        if (same) {
            // An unchanged fingerprint promises an unchanged score. Only the paragraphs are
            // compared, as the place of the current move may well differ after the board has
            // moved.
            EXPECT_EQ(Score().paragraphs, scoreBefore.paragraphs);
        }
    }
}

// Over trees grown at random: every move stands in the score exactly once, the brackets
// pair up, and a paragraph is never more than one level deeper than the one before it.
TEST_F(GameScoreTest, EveryMoveOnceBracketsPairedIndentsStepByOne) {
    // A fixed seed, so that a failure can be repeated.
    std::mt19937 random(1222);
    // An index from 0 to size - 1. The size must not be 0, or the subtraction would wrap round;
    // the node list holds at least the root, and the move list is checked before use.
    const auto pick = [&random](std::size_t size) {
        return std::uniform_int_distribution<std::size_t>(0, size - 1)(random);
    };
    for (int step = 0; step < 400; ++step) {
        std::vector<MoveNode*> nodes;
        WalkPostOrder(session.app.rootNode, [&nodes](MoveNode& node) { nodes.push_back(&node); });
        // About every third step jumps to some node and makes branches there; the others go on
        // from the current move and make the lines longer.
        if (pick(3) == 0) GoToNode(session, *nodes[pick(nodes.size())], false);
        const std::vector<std::string>& moves = session.app.legalMoves.longList;
        // Mate or stalemate: nothing can be played, so the step is dropped and a later jump leads
        // away.
        if (moves.empty()) continue;
        AddOrFollowMove(session, moves[pick(moves.size())]);
        // Turns about one move in eight into a variation, so that lines without a game move also
        // occur.
        if (pick(8) == 0) session.app.currentNode->IsGameMove = 0;
        RebuildLegalMoves(session);
    }
    std::map<std::int32_t, int> seen;
    WalkPostOrder(session.app.rootNode, [&seen](MoveNode& node) { seen[node.Id] = 0; });
    // The root is no move and has no run in the score.
    seen.erase(session.app.rootNode->Id);
    // Fewer than 400 are expected, since a step may follow an existing move or be dropped. The
    // bound makes sure that the tree is still large enough to mean something.
    ASSERT_GT(seen.size(), 300u);

    const GameScore score = Score();
    int open = 0;
    int previousIndent = 0;
    for (const ScoreParagraph& paragraph : score.paragraphs) {
        // Going deeper happens one level at a time, while several variations may close together,
        // so a fall of any size is allowed.
        EXPECT_LE(paragraph.indent, previousIndent + 1);
        previousIndent = paragraph.indent;
        for (const ScoreRun& run : paragraph.runs) {
            if (run.node != 0) ++seen[run.node];
            // No comments are written in this test and the notation with numbers in brackets is
            // not switched on, so each bracket opens or closes a variation.
            for (const char c : run.text) {
                if (c == '(') ++open;
                if (c == ')') --open;
                // Checked at every character: a closing bracket ahead of its opening one would go
                // unnoticed if only the final sum were tested.
                EXPECT_GE(open, 0);
            }
        }
    }
    EXPECT_EQ(open, 0);
    for (const auto& [id, count] : seen)
        EXPECT_EQ(count, 1) << "move " << id;
}

}  // namespace
}  // namespace qor::shell_test
