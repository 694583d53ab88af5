// View > Opening tree and Library > Reference collections in the main window: a collection
// added and built with its progress, the pane following the board, a click on a move that
// plays it, the filters and the one-click opponent, and a double click on a game that opens
// it read-only, from where it is copied into a game file.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <chrono>

#include "shell/opening_tree_pane.h"
#include "shell/reference_collections_form.h"
#include "shell/reference_game_form.h"
#include "storage/game_file.h"
#include "support/window_fixture.h"
#include "tests/support/reference_collection.h"

namespace qor::testing {
namespace {

namespace fs = std::filesystem;

// Drives the opening tree pane and the collections form with commands and mouse clicks, and reads
// the outcome back from their labels and tables. AddCollection fills the form from the PGN named
// in pgn; the pane then answers for whatever position the board shows. File choices and answers to
// questions are queued on the fixture's platform before the click that asks for them. The tests
// let pending events run between a change and the reading of the pane.
class OpeningTreeWindow : public WindowTest {
  protected:
    // The PGN gets a folder to itself, so that a test can count the entries there and notice an
    // index file written beside it.
    void SetUp() override {
        WindowTest::SetUp();
        pgn = folder.Path() / "collections" / "refs.pgn";
        testing_reference::WriteText(pgn, testing_reference::kSmallCollection);
    }
    // The widgets are looked up by object name at each call. Tree, Games and Caption go through
    // this lookup without a null check, so they need a window that already has its pane.
    OpeningTreePane* Pane() const { return window->findChild<OpeningTreePane*>("OpeningTree"); }
    QTableWidget* Tree() const { return Pane()->findChild<QTableWidget*>("TreeTable"); }
    QTableWidget* Games() const { return Pane()->findChild<QTableWidget*>("GameTable"); }
    QString Caption() const { return Pane()->findChild<QLabel*>("TreeCaption")->text(); }
    TReferenceCollectionsForm* Form() const {
        return window->findChild<TReferenceCollectionsForm*>("TReferenceCollectionsForm");
    }
    // Library > Reference collections, Add with the PGN chosen, and the build that follows
    // until it has ended.
    void AddCollection() {
        // The file must be queued before the click on Add, which asks for it.
        platform.QueueOpenFile(pgn);
        window->RunCommand(Command::ReferenceCollections);
        ASSERT_NE(Form(), nullptr);
        ASSERT_TRUE(Form()->isVisible());
        QTest::mouseClick(Form()->findChild<QPushButton*>("AddButton"), Qt::LeftButton);
        // Waits in 200 steps of 20 ms, about four seconds, while events keep running. Building()
        // is asked first, so the state cell of row 0 is read only once no build is running.
        // Running out of steps is not a failure here; the checks in the calling test have to
        // notice it.
        for (int i = 0;
             i < 200 && (Form()->Building() ||
                         Form()->findChild<QTableWidget*>("CollectionTable")->item(0, 3)->text() !=
                             "up to date");
             ++i)
            QTest::qWait(20);
    }
    void ShowPane() {
        // The command is a toggle, so this helper expects the pane to be hidden when it is called.
        window->RunCommand(Command::OpeningTree);
        QApplication::processEvents();
        ASSERT_TRUE(Pane()->isVisible());
    }
    // The row of a move in the tree, or -1.
    int RowOf(const QString& move) const {
        // Pending events run first, so that the rows belong to the current position.
        QApplication::processEvents();
        for (int row = 0; row < Tree()->rowCount(); ++row)
            if (Tree()->item(row, 0)->text() == move) return row;
        return -1;
    }
    // Finds the row by the move's text, so it works in any sort order. Needs the pane to be
    // visible, because the click lands on the cell's place in the viewport.
    void ClickMove(const QString& move) {
        const int row = RowOf(move);
        ASSERT_GE(row, 0) << move.toStdString();
        QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          Tree()->visualItemRect(Tree()->item(row, 0)).center());
        QApplication::processEvents();
    }

