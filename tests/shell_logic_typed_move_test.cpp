// Moves typed on the board: the text collected key by key and what Enter makes of it, in the
// game's move language, with the import's messages for what cannot be played.
#include <cctype>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "shell/logic/typed_move.h"
#include "shell_logic_fixture.h"
#include "support/played_moves.h"

namespace qor::shell_test {
namespace {

constexpr Modifiers kNone{};
constexpr Modifiers kShift{.shift = true};
constexpr Modifiers kCtrl{.ctrl = true};
constexpr Modifiers kAlt{.alt = true};

// Drives TypedMoveKey as the board's key handling would, on the session and platform of the base
// fixture.
class TypedMoves : public ShellSession {
  protected:
    // Types the text key by key and presses Enter.
    TypedKeyAction Enter(std::string_view text, Modifiers modifiers = kNone) {
        // Characters go in without modifiers, capitals too; the modifiers passed in belong to the
        // final Enter alone, which is how a test sends Ctrl+Enter. A refused character is
        // reported, but the rest is still typed and Enter still pressed.
        for (char c : text) {
            const TypedKeyAction typed = TypedMoveKey(session, typed_, Key::Other, kNone, c);
            EXPECT_EQ(typed, TypedKeyAction::Typed) << text << " at " << c;
        }
        return TypedMoveKey(session, typed_, Key::Enter, modifiers, '\0');
    }
    // Gives the latest message, or an empty string when there is none, so it can be used in
    // failure output at any time.
    std::string Message() const {
        return platform.messages.empty() ? std::string() : platform.messages.back().text;
    }
    // Lives as long as the test, so text that was refused is still here at the next Enter call and
    // new characters are added behind it.
    TypedMove typed_;
};

// One of the last two fields is filled and the other empty; the test takes its branch from whether
// the played form is empty.
struct TypedCase {
    const char* text;
    MoveLanguage language;
    const char* played;   // the long form played, or empty
    const char* message;  // the message shown when nothing was played
};

class TypedMoveRead : public TypedMoves, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(TypedMoveRead, FromTheOpeningPosition) {
    const TypedCase& c = GetParam();
    session.app.moveLanguage = c.language;
    const TypedKeyAction action = Enter(c.text);
    if (*c.played != '\0') {
        EXPECT_EQ(action, TypedKeyAction::Played) << Message();
        // Stops here if no move was added, since the checks below are about the node of the new
        // move.
        ASSERT_NE(session.app.currentNode, session.app.rootNode);
        // The long form does not depend on the language typed: "Sf3" in Deutsch is stored as
        // "Ng1-f3". A pawn move has a space where the piece letter would be, as in " e2-e4".
        EXPECT_EQ(session.app.currentNode->LongMove.Str(), c.played);
        EXPECT_TRUE(typed_.Empty());
        EXPECT_TRUE(platform.messages.empty());
    } else {
        EXPECT_EQ(action, TypedKeyAction::Refused);
        // A refused move must leave the game where it was, on the start node.
        EXPECT_EQ(session.app.currentNode, session.app.rootNode);
        EXPECT_EQ(Message(), c.message);
        EXPECT_EQ(typed_.Text(), c.text) << "the text stays to be mended";
    }
}

// Squares alone, as in "g1f3", work in more than one language, while a piece letter must belong to
// the game's own: "Nf3" in Deutsch fails on its letter, before any question of legality. A check
// sign is accepted even where there is no check, as in "Nc3+". With a number in front, the number
// is compared with the game, so "3. Nf3" is refused at move 1 although Nf3 itself could be played.
INSTANTIATE_TEST_SUITE_P(
    Forms, TypedMoveRead,
    ::testing::Values(
        TypedCase{"Nf3", MoveLanguage::English, "Ng1-f3", ""},
        TypedCase{"e4", MoveLanguage::English, " e2-e4", ""},
        TypedCase{"g1f3", MoveLanguage::English, "Ng1-f3", ""},
        TypedCase{"Ng1-f3", MoveLanguage::English, "Ng1-f3", ""},
        TypedCase{"e2e4", MoveLanguage::English, " e2-e4", ""},
        TypedCase{"Nc3+", MoveLanguage::English, "Nb1-c3", ""},
        TypedCase{"Sf3", MoveLanguage::Deutsch, "Ng1-f3", ""},
        TypedCase{"g1f3", MoveLanguage::Deutsch, "Ng1-f3", ""},
        TypedCase{"Cf3", MoveLanguage::Espanol, "Ng1-f3", ""},
        TypedCase{"Nf3", MoveLanguage::Deutsch, "", "Unknown piece letter : N"},
        TypedCase{"Ne4", MoveLanguage::English, "", "This move (Ne4) not recognised"},
        TypedCase{"e5", MoveLanguage::English, "", "This move (e5) not recognised"},
        TypedCase{"Nf3Nc6", MoveLanguage::English, "", "This move (Nf3Nc6) not recognised"},
        // With the number an e-mail or a score sheet puts before it.
        TypedCase{"1. e4", MoveLanguage::English, " e2-e4", ""},
        TypedCase{"1.Nf3!?", MoveLanguage::English, "Ng1-f3", ""},
        TypedCase{"1.Sf3", MoveLanguage::Deutsch, "Ng1-f3", ""},
        TypedCase{"3. Nf3", MoveLanguage::English, "",
                  "3. Nf3 : the game is at move 1, White to move"},
        TypedCase{"1... e4", MoveLanguage::English, "",
                  "1... e4 : the game is at move 1, White to move"},
        TypedCase{"1. e5", MoveLanguage::English, "", "This move (1. e5) not recognised"}),
    [](const ::testing::TestParamInfo<TypedCase>& info) {
        // Test names may hold just letters, digits and underscores and must differ from each
        // other. "1. e4" becomes "1__e4_English". The language is added because the same text,
        // such as "Nf3", occurs under two languages.
        std::string name;
        for (const char c : std::string_view(info.param.text)) {
            // The cast is needed because isalnum is undefined for a negative char.
            if (std::isalnum(static_cast<unsigned char>(c)))
                name += c;
            else
                name += c == '+' ? "Check" : "_";
        }
        switch (info.param.language) {
            case MoveLanguage::Deutsch:
                return name + "_Deutsch";
            case MoveLanguage::Espanol:
                return name + "_Espanol";
            default:
                return name + "_English";
        }
    });

TEST_F(TypedMoves, TwoKnightsForOneSquareAreAmbiguous) {
    // The pawn's move to d3 clears d2, so the knights on b1 and f3 can both go there.
    test_support::PlayMoves(session, {"d3", "d6", "Nf3", "e6"});
    EXPECT_EQ(Enter("Nd2"), TypedKeyAction::Refused);
    EXPECT_EQ(Message(), "Nd2 is ambiguous");
    EXPECT_EQ(Enter("bd2"), TypedKeyAction::Refused) << "a lower-case letter is a file";
    // Refused text is kept for mending, so it has to be dropped before a new move is typed from
    // the start.
    typed_.Drop();
    EXPECT_EQ(Enter("Nbd2"), TypedKeyAction::Played) << Message();
    EXPECT_EQ(session.app.currentNode->LongMove, "Nb1-d2");
}

TEST_F(TypedMoves, CastlingAndPromotion) {
    test_support::PlayMoves(session, {"e4", "e5", "Nf3", "Nc6", "Bc4", "Bc5"});
    // Typed with zeros, stored with capital letters O. The moves before have cleared f1 and g1, so
    // White may castle at once.
    EXPECT_EQ(Enter("0-0"), TypedKeyAction::Played) << Message();
    EXPECT_EQ(session.app.currentNode->LongMove, " O-O");

    StartFromSetUp({{"e7", piece::WhitePawn}, {"a1", piece::WhiteKing}, {"h5", piece::BlackKing}},
                   true);
    EXPECT_EQ(Enter("e8=N"), TypedKeyAction::Played) << Message();
    // File 5, rank 8 is e8. A knight there shows that the letter after the equals sign is obeyed
    // and no queen is put down by default.
    EXPECT_EQ(session.position.At(5, 8), piece::WhiteKnight);
}

TEST_F(TypedMoves, CtrlEnterMakesANewMoveAVariation) {
    EXPECT_EQ(Enter("d4", kCtrl), TypedKeyAction::Played);
    // Zero marks a move of a variation, even though this is the first move at this point and no
    // game move stands beside it.
    EXPECT_EQ(session.app.currentNode->IsGameMove, 0);
    test_support::PlayMoves(session, {"d5"});
    EXPECT_EQ(session.app.currentNode->IsGameMove, 0) << "the variation goes on";
}

TEST_F(TypedMoves, APickedPieceDoesNotHideTheOtherMoves) {
    // Picking a piece narrows the legal moves to that piece, here the knight on g1. The pawn move
    // e4 is not among them, so it can be found only after the full list has been built again.
    Pick("g1");
    ASSERT_FALSE(session.app.legalMoves.isFullList);
    EXPECT_EQ(Enter("e4"), TypedKeyAction::Played) << Message();
    EXPECT_EQ(session.app.currentNode->LongMove, " e2-e4");
    EXPECT_TRUE(session.app.legalMoves.isFullList);
}

TEST_F(TypedMoves, ANumberedMoveMustFitTheSideAndTheMoveNumber) {
    struct Row {
        const char* text;
        bool played;
    };
    // After 1. e4 e5 2. Nf3: Black's second move is due.
    const Row rows[] = {
        {"2... Nc6", true}, {"2...Nc6", true},   {"2. ... Nc6", true},
        {"2. Nc6", true},  // the dot alone is written before either side's move
        {"3. Nc6", false},  {"1... Nc6", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // Each row starts from a new game, because a row that was played has moved the game on.
        NewGame(session, false);
        RebuildLegalMoves(session);
        test_support::PlayMoves(session, {"e4", "e5", "Nf3"});
        MoveNode* before = session.app.currentNode;
        // Messages and typed text outlast a refused row. Left in place, they would be taken for
        // this row's message and the beginning of its move.
        platform.messages.clear();
        typed_.Drop();
        Enter(row.text);
        if (row.played) {
            EXPECT_EQ(session.app.currentNode->LongMove.Str(), "Nb8-c6");
            EXPECT_TRUE(platform.messages.empty()) << Message();
        } else {
            EXPECT_EQ(session.app.currentNode, before);
            EXPECT_EQ(Message(), std::string(row.text) + " : the game is at move 2, Black to move");
        }
    }
}

TEST_F(TypedMoves, BackspaceEscapeAndTheKeysThatAreNotForIt) {
    struct KeyStep {
        Key key;
        Modifiers modifiers;
        char character;
        TypedKeyAction action;
        const char* text;  // the typed text afterwards
    };
    // The rows build on one another, each starting from the text the row before has left. While
    // the text is empty, Enter, Backspace, space, full stop and Escape are not taken, so other
    // handlers can have them. Once there is text, a comma is refused, whereas Ctrl or Alt
    // combinations and keys such as F3 are still passed over and leave the text alone.
    const KeyStep steps[] = {
        {Key::Enter, kNone, '\0', TypedKeyAction::NotForTypedMove, ""},  // the list's Enter
        {Key::Backspace, kNone, '\0', TypedKeyAction::NotForTypedMove, ""},
        {Key::Other, kNone, ' ', TypedKeyAction::NotForTypedMove, ""},
        {Key::Other, kNone, '.', TypedKeyAction::NotForTypedMove, ""},
        {Key::Other, kShift, 'N', TypedKeyAction::Typed, "N"},
        {Key::Other, kNone, 'f', TypedKeyAction::Typed, "Nf"},
        {Key::Other, kNone, '4', TypedKeyAction::Typed, "Nf4"},
        {Key::Backspace, kNone, '\0', TypedKeyAction::Erased, "Nf"},
        {Key::Other, kCtrl, 'c', TypedKeyAction::NotForTypedMove, "Nf"},
        {Key::Other, kAlt, 'x', TypedKeyAction::NotForTypedMove, "Nf"},
        {Key::F3, kNone, '\0', TypedKeyAction::NotForTypedMove, "Nf"},
        {Key::PageUp, kNone, '\0', TypedKeyAction::NotForTypedMove, "Nf"},
        {Key::Other, kNone, ',', TypedKeyAction::Refused, "Nf"},
        {Key::Escape, kNone, '\0', TypedKeyAction::Dropped, ""},
        {Key::Escape, kNone, '\0', TypedKeyAction::NotForTypedMove, ""},
    };
    for (const KeyStep& step : steps) {
        EXPECT_EQ(TypedMoveKey(session, typed_, step.key, step.modifiers, step.character),
                  step.action)
            << "before " << step.text;
        EXPECT_EQ(typed_.Text(), step.text);
    }
    // Counted over all the steps, so a key that is merely passed over must not beep either.
    EXPECT_EQ(platform.beeps, std::vector<Beep>{Beep::Question}) << "for the comma only";
}

TEST_F(TypedMoves, TheTextHasItsLimit) {
    for (std::size_t i = 0; i < kTypedMoveLimit; ++i)
        EXPECT_TRUE(typed_.Type('a'));
    // At the limit Type returns false and leaves the text as it was, with nothing cut or replaced.
    EXPECT_FALSE(typed_.Type('b'));
    EXPECT_EQ(typed_.Text(), std::string(kTypedMoveLimit, 'a'));
}

TEST_F(TypedMoves, NothingIsPlayedWithoutAGameOrWhileSettingUp) {
    session.app.setUpMode = true;
    // The characters are still accepted in set-up mode; it is Enter that refuses. Unlike a move
    // that cannot be played, the text is thrown away and no message appears.
    EXPECT_EQ(Enter("e4"), TypedKeyAction::Refused);
    EXPECT_TRUE(typed_.Empty()) << "dropped: there is nothing to play it in";
    EXPECT_EQ(session.app.currentNode, session.app.rootNode);
    EXPECT_TRUE(platform.messages.empty());
}

}  // namespace
}  // namespace qor::shell_test
