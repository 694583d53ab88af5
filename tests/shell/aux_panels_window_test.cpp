// The small panels and dialogs of the main window driven through their controls: auto play's
// rate limits and Esc, the calendar's step from December to January, the depth dialog's
// message, the last few moves with their double click, the move language dialog; and
// screenshots of the panels.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "shell/autoplay_form.h"
#include "shell/panel_forms.h"
#include "support/window_fixture.h"

namespace qor::testing {
namespace {

using AuxPanels = WindowTest;

// The name's ending picks the image format. A failed ASSERT_TRUE leaves only this helper: the test
// is marked as failed, but its next line still runs.
void SaveScreenshot(QWidget* widget, const char* name) {
    const QString folderName = QOR_SCREENSHOT_FOLDER;
    QDir().mkpath(folderName);
    const QString file = QDir(folderName).filePath(name);
    ASSERT_TRUE(widget->grab().save(file)) << file.toStdString();
    std::printf("screenshot: %s\n", qPrintable(file));
}

// Three layers are checked together here: the form's own buttons and keys, the main window's timer
// that makes the steps, and the panels that give way while the form is open.
TEST_F(AuxPanels, AutoPlayRateLimitsPauseByEscAndStep) {
    NewGame();
    Drag("e2", "e4");
    Drag("e7", "e5");
    // Back at the root there are two moves left to step through; at the end of the game the wait
    // below would have no step to see.
    window->RunCommand(Command::StartOfGame);
    auto* timer = window->findChild<QTimer*>("Timer");
    auto* validBox = window->findChild<QWidget*>("ValidBox");

    // Filled while the form is open and checked after it has closed. The defaults are values the
    // checks refuse, so a lambda that never ran shows up as failures.
    struct Seen {
        bool shown = false;
        int startInterval = 0;
        bool moveListHidden = false;
        int after14 = 0;
        std::vector<Beep> beepsAfter14;
        std::vector<Beep> beepsAfter15;
        QString rate;
        bool pausedByEsc = false;
        QString pauseCaption;
        bool resumedByEsc = false;
        std::string movedTo;
        bool closedByCancel = false;
    } seen;
    // Posted before trigger(), which doesn't return while the modal form is open; the zero timer
    // fires in the form's own event loop.
    QTimer::singleShot(0, window.get(), [&] {
        auto* form = window->findChild<TAutoplay*>("TAutoplay");
        seen.shown = form->isVisible();
        seen.startInterval = timer->interval();
        seen.moveListHidden = !validBox->isVisible();
        // Fourteen clicks take the interval from 3000 to 200 ms, which is 2800 / 14 = 200 ms a
        // click.
        auto* faster = form->findChild<QToolButton*>("Up");
        for (int i = 0; i < 14; ++i)
            QTest::mouseClick(faster, Qt::LeftButton);
        seen.after14 = timer->interval();
        // A copy taken before the next click, because platform.beeps goes on collecting and the
        // two states are compared separately.
        seen.beepsAfter14 = platform.beeps;
        // One more step would make the interval 0. The click is refused with a single warning beep
        // and the interval stays at 200 ms.
        QTest::mouseClick(faster, Qt::LeftButton);
        seen.beepsAfter15 = platform.beeps;
        // One step slower from 200 ms gives 400 ms, shown as "0.40 secs". Had the refused click
        // changed the interval, this text would differ.
        QTest::mouseClick(form->findChild<QToolButton*>("Down"), Qt::LeftButton);
        seen.rate = form->findChild<QLabel*>("Rate")->text();
        // Esc closes an ordinary QDialog. Here it has to toggle the pause instead and leave the
        // form open, since the second Esc and the Cancel button still need it.
        QTest::keyClick(form, Qt::Key_Escape);
        seen.pausedByEsc = GetSession().app.autoplayPaused;
        seen.pauseCaption = form->findChild<QPushButton*>("Pause")->text();
        QTest::keyClick(form, Qt::Key_Escape);
        seen.resumedByEsc = !GetSession().app.autoplayPaused;
        // At 0.4 seconds a step comes soon.
        static_cast<void>(QTest::qWaitFor(
            [&] { return GetSession().app.currentNode != GetSession().app.rootNode; }, 5000));
        // The result of the wait is dropped, so a timeout shows here: the game would still stand
        // at the root and not after the first move.
        seen.movedTo = CurrentLongMove();
        SaveScreenshot(window.get(), "autoplay.png");
        SaveScreenshot(form, "autoplay_window.png");
        QTest::mouseClick(form->findChild<QPushButton*>("Cancel"), Qt::LeftButton);
        seen.closedByCancel = !form->isVisible();
        if (form->isVisible()) form->done(QDialog::Rejected);  // never hang on the modal window
    });
    // Returns once the lambda has closed the form, so everything below sees the state after auto
    // play.
    window->Action("AutoPlayMenu")->trigger();

    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.startInterval, 3000);
    EXPECT_TRUE(seen.moveListHidden);
    EXPECT_EQ(seen.after14, 200);
    EXPECT_TRUE(seen.beepsAfter14.empty());
    EXPECT_EQ(seen.beepsAfter15, std::vector<Beep>{Beep::Warning});
    EXPECT_EQ(seen.rate, "0.40 secs");
    EXPECT_TRUE(seen.pausedByEsc);
    EXPECT_EQ(seen.pauseCaption, "Resume");
    EXPECT_TRUE(seen.resumedByEsc);
    // The long form of a pawn move has a blank where a piece move has its letter, as in "Ng1-f3".
    EXPECT_EQ(seen.movedTo, " e2-e4");
    // Cancel: the window gone, the timer idle again, the move list back.
    EXPECT_TRUE(seen.closedByCancel);
    // The form is hidden on closing, not deleted: the window still finds it under its name.
    EXPECT_FALSE(window->findChild<TAutoplay*>("TAutoplay")->isVisible());
    EXPECT_FALSE(GetSession().app.autoplayRunning);
    // The same timer serves the idle state, so its interval has to go back to 60000 ms and not
    // stay at auto play's 400.
    EXPECT_EQ(timer->interval(), 60000);
    EXPECT_TRUE(validBox->isVisible());
    EXPECT_TRUE(window->findChild<QWidget*>("MovesTitle")->isVisible());
    EXPECT_FALSE(window->findChild<QWidget*>("LastFewBox")->isVisible());
}

TEST_F(AuxPanels, CalendarStepsFromDecemberToJanuaryOfTheNextYear) {
    window->Action("Calendar2")->trigger();
    auto* group = window->findChild<QWidget*>("CalendarGroup");
    ASSERT_TRUE(group->isVisible());
    EXPECT_TRUE(window->Action("Calendar2")->isChecked());
    auto* current = group->findChild<QLineEdit*>("CurrentDate");
    auto* tabs = group->findChild<QTabBar*>("TabSet1");
    auto* year = group->findChild<QScrollBar*>("ScrollBar1");
    EXPECT_EQ(current->text(), "Mar 1999");  // the day the program started

    // The tabs count the months from 0, so index 11 is December. The year stays as it was.
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(11).center());
    EXPECT_EQ(current->text(), "Dec 1999");
    // "Down" goes forward in time and "Up" goes back. Passing the end of the year has to move
    // three controls together: the text, the tab from 11 to 0 and the year's scroll bar.
    QTest::mouseClick(group->findChild<QWidget*>("SpinButton1")->findChild<QToolButton*>("Down"),
                      Qt::LeftButton);
    EXPECT_EQ(current->text(), "Jan 2000");
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(year->value(), 2000);
    QTest::mouseClick(group->findChild<QWidget*>("SpinButton1")->findChild<QToolButton*>("Up"),
                      Qt::LeftButton);
    EXPECT_EQ(current->text(), "Dec 1999");
    EXPECT_EQ(year->value(), 1999);

