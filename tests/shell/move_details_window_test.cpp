// The move details dialog TMoveDetails, shown for real over the main window's game and
// driven through its controls; the game texts are a stand-in that records each request.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "shell/move_details_dialog.h"
#include "support/window_fixture.h"

namespace qor::testing {
namespace {

// Stands in for the real game texts. Every request is counted in puts, and those that also ask for
// pasting into an e-mail in pastes, so a test can tell whether OK was pressed with Add checked.
// The clipboard gets a fixed text.
class RecordingTexts final : public GameTextClipboard {
  public:
    void Put(Session& session, ClipboardGameText, bool pasteToEmail) override {
        ++puts;
        pastes += pasteToEmail ? 1 : 0;
        session.platform.SetClipboardText("game text");
    }
    int MovePairsItem(const Session&) const override { return 1; }
    int puts = 0;
    int pastes = 0;
};

class ShellMoveDetails : public WindowTest {
  protected:
    // Runs `act` on the dialog once it is up; `act` closes it.
    static void WhenShown(std::function<void(QWidget&)> act) {
        // Execute does not return until the dialog is closed, so this must be called before it.
        // The timer then looks every 5 ms from within the dialog's event loop.
        auto* poll = new QTimer;
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, [poll, act = std::move(act)] {
            QWidget* dialog = QApplication::activeModalWidget();
            // Another modal window, or none yet, means waiting for the next tick.
            if (dialog == nullptr || dialog->objectName() != "TMoveDetails") return;
            // The timer is stopped before the dialog is driven, as events handled meanwhile could
            // otherwise start the same actions a second time. It is deleted later because this
            // code runs in its own signal.
            poll->stop();
            poll->deleteLater();
            act(*dialog);
        });
        poll->start();
    }
    template <typename T>
    static T* Child(QWidget& dialog, const char* name) {
        T* child = dialog.findChild<T*>(name);
        // A function that returns a value cannot use a fatal assertion, so a missing control is
        // reported by name and the null pointer is returned.
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    RecordingTexts texts;
};

TEST_F(ShellMoveDetails, TheDateButtonsTheDayOffsetAndOk) {
    // The clock is fixed so that the dates can be foretold: today is 7 March 1999 and yesterday 6
    // March.
    platform.clock.date = {1999, 3, 7};
    NewGame();
    Drag("e2", "e4");
    Drag("e7", "e5");
    TMoveDetails dialog(window.get(), GetSession(), texts);
    WhenShown([](QWidget& d) {
        // Focus changes reach the boxes only in the active window.
        QApplication::setActiveWindow(&d);
        EXPECT_TRUE(d.isActiveWindow());
        EXPECT_EQ(d.windowTitle(), "Black 1:  e5");
        auto* received = Child<QLineEdit>(d, "Received");
        EXPECT_EQ(d.focusWidget(), received);
        EXPECT_FALSE(Child<QLabel>(d, "ClipSet")->isVisible());
        EXPECT_FALSE(Child<QCheckBox>(d, "Add")->isVisible());
        // The face says what a press does; from Received, one press is yesterday; its
        // button fills the box and moves on.
        auto* whichDay = Child<QPushButton>(d, "WhichDay");
        EXPECT_EQ(whichDay->text(), "Today; press for Tomorrow");
        QTest::mouseClick(whichDay, Qt::LeftButton);
        EXPECT_EQ(whichDay->text(), "Yesterday; press for Tomorrow");
        Child<QPushButton>(d, "ddmmmRec")->click();
        EXPECT_EQ(received->text(), "6 Mar ");
        EXPECT_EQ(whichDay->text(), "Today; press for Yesterday");
        // click() does not move the focus by itself, so the step from Received to Sent is the
        // dialog's own doing.
        EXPECT_EQ(d.focusWidget(), Child<QLineEdit>(d, "Sent"));
        EXPECT_TRUE(Child<QLabel>(d, "ClipSet")->isVisible());
        EXPECT_EQ(Child<QLabel>(d, "ClipSet")->text(), "Clipboard set to last 3 moves");
        // The day offset served for one date only. It is back at today, so this button writes 7
        // March, in the PGN form with the year.
        Child<QPushButton>(d, "SentPGN")->click();
        EXPECT_EQ(Child<QLineEdit>(d, "Sent")->text(), "1999.03.07");
        EXPECT_EQ(d.focusWidget(), Child<QLineEdit>(d, "Days"));
        // Received yesterday, sent today: the days count themselves.
        EXPECT_EQ(Child<QLineEdit>(d, "Days")->text(), "1");
        // The dialog stands on Black's move, so the one day from 6 to 7 March goes to Black's
        // total.
        EXPECT_EQ(Child<QLabel>(d, "Totals")->text(), "Total: White = 0, Black = 1");
        QTest::keyClicks(Child<QPlainTextEdit>(d, "Comment"), "solid");
        Child<QCheckBox>(d, "Add")->setChecked(true);
        Child<QPushButton>(d, "BitBtn1")->click();
    });
    // Returns the comment after OK and nothing after Cancel.
    const auto comment = dialog.Execute();
    ASSERT_TRUE(comment.has_value());
    EXPECT_EQ(*comment, "solid");
    const MoveNode& e5 = *GetSession().app.currentNode;
    EXPECT_EQ(e5.Received, "6 Mar ");
    EXPECT_EQ(e5.Sent, "1999.03.07");
    EXPECT_EQ(e5.Comment, "solid");
    EXPECT_EQ(e5.DaysTaken, 1);
    EXPECT_EQ(texts.pastes, 1);  // OK with Add checked
}

TEST_F(ShellMoveDetails, DatesTypedCountTheDaysUnlessTheUserTypedThem) {
    NewGame();
    Drag("e2", "e4");
    // This has to come before e5 is played, while e4 is still the current node. It gives the
    // opponent's move a full date with a year, which the dates typed below lack.
    GetSession().app.currentNode->Sent = "20/12/2026";
    Drag("e7", "e5");
    TMoveDetails dialog(window.get(), GetSession(), texts);
    WhenShown([](QWidget& d) {
        auto* days = Child<QLineEdit>(d, "Days");
        QTest::keyClicks(Child<QLineEdit>(d, "Received"), "28 Dec");
        QTest::keyClicks(Child<QLineEdit>(d, "Sent"), "4 Jan");  // into the next year
        // Three days to 31 December and four more to 4 January make 7.
        EXPECT_EQ(days->text(), "7");
        // A number of the user's own stays whatever the dates say.
        days->clear();
        QTest::keyClicks(days, "5");
        // One more letter in Sent changes the date's text, which would be the occasion to count
        // again, but the typed 5 stays.
        QTest::keyClicks(Child<QLineEdit>(d, "Sent"), "x");
        EXPECT_EQ(days->text(), "5");
        Child<QPushButton>(d, "BitBtn1")->click();
    });
    ASSERT_TRUE(dialog.Execute().has_value());
    EXPECT_EQ(GetSession().app.currentNode->DaysTaken, 5);
}

TEST_F(ShellMoveDetails, DaysTypedStayAfterCancelAndLettersAreRefused) {
    NewGame();
    Drag("e2", "e4");
    TMoveDetails dialog(window.get(), GetSession(), texts);
    WhenShown([](QWidget& d) {
        auto* days = Child<QLineEdit>(d, "Days");
        QTest::keyClicks(days, "3");
        // The total follows the number as it is typed, before OK.
        EXPECT_EQ(Child<QLabel>(d, "Totals")->text(), "Total: White = 3, Black = 0");
        QTest::keyClicks(days, "x");
        // A letter empties the box, while the 3 entered before it stays with the move.
        EXPECT_EQ(days->text(), "");
        Child<QLineEdit>(d, "Received")->setText("never stored");
        Child<QPushButton>(d, "CancelBtn")->click();
    });
    EXPECT_FALSE(dialog.Execute().has_value());
    const MoveNode& e4 = *GetSession().app.currentNode;
    // The days go into the move while they are typed, so Cancel does not take them back. Received
    // is stored only with OK and stays empty.
    EXPECT_EQ(e4.DaysTaken, 3);
    EXPECT_EQ(e4.Received, "");
    EXPECT_EQ(platform.beeps.back(), Beep::Warning);
}

}  // namespace
}  // namespace qor::testing