    // The collection AddCollection adds. A test may point it at another file before that call.
    fs::path pgn;
};

TEST_F(OpeningTreeWindow, ACollectionAddedIsBuiltAndListedWithItsGames) {
    AddCollection();
    QTableWidget* table = Form()->findChild<QTableWidget*>("CollectionTable");
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->item(0, 0)->text(), "refs.pgn");
    EXPECT_EQ(table->item(0, 2)->text(), "5");
    EXPECT_EQ(table->item(0, 3)->text(), "up to date");
    EXPECT_EQ(Form()->findChild<QProgressBar*>("BuildGauge")->value(), 100);
    EXPECT_TRUE(Form()->findChild<QLabel*>("BuildProgress")->text().startsWith("Built"))
        << Form()->findChild<QLabel*>("BuildProgress")->text().toStdString();
    // The index stands in the working folder, not beside the PGN.
    EXPECT_TRUE(fs::exists(folder.Path() / "References"));
    // One entry means the PGN is still alone in its folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(pgn.parent_path()), fs::directory_iterator()),
              1);

    // Remove takes it off the list after the question, and the PGN stays.
    platform.QueueAnswer(Answer::Yes);
    // The question comes up during the click, so its answer is already waiting in the queue.
    QTest::mouseClick(Form()->findChild<QPushButton*>("RemoveButton"), Qt::LeftButton);
    EXPECT_EQ(table->rowCount(), 0);
    EXPECT_TRUE(fs::exists(pgn));
}

TEST_F(OpeningTreeWindow, ThePaneFollowsTheBoardAndAClickPlaysTheMove) {
    AddCollection();
    Form()->close();
    NewGame();
    ShowPane();
    EXPECT_TRUE(window->ActionOf(Command::OpeningTree)->isChecked());
    EXPECT_EQ(Caption(), "5 games in refs.pgn");
    ASSERT_EQ(Tree()->rowCount(), 4);  // three moves and the total
    EXPECT_EQ(Tree()->item(0, 0)->text(), "e4");
    EXPECT_EQ(Tree()->item(0, 1)->text(), "3");
    EXPECT_EQ(Tree()->item(3, 0)->text(), "All");

    // A click on a heading sorts by that column, a second one turns the order round.
    const auto moves = [this] {
        QStringList texts;
        for (int row = 0; row < Tree()->rowCount(); ++row)
            texts << Tree()->item(row, 0)->text();
        return texts;
    };
    QHeaderView* header = Tree()->horizontalHeader();
    // The middle of the third heading in viewport coordinates, away from the edges, where a press
    // would resize the column.
    const int scoreAt = header->sectionViewportPosition(2) + header->sectionSize(2) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(scoreAt, 5));
    // The total is no part of the sorting: \"All\" stays in the last row in both orders.
    EXPECT_EQ(moves(), QStringList({"d4", "e4", "Nf3", "All"}));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(scoreAt, 5));
    EXPECT_EQ(moves(), QStringList({"Nf3", "e4", "d4", "All"}));

    // The rows are still in the reversed order here, and the click finds e4 by its text.
    ClickMove("e4");
    EXPECT_EQ(CurrentLongMove(), " e2-e4");
    QApplication::processEvents();
    // The same 3 that the e4 row showed before the click: playing a move leads to the games
    // counted in its row.
    EXPECT_EQ(Caption(), "3 games in refs.pgn");
    EXPECT_GE(RowOf("e5"), 0);
    EXPECT_GE(RowOf("c5"), 0);
    EXPECT_EQ(Games()->rowCount(), 3);

    // A move made on the board moves the pane too.
    Drag("e7", "e5");
    QApplication::processEvents();
    // Of the three games after 1. e4, two went on with e5; the third is the one behind the c5 row.
    EXPECT_EQ(Caption(), "2 games in refs.pgn");
    ASSERT_GE(RowOf("Nf3"), 0);

    // The same command that showed the pane hides it, and the menu item's tick follows.
    window->RunCommand(Command::OpeningTree);
    EXPECT_FALSE(Pane()->isVisible());
    EXPECT_FALSE(window->ActionOf(Command::OpeningTree)->isChecked());
}

