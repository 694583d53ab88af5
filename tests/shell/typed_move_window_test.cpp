// Moves typed on the board with the keyboard: the text shown while it is typed, Enter playing
// it, the messages for what cannot be played, and the keys that keep their old meaning.
#include <QPlainTextEdit>
#include <QTest>

#include "shell/board_image.h"
#include "support/window_fixture.h"

namespace qor::testing {
namespace {

class TypedMoveWindow : public WindowTest {
  protected:
    BoardImage* TheBoard() const { return window->findChild<BoardImage*>("BoardImage"); }
    // Keys as the user types them: to the control that has the focus.
    void Type(const QString& text) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClicks(target, text);
    }
    void StartOnTheBoard() {
        NewGame();
        // A click on a piece (which picks it) gives the board the keyboard.
        Click("b1");
        ASSERT_TRUE(Board()->hasFocus());
    }
    std::string LastMessage() const {
        return platform.messages.empty() ? std::string() : platform.messages.back().text;
    }
};

TEST_F(TypedMoveWindow, TypedMovesArePlayedOneAfterAnother) {
    StartOnTheBoard();
    Type("Nf");
    EXPECT_EQ(TheBoard()->TypedMoveShown(), "Nf_");
    Press(Qt::Key_Backspace);
    EXPECT_EQ(TheBoard()->TypedMoveShown(), "N_");
    Type("f3");
    Press(Qt::Key_Return);
    EXPECT_EQ(CurrentLongMove(), "Ng1-f3");
    EXPECT_TRUE(TheBoard()->TypedMoveShown().isEmpty());
    EXPECT_EQ(LabelText("NextMove"), "After Nf3");
    EXPECT_TRUE(Board()->hasFocus()) << "the board keeps the keyboard for the next move";
    Type("e7e5");
    Press(Qt::Key_Enter);
    EXPECT_EQ(CurrentLongMove(), " e7-e5");
    EXPECT_EQ(GetSession().app.currentNode->Comment.Str(), "") << "nothing went to the comment";
    EXPECT_TRUE(platform.messages.empty()) << LastMessage();
}

TEST_F(TypedMoveWindow, WhatCannotBePlayedIsSaidAndStaysToBeMended) {
    StartOnTheBoard();
    Type("Qh5");
    Press(Qt::Key_Return);
    EXPECT_EQ(LastMessage(), "This move (Qh5) not recognised");
    EXPECT_EQ(GetSession().app.currentNode, GetSession().app.rootNode);
    EXPECT_EQ(TheBoard()->TypedMoveShown(), "Qh5_");
    Press(Qt::Key_Escape);
    EXPECT_TRUE(TheBoard()->TypedMoveShown().isEmpty());
    Type("e4");
    Press(Qt::Key_Return);
    EXPECT_EQ(CurrentLongMove(), " e2-e4");
}

TEST_F(TypedMoveWindow, CommandKeysKeepWorkingWhileAMoveIsTyped) {
    StartOnTheBoard();
    Type("d4");
    Press(Qt::Key_F9);
    EXPECT_TRUE(GetSession().settings.hintsOff);
    EXPECT_EQ(TheBoard()->TypedMoveShown(), "d4_");
    // Ctrl+Enter plays it as a variation.
    Press(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(CurrentLongMove(), " d2-d4");
    EXPECT_EQ(GetSession().app.currentNode->IsGameMove, 0);
    Press(Qt::Key_PageUp);
    EXPECT_EQ(GetSession().app.currentNode, GetSession().app.rootNode);
}

TEST_F(TypedMoveWindow, InGermanTheKnightIsS) {
    NewGame();
    GetSession().app.moveLanguage = MoveLanguage::Deutsch;
    Click("c2");
    Type("Sc3");
    Press(Qt::Key_Return);
    EXPECT_EQ(CurrentLongMove(), "Nb1-c3") << LastMessage();
}

TEST_F(TypedMoveWindow, LettersGoToTheCommentWhenItHasTheFocus) {
    NewGame();
    Drag("e2", "e4");
    auto* memo = window->findChild<QPlainTextEdit*>("CommentMemo");
    QTest::mouseClick(memo->viewport(), Qt::LeftButton);
    ASSERT_TRUE(memo->hasFocus()) << "clicked into";
    Type("Nf3");
    EXPECT_EQ(memo->toPlainText(), "Nf3");
    EXPECT_TRUE(TheBoard()->TypedMoveShown().isEmpty());
    EXPECT_EQ(CurrentLongMove(), " e2-e4");
}

}  // namespace
}  // namespace qor::testing
