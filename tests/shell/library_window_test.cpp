// The position library in the main window: Library > Load with its loading form and the
// menu-bar count, the LibHit button at each redraw, the hit list whose click opens the other
// game at the position, Ignore, Create with the depth dialog, and the move statistics popup.
// The logic behind them has its own tests; these check that the window shows it and passes
// the clicks on.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <initializer_list>

#include "core/refresh.h"
#include "game/game_tree.h"
#include "library/library_build.h"
#include "shell/library_forms.h"
#include "storage/game_file.h"
#include "support/window_fixture.h"

namespace qor::testing {
namespace {

namespace fs = std::filesystem;

// A game of the given moves ("e2-e4"), saved; a move given as "?e2-e4" starts a variation at
// the node before the last game move.
void WriteGame(const fs::path& file, std::initializer_list<std::string_view> moves,
               GameResult result = GameResult::Draw) {
    // The moves are played in a session with a headless platform of its own, so the window's open
    // game and the messages recorded on the fixture's platform stay out of it. The saved file is
    // all that is left behind.
    HeadlessPlatform platform;
    Session writer(platform);
    NewGame(writer, false);
    // The loop looks each move up in the list of legal moves, so the list has to fit the position
    // before the first search and again after every move played.
    RebuildLegalMoves(writer);
    for (std::string_view move : moves) {
        // Going to the parent makes the next move a second answer to the move before. In "e2-e4",
        // "c7-c5", "?e7-e5" the current node is c5 and its parent e4, so e7-e5 is stored beside
        // c5, and the moves after it go on in that variation. The list is not rebuilt here: the
        // search relies on GoToNode to leave it fitting the node.
        if (move.starts_with('?')) {
            move.remove_prefix(1);
            GoToNode(writer, *writer.app.currentNode->Parent, false);
        }
        const auto& list = writer.app.legalMoves.longList;
        // A line of the list holds more than the two squares, as in "Ng1-f3" or " e2-e4", so the
        // move is looked for inside the line and the first line that has it is played.
        const auto entry = std::find_if(list.begin(), list.end(), [&](const std::string& line) {
            return line.find(move) != std::string::npos;
        });
        // A fatal assertion leaves only this helper, not the test that called it. The file is then
        // not written, and the message names the move that was not found.
        ASSERT_NE(entry, list.end()) << move;
        AddOrFollowMove(writer, *entry);
        RebuildLegalMoves(writer);
    }
    // The result has to be in the header before the file is written, as the hit list shows and
    // counts it: WhiteWin appears there as "1-0".
    writer.header.Result = result;
    writer.header.IPlayed = PlayedAs::White;
    // Some tests put games into subfolders such as "club games", which do not exist yet in the
    // test's folder.
    fs::create_directories(file.parent_path());
    // The qualified name calls the program's own writer, not this helper of the same name.
    ASSERT_TRUE(qor::WriteGame(writer, file.string()));
}

// Draws the widget into a picture and stores it in the screenshot folder, which is made if need
// be. The suffix of the name decides the picture format, and a picture that cannot be saved fails
// the test.
void SaveScreenshot(QWidget* widget, const char* name) {
    const QString folderName = QOR_SCREENSHOT_FOLDER;
    QDir().mkpath(folderName);
    const QString file = QDir(folderName).filePath(name);
    ASSERT_TRUE(widget->grab().save(file)) << file.toStdString();
}

class LibraryWindow : public WindowTest {
  protected:
    // The library of the working folder, built as Library > Create builds it.
    void BuildLibrary() {
        // The library is built in a separate session, so only its files in the folder can reach
        // the window. A test has to trigger Load1, or start the window anew with loading on
        // startup, before the window knows of them.
        HeadlessPlatform builder;
        Session session(builder);
        LibraryCreation request;
        request.startFolder = folder.Path();
        ASSERT_TRUE(CreateLibrary(session, request).written);
    }
    void Open(const fs::path& file) {
        // The answer to the file dialog must be queued before the command asks for it. The check
        // of the file name afterwards stops a test whose game was not opened.
        platform.QueueOpenFile(file);
        window->RunCommand(Command::OpenGame);
        ASSERT_EQ(GetSession().app.gameFileName.Str(), file.string());
    }
    QToolButton* LibHit() const { return window->findChild<QToolButton*>("LibHit"); }
};

TEST_F(LibraryWindow, LoadShowsTheCountAndTheHitButtonOpensTheOtherGame) {
    // The two games part at Black's first move, but the variation 1... e5 2. Nf3 in the second
    // reaches the position where the first one ends.
    WriteGame(folder.Path() / "mine.qor", {"e2-e4", "e7-e5", "g1-f3"});
    WriteGame(folder.Path() / "club games" / "theirs.qor",
              {"e2-e4", "c7-c5", "?e7-e5", "g1-f3", "b8-c6"}, GameResult::WhiteWin);
    BuildLibrary();
    window->Action("Load1")->trigger();
    EXPECT_EQ(window->findChild<QAction*>("LibCountMenu")->text(), "2 Library files");
    // Both files were taken in, so the loading form does not stay up; it does when a file is left
    // out.
    EXPECT_FALSE(window->findChild<TLoadingForm*>("TLoadingForm")->isVisible());

    Open(folder.Path() / "mine.qor");
    // The game stands at its last move, 2. Nf3, reached in the other game's variation.
    EXPECT_TRUE(LibHit()->isVisible());
    // Both games hold this position, yet the count is 1: the open game is not a hit of its own.
    EXPECT_EQ(LibHit()->text(), "1 hit");
    window->RunCommand(Command::BackOneMove);
    EXPECT_TRUE(LibHit()->isVisible()) << "after 1... e5";
    window->RunCommand(Command::StartOfGame);
    EXPECT_FALSE(LibHit()->isVisible()) << "the start position is not stored";
    window->RunCommand(Command::EndOfGame);
    ASSERT_TRUE(LibHit()->isVisible());

    // The texts are copied while the hit list is open and checked after it has closed, when its
    // controls need no longer show them.
    struct Seen {
        QString caption, total, result, colour, players, next, folder, name;
        int rows = 0;
        std::array<int, 6> widths{};
        bool idHidden = false;
    } seen;
    // The timer has to be set before the button is clicked. That click returns only when the modal
    // hit list closes, so this function runs inside the list's own event loop.
    QTimer::singleShot(0, window.get(), [&] {
        auto* form = window->findChild<THitForm*>("THitForm");
        auto* grid = form->findChild<QTableWidget*>("hitGrid");
        seen.caption = form->windowTitle();
        seen.total = form->findChild<QLabel*>("Total")->text();
        seen.rows = grid->rowCount();
        for (int c = 0; c < 6; ++c)
            seen.widths[static_cast<std::size_t>(c)] = grid->columnWidth(c);
        seen.idHidden = grid->isColumnHidden(6);
        SaveScreenshot(window.get(), "library_hit_button.png");
        SaveScreenshot(form, "library_hit_list.png");
        // With no rows there are no items to read, and the checks below then fail on the row count
        // instead of a null pointer.
        if (seen.rows > 0) {
            seen.result = grid->item(0, 0)->text();
            seen.colour = grid->item(0, 1)->text();
            seen.players = grid->item(0, 2)->text();
            seen.next = grid->item(0, 3)->text();
            seen.folder = grid->item(0, 4)->text();
            seen.name = grid->item(0, 5)->text();
            // The click goes to the viewport, which is where a table receives its mouse events, at
            // the middle of the file name's cell.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                              grid->visualItemRect(grid->item(0, 5)).center());
        }
        if (form->isVisible()) form->done(QDialog::Rejected);  // never hang on the modal window
    });
    QTest::mouseClick(LibHit(), Qt::LeftButton);

    EXPECT_EQ(seen.caption, "Hit List  ( ? if variation )");
    EXPECT_EQ(seen.rows, 1);
    EXPECT_EQ(seen.result, "1-0");
    // The question mark is the one the caption explains: the hit was reached in a variation.
    EXPECT_EQ(seen.colour, "? White");
    EXPECT_EQ(seen.players, "") << "the test games have no names";
    EXPECT_EQ(seen.next, "2... Nc6") << "where the other game went on";
    EXPECT_EQ(seen.folder, QString::fromStdString((folder.Path() / "club games").string() + "/"));
    EXPECT_EQ(seen.name, "theirs.qor");
    EXPECT_EQ(seen.total, "1 White, 0 Drawn, 0 Black.");
    EXPECT_EQ(seen.widths, (std::array<int, 6>{44, 64, 180, 72, 240, 120}));
    EXPECT_TRUE(seen.idHidden);
    EXPECT_EQ(GetSession().app.gameFileName.Str(),
              (folder.Path() / "club games" / "theirs.qor").string());
    // The other game opens at the shared position, neither at its start nor at its last move, and
    // 2. Nf3 belongs to a variation there.
    EXPECT_EQ(CurrentLongMove(), "Ng1-f3");
    EXPECT_EQ(GetSession().app.currentNode->IsGameMove, 0);
    EXPECT_TRUE(LibHit()->isVisible()) << "the game first opened has the position too";
}

TEST_F(LibraryWindow, LoadOnStartupLoadsAtTheNextStart) {
    WriteGame(folder.Path() / "a.qor", {"d2-d4"});
    BuildLibrary();
    window->Action("LoadonStartup1")->trigger();
    EXPECT_TRUE(window->Action("LoadonStartup1")->isChecked());
    StartWindow();  // the settings file was written at the exit and is read again
    // The library is loaded some time after the start, so the test lets events run until the count
    // appears, for two seconds at most. The menu and its actions are looked up again because
    // StartWindow was called in between.
    const bool loaded = QTest::qWaitFor(
        [&] { return window->findChild<QAction*>("LibCountMenu")->isVisible(); }, 2000);
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(window->Action("LoadonStartup1")->isChecked());
    EXPECT_EQ(window->findChild<QAction*>("LibCountMenu")->text(), "1 Library files");
}

TEST_F(LibraryWindow, ATouchedGameIsListedInTheLoadingForm) {
    WriteGame(folder.Path() / "a.qor", {"d2-d4"});
    WriteGame(folder.Path() / "b.qor", {"d2-d4"});
    BuildLibrary();
    // The time is changed after the library was built and on the window's platform, so it differs
    // from the one stored for b.qor. The load then leaves that game out and counts a.qor with its
    // single position.
    platform.fileTimes[folder.Path() / "b.qor"] = DateTime{{2030, 1, 2}, 3, 4, 6};
    window->Action("Load1")->trigger();
    auto* form = window->findChild<TLoadingForm*>("TLoadingForm");
    // The trigger has returned while the form is still up, so its controls can be read directly,
    // without a timer as for the modal hit list.
    ASSERT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), "Loading Library");
    auto* omitted = form->findChild<QListWidget*>("Omitted");
    ASSERT_EQ(omitted->count(), 1);
    EXPECT_EQ(omitted->item(0)->text(), "b.qor");
    EXPECT_EQ(form->findChild<QLabel*>("Summary")->text(),
              "Library information from 1 files, 1 positions.");
    EXPECT_TRUE(form->findChild<QPushButton*>("exit")->isEnabled());
    form->hide();
}