TEST_F(OpeningTreeWindow, AChangedPgnIsRefusedByThePaneAndRebuiltByTheForm) {
    AddCollection();
    Form()->close();
    NewGame();
    ShowPane();
    ASSERT_EQ(Caption(), "5 games in refs.pgn");

    // The old five games plus a sixth that opens with b3, a first move the tree did not have, so
    // the rebuilt index can be told from the old one by its count and by its moves.
    testing_reference::WriteText(pgn, std::string(testing_reference::kSmallCollection) +
                                          "[White \"A\"]\n[Black \"B\"]\n[Result \"0-1\"]\n\n"
                                          "1. b3 e5 0-1\n\n");
    // Moves the file time clearly forward, since two writes in quick succession could otherwise
    // carry the same time.
    fs::last_write_time(pgn, fs::last_write_time(pgn) + std::chrono::seconds(5));
    // A move on the board makes the pane ask the index again, and that is when the change shows.
    Drag("e2", "e4");
    QApplication::processEvents();
    // No rows from the outdated index are left standing beside the message.
    EXPECT_EQ(Tree()->rowCount(), 0);
    EXPECT_TRUE(Caption().contains("build it under Library > Reference collections"))
        << Caption().toStdString();

    // Opening the form brings the index up to date by itself.
    window->RunCommand(Command::ReferenceCollections);
    QTableWidget* table = Form()->findChild<QTableWidget*>("CollectionTable");
    // Both conditions are needed: a build may not have begun yet, in which case the state text is
    // what keeps the loop waiting.
    for (int i = 0; i < 200 && (Form()->Building() || table->item(0, 3)->text() != "up to date");
         ++i)
        QTest::qWait(20);
    EXPECT_EQ(table->item(0, 2)->text(), "6");
    // Back to the starting position, where b3 is a first move and the six games count.
    window->RunCommand(Command::BackOneMove);
    QApplication::processEvents();
    EXPECT_EQ(Caption(), "6 games in refs.pgn");
    EXPECT_GE(RowOf("b3"), 0);
}

