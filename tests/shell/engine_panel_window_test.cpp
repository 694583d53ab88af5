// The engine analysis panel in the main window: opened from the Tools menu, it analyses the
// board and follows it, adds a line that the move list then marks, and shows an engine's
// fault in its status while the board and the game stay as they were.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <chrono>
#include <functional>

#include "shell/engine_panel.h"
#include "storage/server_game_record.h"
#include "support/window_fixture.h"
#include "tests/support/fake_engine.h"

namespace qor::testing {
namespace {

using test_support::FakeEngineScript;

// Drives the engine analysis panel inside the main window, with scripted engines that the tests
// write themselves. Each test stores its script's path in the session's engine settings, begins a
// game, opens the panel through its menu action and clicks Start. The engine's answers arrive only
// while the event loop runs, so the tests poll the widgets through WaitFor instead of reading them
// straight after a click. What they then check is the panel's list and status, the move list and
// the session's game.
class EnginePanelWindow : public WindowTest {
  protected:
    TEnginePanel* Open() {
        window->Action("Engineanalysis1")->trigger();
        auto* panel = window->findChild<TEnginePanel*>("TEnginePanel");
        // A missing panel is passed on as null, so that the caller's ASSERT_NE reports it. The
        // timeouts are set here, before a test can click Start.
        if (panel != nullptr) panel->Analysis().SetTimeouts({2000, 300, 300});
        return panel;
    }
    // Lets the event loop run (the panel's timer and notifier) until `done` or two seconds.
    bool WaitFor(const std::function<bool()>& done) {
        // The steady clock keeps the deadline right even if the system time is changed during the
        // wait.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        // The condition is tested before any event is handled, so one that already holds returns
        // at once. The 20 ms only limit one round: processEvents returns earlier when nothing is
        // pending, and the loop calls it again.
        while (!done() && std::chrono::steady_clock::now() < until)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        // Asked once more, because the last round of events may have met the condition just as the
        // time ran out.
        return done();
    }
    // Finds a child by both type and object name. A wrong name or type gives null, which most
    // callers dereference directly.
    template <class T>
    T* In(TEnginePanel* panel, const char* name) {
        return panel->findChild<T*>(name);
    }

    test_support::FakeEngines engines;
};

TEST_F(EnginePanelWindow, AnalysesFollowsAndAddsALine) {
    // The script answers by position: once the position it was given contains e2e4 it prints
    // Black's reply, otherwise White's first move. A changed line in the list therefore shows that
    // the panel sent the new position.
    GetSession().settings.engine.path = engines.Write(
        "by-position",
        {.onGo = "case \"$position\" in *e2e4*) echo 'info depth 8 score cp -20 pv c7c5 g1f3' ;;"
                 " *) echo 'info depth 9 score cp 30 pv e2e4 e7e5' ;; esac"});
    EXPECT_FALSE(window->Action("Engineanalysis1")->isEnabled()) << "needs a game";
    NewGame();
    TEnginePanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    auto* lines = In<QListWidget>(panel, "EngineLines");
    auto* start = In<QPushButton>(panel, "EngineStart");
    QTest::mouseClick(start, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return lines->count() == 1; }))
        << In<QLabel>(panel, "EngineStatus")->text().toStdString();
    // The moves e2e4 e7e5 are shown in short notation with their number, and 30 centipawns become
    // +0.30.
    EXPECT_EQ(lines->item(0)->text(), "+0.30   depth 9   1. e4 e5");
    EXPECT_EQ(start->text(), "Stop");

    // Start is not clicked again: the move on the board alone must make the running analysis go on
    // from the new position.
    Drag("e2", "e4");
    // The count is tested first, since item(0) is null while the list is empty.
    ASSERT_TRUE(
        WaitFor([&] { return lines->count() == 1 && lines->item(0)->text().contains("c5"); }));
    // The engine scores for the side to move, here Black, and the panel shows White's view: cp -20
    // becomes +0.20. The numbering starts with 1... because Black moves first in this line.
    EXPECT_EQ(lines->item(0)->text(), "+0.20   depth 8   1... c5 2. Nf3");
    const QString screenshots = QOR_SCREENSHOT_FOLDER;
    // Saving an image does not create folders, so the folder has to exist first.
    QDir().mkpath(screenshots);
    EXPECT_TRUE(panel->grab().save(QDir(screenshots).filePath("engine_panel.png")));

    QTest::mouseClick(In<QPushButton>(panel, "EngineAddLine"), Qt::LeftButton);
    // Adding the line leaves the board on e4; c5 only appears below it in the move list, marked
    // with "?".
    EXPECT_EQ(CurrentLongMove(), " e2-e4");
    EXPECT_TRUE(MoveListLines().contains("?  c5")) << MoveListLines().join("|").toStdString();
    EXPECT_TRUE(GetSession().app.modified);

    // The settings of the panel go to the settings; the engine starts again with them.
    In<QSpinBox>(panel, "EngineLineCount")->setValue(2);
    In<QSpinBox>(panel, "EngineThreads")->setValue(3);
    EXPECT_EQ(GetSession().settings.engine.lines, 2);
    EXPECT_EQ(GetSession().settings.engine.threads, 3);
    // The script prints a single line for each search whatever number is set, so one row is
    // expected although two lines are now asked for.
    EXPECT_TRUE(WaitFor([&] { return lines->count() == 1; }));
}