TEST_F(LibraryWindow, IgnoreHidesTheButtonAndNeedsALoad) {
    // Triggering a checkable action sets its mark by itself, so the refusal also has to take the
    // mark off again.
    window->Action("Ignore1")->trigger();
    EXPECT_EQ(platform.MessageTexts(), std::vector<std::string>{"Library not yet loaded"});
    EXPECT_FALSE(window->Action("Ignore1")->isChecked());

    WriteGame(folder.Path() / "a.qor", {"d2-d4"});
    WriteGame(folder.Path() / "b.qor", {"d2-d4"});
    BuildLibrary();
    window->Action("Load1")->trigger();
    Open(folder.Path() / "a.qor");
    ASSERT_TRUE(LibHit()->isVisible());
    window->Action("Ignore1")->trigger();
    EXPECT_TRUE(window->Action("Ignore1")->isChecked());
    EXPECT_FALSE(LibHit()->isVisible());
    // The second press brings the hits back without another load.
    window->Action("Ignore1")->trigger();
    EXPECT_TRUE(LibHit()->isVisible());
}

TEST_F(LibraryWindow, SavingTheOpenGameStopsItsHitsInOtherGames) {
    WriteGame(folder.Path() / "a.qor", {"d2-d4"});
    WriteGame(folder.Path() / "b.qor", {"d2-d4"});
    BuildLibrary();
    window->Action("Load1")->trigger();
    Open(folder.Path() / "a.qor");
    // b.qor shares its position with a.qor alone. Once a.qor has been saved, the loaded library
    // gives no more hits from it, and b.qor is left with none.
    window->RunCommand(Command::Save);
    Open(folder.Path() / "b.qor");
    EXPECT_FALSE(LibHit()->isVisible());
}

