// Move glyphs set in the window: typed after a move on the board ("Nf3!?"), by the keys
// Ctrl+1 to Ctrl+6 and Ctrl+0, and in the move-details dialog; each shows in the score.
#include <gtest/gtest.h>

#include <string>

#include "game/comment_marks.h"
#include "shell/logic/game_score.h"
#include "shell/logic/move_details.h"
#include "shell/logic/move_glyphs.h"
#include "shell/logic/typed_move.h"
#include "shell_logic_fixture.h"
#include "support/played_moves.h"

namespace qor::shell_test {
namespace {

constexpr Modifiers kNone{};
constexpr Modifiers kCtrl{.ctrl = true};

// The dialog's clipboard texts are no concern here.
class NoTexts final : public GameTextClipboard {
  public:
    void Put(Session&, ClipboardGameText, bool) override {}
    int MovePairsItem(const Session&) const override { return 0; }
};

class MoveGlyphs : public ShellSession {
  protected:
    TypedKeyAction Enter(std::string_view text) {
        for (char c : text)
            TypedMoveKey(session, typed_, Key::Other, kNone, c);
        return TypedMoveKey(session, typed_, Key::Enter, kNone, '\0');
    }
    std::string Nags(const MoveNode& node) { return NagTokens(node.Marks); }
    TypedMove typed_;
};

TEST_F(MoveGlyphs, TypedAfterTheMoveGoWithIt) {
    EXPECT_EQ(Enter("e4!?"), TypedKeyAction::Played);
    EXPECT_EQ(Nags(*session.app.currentNode), " $5");
    EXPECT_TRUE(session.app.modified);
    EXPECT_EQ(Enter("e5??"), TypedKeyAction::Played);
    EXPECT_EQ(Nags(*session.app.currentNode), " $4");
    // Followed again with another glyph, the move has that one instead.
    GoToNode(session, *session.app.rootNode, false);
    RebuildLegalMoves(session);
    EXPECT_EQ(Enter("e4!"), TypedKeyAction::Played);
    EXPECT_EQ(Nags(*session.app.currentNode), " $1");
    EXPECT_EQ(session.tree.NodeCount, 3);
    // Marks that are none of the six are refused with the move, the text kept to mend.
    EXPECT_EQ(Enter("Nf6!!?"), TypedKeyAction::Refused);
    EXPECT_EQ(typed_.Text(), "Nf6!!?");
}

TEST_F(MoveGlyphs, TheKeysSetAndClearTheCurrentMovesGlyph) {
    test_support::PlayMoves(session, {"e4", "e5"});
    MoveNode& e5 = *session.app.currentNode;
    e5.Marks.AddNag(14);  // a position sign the keys leave alone
    const struct {
        char digit;
        std::string nags;
    } keys[] = {{'1', " $1 $14"}, {'4', " $4 $14"}, {'6', " $6 $14"}, {'0', " $14"}};
    for (const auto& key : keys) {
        SCOPED_TRACE(key.digit);
        const std::optional<int> glyph = GlyphOfKey(key.digit, kCtrl);
        ASSERT_TRUE(glyph);
        EXPECT_TRUE(SetMoveGlyph(session, *glyph));
        EXPECT_EQ(Nags(e5), key.nags);
    }
    EXPECT_FALSE(GlyphOfKey('7', kCtrl));
    EXPECT_FALSE(GlyphOfKey('1', kNone));
    EXPECT_FALSE(GlyphOfKey('1', Modifiers{.shift = true, .ctrl = true}));
    // The start position takes none.
    GoToNode(session, *session.app.rootNode, false);
    EXPECT_FALSE(SetMoveGlyph(session, 1));
}

TEST_F(MoveGlyphs, ShowInTheScoreWithThePositionSigns) {
    test_support::PlayMoves(session, {"e4", "e5", "Nf3"});
    ASSERT_TRUE(SetMoveGlyph(session, 5));
    MoveNode& nf3 = *session.app.currentNode;
    nf3.Marks.AddNag(16);
    nf3.Marks.arrows = "Gf3e5";
    const ScoreInput input = ScoreInputOf(session);
    const GameScore score = BuildGameScore(input);
    std::string text;
    for (const ScoreRun& run : score.paragraphs.front().runs)
        text += run.text;
    EXPECT_EQ(text, "1.e4 e5 2.Nf3!? +/-" + std::string(kDrawnMarksSign));
    // A glyph changed is a change the pane must draw.
    const std::uint64_t before = ScoreFingerprint(input);
    ASSERT_TRUE(SetMoveGlyph(session, 1));
    EXPECT_NE(ScoreFingerprint(ScoreInputOf(session)), before);
}

TEST_F(MoveGlyphs, TheMoveDetailsDialogShowsAndSetsTheGlyph) {
    test_support::PlayMoves(session, {"e4", "e5"});
    ASSERT_TRUE(SetMoveGlyph(session, 2));
    session.app.modified = false;
    MoveDetailsForm form = PrepareMoveDetails(session);
    EXPECT_EQ(form.glyph, 2);
    EXPECT_EQ(kMoveGlyphChoices[static_cast<std::size_t>(form.glyph)], "? mistake");
    form.glyph = 3;
    NoTexts texts;
    ConfirmMoveDetails(session, form, texts);
    EXPECT_EQ(Nags(*session.app.currentNode), " $3");
    EXPECT_TRUE(session.app.modified);
}

}  // namespace
}  // namespace qor::shell_test