TEST_F(OpeningTreeWindow, FiltersAndTheOpponentNarrowTheTree) {
    AddCollection();
    Form()->close();
    // Fills in the details form that NewGame brings up, so it has to be set first. Having played
    // White makes the Black player the opponent, which the button's text shows.
    details.fill = [](GameDetailsForm& form) {
        form.white = "Me, Myself";
        form.black = "Olsen, Olga";
        form.iPlayed = PlayedAs::White;
    };
    NewGame();
    ShowPane();
    auto* opponent = Pane()->findChild<QPushButton*>("OpponentButton");
    EXPECT_TRUE(opponent->isEnabled());
    EXPECT_EQ(opponent->text(), "Games of Olsen, Olga as Black");
    QTest::mouseClick(opponent, Qt::LeftButton);
    QApplication::processEvents();
    // The button sets the ordinary player filter: the name turns up in PlayerEdit, and the five
    // games shrink to the two with Olsen, Olga as Black.
    EXPECT_EQ(Caption(), "2 games in refs.pgn");
    EXPECT_EQ(Pane()->findChild<QLineEdit*>("PlayerEdit")->text(), "Olsen, Olga");

    QTest::mouseClick(Pane()->findChild<QPushButton*>("AllGamesButton"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(Caption(), "5 games in refs.pgn");

    // From 2005 on: two games; a year that is no number is named and changes nothing.
    auto* since = Pane()->findChild<QLineEdit*>("SinceEdit");
    since->setText("2005");
    // setText does not send editingFinished, so the signal a user's Enter would cause is sent by
    // hand.
    emit since->editingFinished();
    QApplication::processEvents();
    EXPECT_EQ(Caption(), "3 games in refs.pgn");  // 2005, 2006 and 2010
    since->setText("20x5");
    emit since->editingFinished();
    QApplication::processEvents();
    EXPECT_EQ(Pane()->findChild<QLabel*>("FilterError")->text(),
              "The first year must be a number such as 1990");
    // The filter from 2005 stays in force while the field holds text that cannot be read as a
    // year.
    EXPECT_EQ(Caption(), "3 games in refs.pgn");

    // The year is emptied first, so that the next count shows the draws filter alone: 5 games less
    // 1 draw gives 4.
    since->clear();
    emit since->editingFinished();
    Pane()->findChild<QCheckBox*>("DrawsBox")->setChecked(false);
    QApplication::processEvents();
    EXPECT_EQ(Caption(), "4 games in refs.pgn");
}

TEST_F(OpeningTreeWindow, ADoubleClickOpensTheGameReadOnlyAndItCopiesIntoAGameFile) {
    AddCollection();
    Form()->close();
    NewGame();
    ShowPane();
    ClickMove("e4");
    ASSERT_EQ(Games()->rowCount(), 3);

    // The third game of the list after 1. e4; the window title checked below depends on this row.
    const QRect cell = Games()->visualItemRect(Games()->item(2, 1));
    QTest::mouseClick(Games()->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTest::mouseDClick(Games()->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QApplication::processEvents();
    auto* form = window->findChild<TReferenceGameForm*>("TReferenceGameForm");
    // On failure the recorded messages are printed, as they may say why no game was opened.
    ASSERT_NE(form, nullptr) << ::testing::PrintToString(platform.MessageTexts());
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->windowTitle().startsWith("Meier, Hans - Olsen, O."))
        << form->windowTitle().toStdString();
    // The game opens at the position the board had, after one half-move, and not at its start.
    EXPECT_EQ(form->Game().Ply(), 1);
    EXPECT_EQ(form->findChild<QLabel*>("PlyLabel")->text(), "Half-move 1 of 4");
    QTest::mouseClick(form->findChild<QPushButton*>("ForwardButton"), Qt::LeftButton);
    EXPECT_EQ(form->Game().Ply(), 2);
    // The window's own game is untouched by the read-only one.
    EXPECT_EQ(CurrentLongMove(), " e2-e4");

    const fs::path file = folder.Path() / "meier-olsen.qor";
    // Queued before the click, which asks where to save.
    platform.QueueSaveFile(file);
    QTest::mouseClick(form->findChild<QPushButton*>("CopyIntoGameFile"), Qt::LeftButton);
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(platform.MessageTexts().back(), "Copied into " + file.string());
    form->close();
}

#ifdef QOR_REFERENCE_GAMES_SMALL
// The pane's picture for the README, over 20,000 generated games: the tree after 1. e4 with
// the opponent of the open game one click away.
TEST_F(OpeningTreeWindow, APictureOfTheTreeOverTwentyThousandGames) {
    // Replaces the small collection written by SetUp, and must come before AddCollection, which
    // queues this path.
    pgn = QOR_REFERENCE_GAMES_SMALL;
    ASSERT_TRUE(fs::exists(pgn));
    AddCollection();
    Form()->close();
    details.fill = [](GameDetailsForm& form) {
        form.white = "Me, Myself";
        form.black = "Olsen, Olga";
        form.iPlayed = PlayedAs::White;
    };
    NewGame();
    ShowPane();
    ClickMove("e4");
    EXPECT_TRUE(Caption().endsWith(" games in reference-games-20k.pgn")) << Caption().toStdString();
    EXPECT_EQ(Tree()->item(0, 0)->text(), "e5");
    EXPECT_EQ(Pane()->findChild<QPushButton*>("OpponentButton")->text(),
              "Games of Olsen, Olga as Black");
    // Saving a picture does not create missing folders.
    QDir().mkpath(QOR_SCREENSHOT_FOLDER);
    ASSERT_TRUE(window->grab().save(QDir(QOR_SCREENSHOT_FOLDER).filePath("opening-tree.png")));
}
#endif

}  // namespace
}  // namespace qor::testing