TEST_F(LibraryWindow, CreateAsksTheDepthWritesTheFilesAndLoadsTheLibraryAtOnce) {
    WriteGame(folder.Path() / "games" / "a.qor", {"d2-d4", "d7-d5"});
    WriteGame(folder.Path() / "games" / "b.qor", {"e2-e4"});
    Open(folder.Path() / "games" / "b.qor");
    bool depthShown = false;
    // The depth dialog is modal and holds up the trigger below, so it is answered from a timer. If
    // it is still open after the OK button was pressed it is rejected, so that the test cannot
    // hang.
    QTimer::singleShot(0, window.get(), [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        depthShown = dialog != nullptr;
        if (dialog == nullptr) return;
        auto* choose = dialog->findChild<QLineEdit*>();
        // The preset depth is selected first, so that the typed 2 replaces it and is not added to
        // it.
        choose->selectAll();
        QTest::keyClicks(choose, "2");
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->objectName() == "BitBtn1" || button->text() == "OK") button->click();
        if (dialog->isVisible()) static_cast<QDialog*>(dialog)->reject();
    });
    window->Action("Create1")->trigger();
    EXPECT_TRUE(depthShown);
    EXPECT_EQ(platform.MessageTexts(),
              std::vector<std::string>{
                  "Library information from 2 games, 2 positions. The library is loaded."});
    // Two records of 128 bytes and two of 16, with nothing around them: 256 and 32 bytes. The
    // files lie in the working folder, not beside the open game in "games".
    EXPECT_EQ(fs::file_size(folder.Path() / "LibFile1.dat"), 2 * 128u);
    EXPECT_EQ(fs::file_size(folder.Path() / "LibFile2.dat"), 2 * 16u);
    // The program goes on with the new library and the game that was open.
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->findChild<QAction*>("LibCountMenu")->text(), "2 Library files");
    EXPECT_EQ(GetSession().app.gameFileName.Str(), (folder.Path() / "games" / "b.qor").string());
    EXPECT_EQ(CurrentLongMove(), " e2-e4");
    EXPECT_TRUE(window->findChild<QWidget*>("ValidBox")->isVisible());
    // The library answers at once: the other game's position after 1. d4 has a hit.
    window->RunCommand(Command::NewGame);
    Drag("d2", "d4");
    EXPECT_TRUE(LibHit()->isVisible());
}

TEST_F(LibraryWindow, MoveStatisticsCountsTheOpenGame) {
    WriteGame(folder.Path() / "a.qor", {"e2-e4", "e7-e5", "?c7-c5"});
    Open(folder.Path() / "a.qor");
    // Of the three moves e4 and e5 are game moves and c5 is a variation, which gives the total.
    // The second line counts only the answers at the current move, so the game is first taken to
    // 1. e4, where e5 and c5 follow.
    window->RunCommand(Command::StartOfGame);
    window->RunCommand(Command::NextGameMove);
    QString overall, at;
    QTimer::singleShot(0, window.get(), [&] {
        auto* form = window->findChild<TStatsForm*>("TStatsForm");
        overall = form->findChild<QLabel*>("Overall")->text();
        at = form->findChild<QLabel*>("At")->text();
        form->done(QDialog::Accepted);
    });
    window->Action("Movestatistics1")->trigger();
    EXPECT_EQ(overall, "Total : 2 game and 1 variation moves");
    EXPECT_EQ(at, "After e4 : 1 game and 1 variation moves");
}

}  // namespace
}  // namespace qor::testing