    // Closing from inside the panel must also clear the menu's check mark, or the menu and the
    // panel would disagree.
    QTest::mouseClick(group->findChild<QPushButton*>("Button2"), Qt::LeftButton);
    EXPECT_FALSE(group->isVisible());
    EXPECT_FALSE(window->Action("Calendar2")->isChecked());
}

TEST_F(AuxPanels, DepthDialogRefusesWhatIsNotAPositiveWholeNumber) {
    auto* form = window->findChild<TDepthForm*>("TDepthForm");
    // Open() comes before show(), so the dialog has the session's depth when it appears. show()
    // doesn't block, so no timer is needed to drive the controls.
    form->Open(GetSession());
    form->show();
    auto* choose = form->findChild<QLineEdit*>("Choose");
    auto* ok = form->findChild<QPushButton*>("BitBtn1");
    EXPECT_EQ(form->windowTitle(), "Choose Analysis Depth in Half Moves");
    EXPECT_EQ(choose->text(), "24");
    EXPECT_TRUE(ok->isEnabled());

    // With all the text selected the typed 0 replaces "24"; otherwise it would join the old digits
    // and could make a valid number.
    choose->selectAll();
    QTest::keyClicks(choose, "0");
    EXPECT_EQ(platform.MessageTexts(), std::vector<std::string>{"Invalid number"});
    EXPECT_FALSE(ok->isEnabled());
    // An empty field keeps OK disabled but brings no message: the count of messages below is still
    // 1.
    QTest::keyClick(choose, Qt::Key_Backspace);
    EXPECT_FALSE(ok->isEnabled()) << "empty";
    QTest::keyClicks(choose, "30");
    EXPECT_TRUE(ok->isEnabled());
    // OK has not been clicked: a valid number reaches the session while it is being typed.
    EXPECT_EQ(GetSession().app.libraryDepth, 30);
    EXPECT_EQ(platform.messages.size(), 1u);
    form->hide();
}

