// Moves entered with the mouse on the main window's board: synthesized presses and releases
// travel the window's own event path into the move entry.
#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QTest>

#include "support/window_fixture.h"

namespace qor::testing {
namespace {

class ShellMoveEntry : public WindowTest {
  protected:
    // Plays the moves by dragging and stops at the first one that raises a message, so that a test
    // does not go on from a wrong position. The message text is read only on failure, when there
    // is one.
    void Play(std::initializer_list<std::pair<std::string_view, std::string_view>> moves) {
        for (const auto& [from, to] : moves) {
            Drag(from, to);
            ASSERT_TRUE(platform.messages.empty())
                << from << "-" << to << ": " << platform.messages.back().text;
        }
    }
    QStringList LinesContaining(const QString& text) const { return MoveListLines().filter(text); }
};

TEST_F(ShellMoveEntry, DraggingAPawnPlaysTheMove) {
    NewGame();
    Drag("e2", "e4");
    EXPECT_EQ(CurrentLongMove(), " e2-e4");
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_TRUE(LabelText("NextMove").startsWith("After ")) << LabelText("NextMove").toStdString();
    EXPECT_EQ(LabelText("NextMove2"), "1: Black to move");
    // The list already belongs to the opponent: after 1. e4 Black has 16 pawn moves and 4 knight
    // moves.
    EXPECT_EQ(LabelText("MovesTitle"), "20 valid moves");
    EXPECT_TRUE(GetSession().app.modified);
}

TEST_F(ShellMoveEntry, ClickingAPieceAndThenItsTargetPlaysTheMove) {
    NewGame();
    Click("g1");
    // The first click only picks the piece up and narrows the list; the move is played by the
    // second.
    EXPECT_EQ(LabelText("MovesTitle"), "2 moves from g1");
    Click("f3");
    EXPECT_EQ(CurrentLongMove(), "Ng1-f3");
    EXPECT_TRUE(platform.messages.empty()) << platform.messages.back().text;
    EXPECT_EQ(LabelText("NextMove2"), "1: Black to move");
}

TEST_F(ShellMoveEntry, DraggingTheKingTwoFilesCastlesWhateverTheDropRank) {
    // Only the file of the drop counts. Dropped on g1 or on g2, the king castles and ends on g1.
    for (std::string_view drop : {"g1", "g2"}) {
        SCOPED_TRACE(drop);
        NewGame();
        Play({{"e2", "e4"}, {"e7", "e5"}, {"g1", "f3"}, {"b8", "c6"}, {"f1", "c4"}, {"f8", "c5"}});
        Drag("e1", drop);
        EXPECT_TRUE(platform.messages.empty());
        EXPECT_EQ(CurrentLongMove(), " O-O");
        // Files and ranks count from 1, so (7, 1) is g1.
        EXPECT_EQ(GetSession().position.At(7, 1), piece::WhiteKing) << "the king stands on g1";
    }
}

TEST_F(ShellMoveEntry, APawnOnTheSeventhOffersItsPromotions) {
    NewGame();
    // 1. e4 f5 2. exf5 Kf7 3. f6 Ke6 4. fxe7 Kf7: a white pawn on e7, e8 empty.
    Play({{"e2", "e4"},
          {"f7", "f5"},
          {"e4", "f5"},
          {"e8", "f7"},
          {"f5", "f6"},
          {"f7", "e6"},
          {"f6", "e7"},
          {"e6", "f7"}});
    const std::string before = CurrentLongMove();
    // Four moves lead from e7 to e8, one for each piece the pawn can become, so the two squares
    // alone do not settle which is meant. The drag leaves the choice to the list.
    Drag("e7", "e8");
    ASSERT_EQ(platform.MessageTexts(),
              std::vector<std::string>{
                  "There are several options available - please choose from the list"});
    EXPECT_EQ(CurrentLongMove(), before) << "nothing was played";
    // The pawn could also promote by taking on d8 or f8. Those lines name other target squares, so
    // looking for "e8" leaves just the four straight promotions.
    const QStringList promotions = LinesContaining("e8");
    EXPECT_EQ(promotions.size(), 4) << MoveListLines().join(" | ").toStdString();
    for (const QString& line : promotions)
        EXPECT_TRUE(line.contains('=')) << line.toStdString();
}

TEST_F(ShellMoveEntry, ClickingAPieceNarrowsTheListToItsMoves) {
    NewGame();
    Click("g1");
    EXPECT_EQ(LabelText("MovesTitle"), "2 moves from g1");
    // The knight can reach f3 and h3; its third square, e2, is taken by its own pawn.
    EXPECT_EQ(MoveListLines().size(), 2);
    for (const QString& line : MoveListLines())
        EXPECT_TRUE(line.contains("f3") || line.contains("h3"));
    // The same knight again gives the same list; a pawn has its own.
    Click("g1");
    EXPECT_EQ(LabelText("MovesTitle"), "2 moves from g1");
    // With the knight picked, a click on another piece of the same side picks that piece instead.
    // It is not tried as a move from g1 to e2.
    Click("e2");
    EXPECT_EQ(LabelText("MovesTitle"), "2 moves from e2");
}

TEST_F(ShellMoveEntry, DroppingBackOnTheSameSquareKeepsTheNarrowedList) {
    NewGame();
    // Press and release on one square amount to a click: the piece stays picked, no move is tried
    // and the game remains at its root.
    Drag("g1", "g1");
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(LabelText("MovesTitle"), "2 moves from g1");
    EXPECT_EQ(GetSession().app.currentNode, GetSession().app.rootNode);
}

TEST_F(ShellMoveEntry, RefusedPicksAndDropsSayWhy) {
    struct Case {
        std::string_view from;
        std::string_view to;
        std::string message;
    };
    // The first case fails with the piece picked, as Black is not to move, the second with the
    // square it is dropped on.
    const Case cases[] = {
        {"e7", "e5", "e7 : Not its turn to move!"},
        {"e2", "e5", "e2 to e5, this is not a valid move"},
    };
    NewGame();
    for (const Case& c : cases) {
        // Each case has to see its own message only, as the platform collects them all.
        platform.messages.clear();
        Drag(c.from, c.to);
        EXPECT_EQ(platform.MessageTexts(), std::vector<std::string>{c.message});
        // A refused drag also ends the narrowing to one piece, so all 20 first moves are listed
        // again.
        EXPECT_EQ(LabelText("MovesTitle"), "20 valid moves") << "the full list is back";
    }
    // A drop beside the board.
    platform.messages.clear();
    // Drag takes the names of two squares, so a drop outside them is made from a separate press
    // and release. The press on e2 is a valid pick, and the message comes from the release.
    QTest::mousePress(Board(), Qt::LeftButton, Qt::NoModifier, SquareCentre("e2"));
    QTest::mouseRelease(Board(), Qt::LeftButton, Qt::NoModifier, QPoint(400, 360));
    EXPECT_EQ(platform.MessageTexts(), std::vector<std::string>{"Please keep on the board"});
}

TEST_F(ShellMoveEntry, ChoosingALineOfTheListPlaysItAndCtrlMakesAVariation) {
    NewGame();
    auto* list = window->findChild<QListWidget*>("ValidBox");
    // The place of a line is worked out anew for each click, because the list changes with every
    // move. The text must fit exactly one line, or the click could play a different move.
    const auto lineRect = [&](const QString& move) {
        const QList<QListWidgetItem*> found = list->findItems(move, Qt::MatchContains);
        EXPECT_EQ(found.size(), 1) << move.toStdString();
        return list->visualItemRect(found.front());
    };
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, lineRect("Nf3").center());
    EXPECT_EQ(CurrentLongMove(), "Ng1-f3");
    EXPECT_EQ(GetSession().app.currentNode->IsGameMove, 1);
    // Back to the start; a new first move chosen with Ctrl stays a variation.
    window->RunCommand(Command::StartOfGame);
    // The game already has 1. Nf3 as its first game move. With Ctrl held, 1. d4 is stored beside
    // it and does not become a game move.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      lineRect("d4").center());
    EXPECT_EQ(CurrentLongMove(), " d2-d4");
    EXPECT_EQ(GetSession().app.currentNode->IsGameMove, 0);
    // Enter plays the selected line.
    window->RunCommand(Command::StartOfGame);
    // The key goes to the list itself, with the line selected beforehand, so no mouse position is
    // involved.
    list->setFocus();
    list->setCurrentItem(list->findItems("c4", Qt::MatchContains).front());
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(CurrentLongMove(), " c2-c4");
}

// The second click of a double click lands on the refreshed list and plays nothing, however
// the platform reports it; a click after the double-click time plays again.
TEST_F(ShellMoveEntry, ADoubleClickOnTheListPlaysOneMove) {
    struct Step {
        QEvent::Type type;
        int time;  // milliseconds
    };
    using Steps = std::vector<Step>;
    // The usual order: the second press is reported as a double click only, 150 ms after the first
    // press.
    const Steps doubleClick = {{QEvent::MouseButtonPress, 1000},
                               {QEvent::MouseButtonRelease, 1050},
                               {QEvent::MouseButtonDblClick, 1150},
                               {QEvent::MouseButtonRelease, 1200}};
    // Here the second press arrives as an ordinary press too, at the same time as the double
    // click. Ignoring double click events alone would therefore let a second move through.
    const Steps withSecondPress = {{QEvent::MouseButtonPress, 1000},
                                   {QEvent::MouseButtonRelease, 1050},
                                   {QEvent::MouseButtonPress, 1150},
                                   {QEvent::MouseButtonDblClick, 1150},
                                   {QEvent::MouseButtonRelease, 1200}};
    for (const Steps& steps : {doubleClick, withSecondPress}) {
        GetSession().app.modified = false;  // no save question for the game before
        NewGame();
        auto* list = window->findChild<QListWidget*>("ValidBox");
        // The point is kept for all the events. After the first move the list holds the replies,
        // and the same point lies on one of them, so a second press would play it if it were not
        // held back.
        const QPoint at = list->visualItemRect(list->item(0)).center();
        for (const Step& step : steps) {
            // The events are built by hand because their order and their times are what is tested.
            // On a release the button let go is named, but none is held down any more.
            QMouseEvent event(
                step.type, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                step.type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                Qt::NoModifier);
            event.setTimestamp(static_cast<quint64>(step.time));
            QApplication::sendEvent(list->viewport(), &event);
        }
        ASSERT_NE(GetSession().app.currentNode, GetSession().app.rootNode);
        // The parent of the current move is the root, so exactly one move has been played since
        // the new game.
        EXPECT_EQ(GetSession().app.currentNode->Parent, GetSession().app.rootNode)
            << "one move played, not two";
        // Long after, a click is a click again.
        QMouseEvent later(QEvent::MouseButtonPress, at, list->viewport()->mapToGlobal(at),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        // This is 3850 ms after the second press of the double click, well beyond the double-click
        // time.
        later.setTimestamp(5000);
        QApplication::sendEvent(list->viewport(), &later);
        // The press alone, with no release after it, has played a reply, so the current move no
        // longer hangs on the root.
        EXPECT_NE(GetSession().app.currentNode->Parent, GetSession().app.rootNode);
    }
}

TEST_F(ShellMoveEntry, DraggingWithCtrlHeldStoresANewMoveAsAVariation) {
    NewGame();
    // Even as the first move of an empty game, with no game move beside it, a move dragged with
    // Ctrl stays a variation.
    Drag("d2", "d4", Qt::ControlModifier);
    EXPECT_EQ(CurrentLongMove(), " d2-d4");
    EXPECT_EQ(GetSession().app.currentNode->IsGameMove, 0);
}

}  // namespace
}  // namespace qor::testing
