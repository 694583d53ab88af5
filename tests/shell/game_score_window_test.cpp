// The game score pane of the main window: View > Game score, the pane following every change
// of the game, clicks and arrow keys that move the board.
#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QScrollBar>
#include <QTest>

#include "shell/comment_memo.h"
#include "shell/game_score_pane.h"
#include "support/window_fixture.h"
#include "tests/support/played_moves.h"

namespace qor::testing {
namespace {

class GameScoreWindow : public WindowTest {
  protected:
    GameScorePane* Pane() const { return window->findChild<GameScorePane*>("GameScore"); }
    // What the pane shows once it has caught up with the window.
    QString Shown() const {
        QApplication::processEvents();
        return Pane()->toPlainText();
    }
    void ShowPane() {
        window->RunCommand(Command::GameScore);
        QApplication::processEvents();
        ASSERT_TRUE(Pane()->isVisible());
    }
    void ClickMove(const MoveNode& node) {
        QApplication::processEvents();
        const QRect rect = Pane()->MoveRect(node.Id);
        ASSERT_FALSE(rect.isEmpty()) << node.LongMove.Str();
        QTest::mouseClick(Pane()->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    }
    // The move the pane highlights.
    std::int32_t Highlighted() const {
        QApplication::processEvents();
        const GameScore& score = Pane()->Shown();
        if (!score.current) return 0;
        return score.paragraphs[score.current->paragraph].runs[score.current->run].node;
    }
    MoveNode* Current() { return GetSession().app.currentNode; }
};

TEST_F(GameScoreWindow, ThePaneWidensTheWindowBesideAnUnchangedBoardAndIsRemembered) {
    const QSize plain = window->size();
    const QPoint boardAt = Board()->mapTo(window.get(), QPoint(0, 0));
    const QSize boardSize = Board()->size();
    EXPECT_FALSE(window->ActionOf(Command::GameScore)->isChecked());
    EXPECT_FALSE(Pane()->isVisible());

    ShowPane();
    EXPECT_TRUE(window->ActionOf(Command::GameScore)->isChecked());
    EXPECT_GE(window->width(), plain.width() + Pane()->width());
    EXPECT_EQ(window->height(), plain.height());
    EXPECT_EQ(Board()->mapTo(window.get(), QPoint(0, 0)), boardAt);
    EXPECT_EQ(Board()->size(), boardSize);
    EXPECT_GE(Pane()->mapTo(window.get(), QPoint(0, 0)).x(), boardAt.x() + boardSize.width());

    // The next start shows it again, at the same width.
    const QSize widened = window->size();
    StartWindow();
    EXPECT_TRUE(window->ActionOf(Command::GameScore)->isChecked());
    EXPECT_TRUE(Pane()->isVisible());
    EXPECT_EQ(window->size(), widened);

    window->RunCommand(Command::GameScore);
    EXPECT_FALSE(Pane()->isVisible());
    EXPECT_EQ(window->size(), plain);
}

TEST_F(GameScoreWindow, FollowsEveryChangeOfTheGameAtOnce) {
    ShowPane();
    NewGame();
    EXPECT_EQ(Shown(), "");
    Drag("e2", "e4");
    EXPECT_EQ(Shown(), "1.e4");
    EXPECT_EQ(Highlighted(), Current()->Id);
    Drag("e7", "e5");
    Drag("g1", "f3");
    EXPECT_EQ(Shown(), "1.e4 e5 2.Nf3");

    // A variation played from the position after 1.e4.
    Press(Qt::Key_PageUp);
    Press(Qt::Key_PageUp);
    Drag("c7", "c5");
    EXPECT_EQ(Shown(), "1.e4 e5\n(1...c5)\n2.Nf3");
    EXPECT_EQ(Highlighted(), Current()->Id);

    // Its comment, typed into the comment box.
    auto* comment = window->findChild<CommentMemo*>();
    ASSERT_NE(comment, nullptr);
    comment->setFocus();
    QTest::keyClicks(comment, "Sharper");
    EXPECT_EQ(Shown(), "1.e4 e5\n(1...c5 Sharper)\n2.Nf3");

    // Killed again.
    Press(Qt::Key_PageUp);
    platform.QueueAnswer(Answer::Ok);
    window->RunCommand(Command::KillVariation);
    EXPECT_EQ(Shown(), "1.e4 e5 2.Nf3");
    EXPECT_EQ(Highlighted(), Current()->Id);  // e4, where the board stands

    // Another variation, taken back with Delete last move.
    Drag("d7", "d5");
    EXPECT_EQ(Shown(), "1.e4 e5\n(1...d5)\n2.Nf3");
    Press(Qt::Key_F9, Qt::ShiftModifier);
    EXPECT_EQ(Shown(), "1.e4 e5 2.Nf3");

    // The game line marked shorter leaves the rest as analysis after it.
    Press(Qt::Key_PageDown);
    window->RunCommand(Command::GameToVariation);
    EXPECT_EQ(Shown(), "1.e4 e5\n(2.Nf3)");

    // Saved, replaced by a new game, and opened again.
    const std::filesystem::path file = folder.Path() / "score.qor";
    platform.QueueSaveFile(file);
    window->RunCommand(Command::SaveAs);
    NewGame();
    EXPECT_EQ(Shown(), "");
    platform.QueueOpenFile(file);
    window->RunCommand(Command::OpenGame);
    ASSERT_EQ(GetSession().app.gameFileName.Str(), file.string());
    EXPECT_EQ(Shown(), "1.e4 e5\n(2.Nf3)");
    EXPECT_EQ(Highlighted(), Current()->Id);  // the end of the game line, e5

    // Back to the start: nothing is highlighted; a new game empties the pane.
    window->RunCommand(Command::StartOfGame);
    EXPECT_EQ(Highlighted(), 0);
    NewGame();
    EXPECT_EQ(Shown(), "");
}

TEST_F(GameScoreWindow, ClicksAndArrowKeysMoveTheBoard) {
    ShowPane();
    NewGame();
    Drag("e2", "e4");
    Drag("e7", "e5");
    Drag("g1", "f3");
    MoveNode* e4 = GetSession().app.rootNode->FirstChild;
    MoveNode* e5 = e4->FirstChild;
    MoveNode* nf3 = e5->FirstChild;
    Press(Qt::Key_PageUp);
    Press(Qt::Key_PageUp);
    Drag("c7", "c5");
    MoveNode* c5 = Current();

    ClickMove(*e5);
    EXPECT_EQ(Current(), e5);
    EXPECT_TRUE(LabelText("NextMove").contains("e5"));
    EXPECT_EQ(Highlighted(), e5->Id);
    EXPECT_TRUE(Pane()->hasFocus());

    struct Step {
        int key;
        MoveNode* to;
    };
    const std::vector<Step> steps = {
        {Qt::Key_Right, nf3}, {Qt::Key_Left, e5}, {Qt::Key_Down, c5},
        {Qt::Key_Up, e5},     {Qt::Key_Left, e4}, {Qt::Key_Left, GetSession().app.rootNode},
    };
    for (const Step& step : steps) {
        Press(step.key);
        EXPECT_EQ(Current(), step.to) << step.key;
        EXPECT_TRUE(Pane()->hasFocus()) << step.key;
    }
    // Nowhere further back: the warning beep, and the board stays.
    platform.beeps.clear();
    Press(Qt::Key_Left);
    EXPECT_EQ(Current(), GetSession().app.rootNode);
    EXPECT_EQ(platform.beeps, std::vector<Beep>{Beep::Warning});

    ClickMove(*c5);
    EXPECT_EQ(Current(), c5);
    EXPECT_TRUE(LabelText("NextMove").contains("c5"));
}

TEST_F(GameScoreWindow, KeepsTheCurrentMoveInView) {
    ShowPane();
    NewGame();
    // A long game: the knights go out and back again, 200 moves each.
    for (int i = 0; i < 100; ++i)
        test_support::PlayMoves(GetSession(), {"Nf3", "Nf6", "Ng1", "Ng8"});
    window->RunCommand(Command::EndOfGame);
    QApplication::processEvents();
    const QRect view = Pane()->viewport()->rect();
    ASSERT_GT(Pane()->verticalScrollBar()->maximum(), 0) << "the score is longer than the pane";
    EXPECT_TRUE(view.contains(Pane()->MoveRect(Current()->Id)));

    window->RunCommand(Command::StartOfGame);
    QApplication::processEvents();
    EXPECT_EQ(Pane()->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(view.contains(Pane()->MoveRect(GetSession().app.rootNode->FirstChild->Id)));
}

}  // namespace
}  // namespace qor::testing