TEST_F(AuxPanels, LastFewMovesAndTheirDoubleClick) {
    NewGame();
    // Only the first pair spells out its type; the compiler takes the type of the list from it,
    // and the others can be plain braces.
    for (auto [from, to] : {std::pair{"e2", "e4"}, {"e7", "e5"}, {"g1", "f3"}})
        Drag(from, to);
    Press(Qt::Key_F7);
    auto* box = window->findChild<QWidget*>("LastFewBox");
    ASSERT_TRUE(box->isVisible());
    EXPECT_TRUE(window->Action("LastFew1")->isChecked());
    auto* list = box->findChild<QListWidget*>("LastFew");
    // One row for each half move, so row 2 is White's second move.
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(2)->text().trimmed(), "2. Nf3");

    // Item views get their mouse events on the viewport, and visualItemRect() counts in its
    // coordinates. A double click goes to the position before the chosen move: row 2 leaves e7-e5
    // as the current move and two rows in the list.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                       list->visualItemRect(list->item(2)).center());
    EXPECT_EQ(CurrentLongMove(), " e7-e5");
    EXPECT_EQ(list->count(), 2);
    // The first move of the game: nothing happens.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                       list->visualItemRect(list->item(0)).center());
    EXPECT_EQ(CurrentLongMove(), " e7-e5");

    Press(Qt::Key_F7);
    EXPECT_FALSE(box->isVisible());
    EXPECT_FALSE(GetSession().settings.lastFewMoves);
}

TEST_F(AuxPanels, MoveLanguageClickClosesTheDialogAndTheMovesFollow) {
    NewGame();
    // As with auto play, the lambda is posted first because trigger() waits for the modal dialog.
    QTimer::singleShot(0, window.get(), [&] {
        auto* form = window->findChild<TLingoSelect*>("TLingoSelect");
        EXPECT_TRUE(form->findChild<QRadioButton*>("Group0")->isChecked());
        EXPECT_EQ(form->findChild<QRadioButton*>("Group2")->text(), QString::fromUtf8("Français"));
        auto* yahoo = form->findChild<QWidget*>("YahooBox");
        QTest::mouseClick(yahoo, Qt::LeftButton, Qt::NoModifier, QPoint(8, yahoo->height() / 2));
        // The check box takes effect at once, while the dialog is still open.
        EXPECT_TRUE(GetSession().app.yahooNotation);
        auto* deutsch = form->findChild<QRadioButton*>("Group3");
        // A radio button reacts only on its indicator and text, so a click in the middle of a wide
        // one could miss; 8 pixels from the left edge hits the indicator.
        QTest::mouseClick(deutsch, Qt::LeftButton, Qt::NoModifier,
                          QPoint(8, deutsch->height() / 2));
        // Should the click miss, the test must not hang on the modal dialog.
        if (form->isVisible()) form->reject();
    });
    window->Action("Language1")->trigger();
    EXPECT_FALSE(window->findChild<QWidget*>("TLingoSelect")->isVisible());
    EXPECT_EQ(GetSession().app.moveLanguage, MoveLanguage::Deutsch);
    EXPECT_TRUE(GetSession().app.modified);
    // S is the German letter for the knight, so the list of legal moves must have been written
    // anew in the chosen language.
    EXPECT_TRUE(MoveListLines().filter("Sf3").size() == 1)
        << MoveListLines().join("|").toStdString();
}

TEST_F(AuxPanels, Screenshots) {
    NewGame();
    // White takes two pawns (d5, c6) and Black one (d2), so the material panel has a difference to
    // show.
    for (auto [from, to] : {std::pair{"e2", "e4"},
                            {"d7", "d5"},
                            {"e4", "d5"},
                            {"g8", "f6"},
                            {"f1", "b5"},
                            {"c7", "c6"},
                            {"d5", "c6"},
                            {"d8", "d2"}})
        Drag(from, to);
    Press(Qt::Key_F7);
    // Lets pending layout and paint events run, so that the picture shows the panel in its final
    // state.
    QApplication::processEvents();
    SaveScreenshot(window.get(), "last_few_moves.png");
    // Hides the last few moves again before the next panel is opened and photographed.
    Press(Qt::Key_F7);
    window->findChild<QWidget*>("ToolBar")->findChild<QToolButton*>("Differ")->click();
    QApplication::processEvents();
    SaveScreenshot(window.get(), "material_difference.png");
    QTest::mouseClick(window->findChild<QWidget*>("DifferCancel"), Qt::LeftButton);
    EXPECT_FALSE(window->findChild<QWidget*>("DifferPanel")->isVisible());
    window->Action("Calendar2")->trigger();
    QApplication::processEvents();
    SaveScreenshot(window.get(), "calendar.png");
    auto* depth = window->findChild<TDepthForm*>("TDepthForm");
    depth->Open(GetSession());
    for (const char* name : {"TLingoSelect", "TScrnPosnForm", "TDepthForm"}) {
        auto* dialog = window->findChild<QWidget*>(name);
        // These dialogs have not been shown in this test, so they are fitted to their contents
        // before being drawn.
        dialog->adjustSize();
        SaveScreenshot(dialog, (std::string(name) + ".png").c_str());
    }
}

}  // namespace
}  // namespace qor::testing
