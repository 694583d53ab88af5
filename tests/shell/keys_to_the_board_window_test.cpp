// Where the keys go in a day of correspondence play: after opening, starting or moving about
// in a game the board takes them, so that the opponent's move can be typed at once (with its
// number as an e-mail writes it); the comment box takes them only when the user puts the caret
// there; a click on an empty square raises no box; a stamp on an earlier move asks first.
#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>

#include "shell/board_image.h"
#include "support/window_fixture.h"

namespace qor::testing {
namespace {

class KeysToTheBoard : public WindowTest {
  protected:
    BoardImage* TheBoard() const { return window->findChild<BoardImage*>("BoardImage"); }
    QPlainTextEdit* Memo() const { return window->findChild<QPlainTextEdit*>("CommentMemo"); }
    // Keys as the user types them: to the control that has the focus.
    void Type(const QString& text) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClicks(target, text);
    }
    // A game of three moves saved to a file; a new game then takes its place.
    std::filesystem::path SavedGame() {
        NewGame();
        Drag("e2", "e4");
        Drag("e7", "e5");
        Drag("g1", "f3");
        const std::filesystem::path file = folder.Path() / "Opponent.qor";
        platform.QueueSaveFile(file);
        window->RunCommand(Command::SaveAs);
        NewGame();
        return file;
    }
};

TEST_F(KeysToTheBoard, AfterEveryWayOfOpeningOrMovingTheTypedMoveIsPlayed) {
    const std::filesystem::path file = SavedGame();
    struct Way {
        const char* name;
        std::function<void()> open;
    };
    const Way ways[] = {{"File > Open",
                         [&] {
                             platform.QueueOpenFile(file);
                             window->RunCommand(Command::OpenGame);
                         }},
                        {"recent file", [&] { window->RunCommand(Command::OpenRecentFile, 1); }},
                        {"game details closed", [&] { window->RunCommand(Command::GameDetails); }},
                        {"back one move and forward", [&] {
                             window->RunCommand(Command::BackOneMove);
                             window->RunCommand(Command::NextGameMove);
                         }}};
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // The caret was in the comment before.
        QTest::mouseClick(Memo()->viewport(), Qt::LeftButton);
        ASSERT_TRUE(Memo()->hasFocus());
        way.open();
        ASSERT_EQ(GetSession().app.gameFileName.Str(), file.string());
        ASSERT_EQ(CurrentLongMove(), "Ng1-f3");
        EXPECT_TRUE(Board()->hasFocus());
        EXPECT_EQ(TheBoard()->StripShown(), "Type a move") << "where the keys go is shown";
        Type("Nc6");
        Press(Qt::Key_Return);
        EXPECT_EQ(CurrentLongMove(), "Nb8-c6");
        EXPECT_EQ(GetSession().app.currentNode->Parent->Comment.Str(), "") << "not a comment";
        EXPECT_TRUE(platform.messages.empty()) << platform.MessageTexts().front();
        // Taken back for the next way.
        Press(Qt::Key_F9, Qt::ShiftModifier);
        GetSession().app.modified = false;
    }
}

TEST_F(KeysToTheBoard, TheCommentTakesTheKeysOnlyWhenClickedOrTabbedInto) {
    NewGame();
    Drag("e2", "e4");
    EXPECT_FALSE(Memo()->hasFocus()) << "a move made with the mouse leaves the keys on the board";
    Type("e5");
    Press(Qt::Key_Return);
    EXPECT_EQ(CurrentLongMove(), " e7-e5");
    // A click puts the caret in the comment.
    QTest::mouseClick(Memo()->viewport(), Qt::LeftButton);
    ASSERT_TRUE(Memo()->hasFocus());
    EXPECT_TRUE(TheBoard()->StripShown().isEmpty()) << "the strip goes with the keys";
    Type("Nf3 next");
    EXPECT_EQ(GetSession().app.currentNode->Comment.Str(), "Nf3 next");
    EXPECT_EQ(CurrentLongMove(), " e7-e5");
}

TEST_F(KeysToTheBoard, TheOpponentsMoveIsTypedWithItsNumber) {
    NewGame();
    Drag("e2", "e4");
    Type("1... e5");
    Press(Qt::Key_Return);
    EXPECT_EQ(CurrentLongMove(), " e7-e5");
    Type("2.Nf3");
    Press(Qt::Key_Return);
    EXPECT_EQ(CurrentLongMove(), "Ng1-f3");
    // A number that does not fit is named, and the text stays to be mended.
    Type("3... Nc6");
    Press(Qt::Key_Return);
    EXPECT_EQ(platform.MessageTexts(),
              std::vector<std::string>{"3... Nc6 : the game is at move 2, Black to move"});
    EXPECT_EQ(TheBoard()->TypedMoveShown(), "3... Nc6_");
    for (int i = 0; i < 7; ++i)
        Press(Qt::Key_Backspace);
    Type("2... Nc6!?");
    EXPECT_EQ(TheBoard()->TypedMoveShown(), "32... Nc6!?_");
    Press(Qt::Key_Escape);
    Type("2... Nc6!?");
    Press(Qt::Key_Return);
    EXPECT_EQ(CurrentLongMove(), "Nb8-c6");
}

TEST_F(KeysToTheBoard, AClickOnAnEmptySquareRaisesNoBox) {
    NewGame();
    QTest::mouseClick(Memo()->viewport(), Qt::LeftButton);
    Click("e4");
    EXPECT_TRUE(platform.messages.empty()) << platform.MessageTexts().front();
    EXPECT_TRUE(Board()->hasFocus()) << "the click gives the board the keys";
    EXPECT_EQ(TheBoard()->StripShown(), "e4 : This square is empty");
    // The note gives way to what is typed next.
    Type("d4");
    EXPECT_EQ(TheBoard()->StripShown(), "d4_");
    Press(Qt::Key_Return);
    EXPECT_EQ(CurrentLongMove(), " d2-d4");
}

TEST_F(KeysToTheBoard, AStampOnAnEarlierMoveAsksAndNoKeepsTheGame) {
    NewGame();
    for (const char* move : {"e4", "e5", "Nf3", "Nc6", "Bb5"}) {
        Type(move);
        Press(Qt::Key_Return);
    }
    window->RunCommand(Command::BackOneMove);
    window->RunCommand(Command::BackOneMove);
    ASSERT_EQ(CurrentLongMove(), "Ng1-f3");
    platform.clipboard.reset();
    // The window's answer when the box is closed: No.
    Press(Qt::Key_F8);
    ASSERT_EQ(platform.questions.size(), 1u);
    EXPECT_EQ(platform.questions[0].text,
              "Make 2. Nf3 the last game move? 2... Nc6 and the move after it become a "
              "variation.");
    EXPECT_EQ(GetSession().app.currentNode->Sent.Str(), "");
    EXPECT_FALSE(platform.clipboard.has_value());
    window->RunCommand(Command::EndOfGame);
    EXPECT_EQ(CurrentLongMove(), "Bf1-b5") << "the game line is whole";
    // At the last game move F10 stamps at once.
    Press(Qt::Key_F10);
    EXPECT_EQ(platform.questions.size(), 1u);
    EXPECT_FALSE(GetSession().app.currentNode->Sent.Str().empty());
    EXPECT_TRUE(platform.clipboard.has_value());
}

}  // namespace
}  // namespace qor::testing