// The engine re-sorts its lines while the user looks at them: the line chosen is added,
// wherever it has moved to.
TEST_F(EnginePanelWindow, TheChosenLineIsAddedAfterTheEngineReSortsItsLines) {
    // Two rounds of output with half a second between them: first e4 leads d4, then d4 leads e4.
    // The pause leaves time to select a row before the order changes.
    GetSession().settings.engine.path = engines.Write(
        "re-sorts", {.onGo = "echo 'info depth 5 multipv 1 score cp 30 pv e2e4'; "
                             "echo 'info depth 5 multipv 2 score cp 20 pv d2d4'; sleep 0.5; "
                             "echo 'info depth 6 multipv 1 score cp 40 pv d2d4 d7d5'; "
                             "echo 'info depth 6 multipv 2 score cp 25 pv e2e4'"});
    NewGame();
    TEnginePanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    auto* lines = In<QListWidget>(panel, "EngineLines");
    QTest::mouseClick(In<QPushButton>(panel, "EngineStart"), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return lines->count() == 2; }));
    ASSERT_TRUE(lines->item(1)->text().contains("1. d4"));
    // The user picks the second line, 1. d4; then the engine puts it first.
    lines->setCurrentRow(1);
    ASSERT_TRUE(WaitFor([&] { return lines->item(0)->text().contains("d4"); }));
    // The selection moves from row 1 to row 0 along with d4. Had it stayed on row 1, the button
    // would add e4, which the last check rules out.
    EXPECT_EQ(lines->currentRow(), 0) << "the choice went with its line";
    QTest::mouseClick(In<QPushButton>(panel, "EngineAddLine"), Qt::LeftButton);
    EXPECT_TRUE(MoveListLines().contains("?  d4")) << MoveListLines().join("|").toStdString();
    EXPECT_FALSE(MoveListLines().contains("?  e4")) << MoveListLines().join("|").toStdString();
}

// The engine prints one line and then exits with code 3. That line must not stay in the list,
// there is nothing to add, and the button offers Start again.
TEST_F(EnginePanelWindow, AnEngineThatEndsLeavesAMessageAndTheGame) {
    GetSession().settings.engine.path =
        engines.Write("ends", {.onGo = "echo 'info depth 1 score cp 5 pv g1f3'; exit 3"});
    NewGame();
    Drag("d2", "d4");
    // Counted after d4 and before the panel opens, so any node the failed analysis added would
    // show up as a difference.
    const int nodes = GetSession().tree.NodeCount;
    TEnginePanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    QTest::mouseClick(In<QPushButton>(panel, "EngineStart"), Qt::LeftButton);
    auto* status = In<QLabel>(panel, "EngineStatus");
    ASSERT_TRUE(WaitFor([&] { return status->text().contains("ended"); }))
        << status->text().toStdString();
    EXPECT_EQ(status->text(), "Fake Engine 1.0: The engine has ended (exit code 3)");
    EXPECT_EQ(In<QListWidget>(panel, "EngineLines")->count(), 0);
    EXPECT_FALSE(In<QPushButton>(panel, "EngineAddLine")->isEnabled());
    EXPECT_EQ(In<QPushButton>(panel, "EngineStart")->text(), "Start");
    EXPECT_EQ(GetSession().tree.NodeCount, nodes);
    EXPECT_EQ(CurrentLongMove(), " d2-d4");
    // The board still takes moves.
    Drag("d7", "d5");
    EXPECT_EQ(CurrentLongMove(), " d7-d5");
}

// The refusal depends on a server record stored for the game file's path. Only the record is
// written; the session is linked to it by setting gameFileName to the same path.
TEST_F(EnginePanelWindow, AServerGameWhoseRulesForbidEnginesIsRefusedWithTheReason) {
    GetSession().settings.engine.path =
        engines.Write("quick", {.onGo = "echo 'info depth 9 score cp 30 pv e2e4 e7e5'"});
    NewGame();
    Session& s = GetSession();
    const std::filesystem::path file = folder.Path() / "ICCF" / "101.qor";
    // The subfolder is not there yet, and the record is written into it.
    std::filesystem::create_directories(file.parent_path());
    ServerGameRecord record;
    record.server = "ICCF";
    record.gameId = "101";
    record.noEngines = true;
    ASSERT_TRUE(WriteServerRecord(file, record));
    s.app.gameFileName = file.string();
    TEnginePanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    QTest::mouseClick(In<QPushButton>(panel, "EngineStart"), Qt::LeftButton);
    auto* status = In<QLabel>(panel, "EngineStatus");
    EXPECT_TRUE(WaitFor([&] { return status->text().contains("allows no engines"); }))
        << status->text().toStdString();
    EXPECT_EQ(status->text(),
              "Not analysed: ICCF allows no engines in game 101 while it is in progress");
    EXPECT_EQ(In<QListWidget>(panel, "EngineLines")->count(), 0);

    // The setting for finished games is the panel's, kept with the engine settings.
    auto* finished = panel->findChild<QCheckBox*>("EngineFinishedServerGames");
    ASSERT_NE(finished, nullptr);
    finished->setChecked(true);
    EXPECT_TRUE(s.settings.engine.finishedServerGames);
    // With the box ticked and a result in the header, the game counts as finished. The same record
    // then no longer blocks the analysis, and the engine's one line arrives.
    s.header.Result = GameResult::Draw;
    QTest::mouseClick(In<QPushButton>(panel, "EngineStart"), Qt::LeftButton);
    EXPECT_TRUE(WaitFor([&] { return In<QListWidget>(panel, "EngineLines")->count() == 1; }))
        << status->text().toStdString();
}

}  // namespace
}  // namespace qor::testing
