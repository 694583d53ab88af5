// The game details dialog TNewGameEntry, shown for real and answered by a timer.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "support/window_fixture.h"

namespace qor::testing {
namespace {

// Opens the game details dialog through the New game command and F11, and checks what reaches the
// session's header. A modal dialog holds up the call that opens it, so a test first arms
// WhenShown, whose timer fires inside the dialog's own event loop, and only then gives the
// command. Answers to message questions are likewise queued beforehand, in the order they will be
// asked. Tests that need the real dialog set realDetailsDialog before StartWindow; the last one
// does not, and reads a count of showings instead.
class ShellGameDetails : public WindowTest {
  protected:
    // Runs `act` on the dialog once it is up, then presses its button.
    void WhenShown(std::function<void(QWidget&)> act, const char* button = "Ok") {
        // Allocated on the heap because it must outlive this call, which returns before the dialog
        // opens.
        auto* poll = new QTimer;
        poll->setInterval(5);
        // The action is moved into the lambda, but the button name is kept as a bare pointer, so
        // it has to be a string literal or live as long as the timer.
        QObject::connect(poll, &QTimer::timeout, [poll, act = std::move(act), button] {
            QWidget* dialog = QApplication::activeModalWidget();
            // With no modal window yet, or a different one, the timer keeps running and looks
            // again 5 ms later.
            if (dialog == nullptr || dialog->objectName() != "TNewGameEntry") return;
            // Stopped before the action runs, so that events handled during it cannot start it a
            // second time. The timer is deleted later because this code runs inside its own
            // signal.
            poll->stop();
            poll->deleteLater();
            act(*dialog);
            dialog->findChild<QPushButton*>(button)->click();
        });
        poll->start();
    }
    static void Type(QWidget& dialog, const char* box, const QString& text) {
        dialog.findChild<QLineEdit*>(box)->setText(text);
    }
    // The question texts alone, in the order they were asked, for comparing with a plain list.
    std::vector<std::string> Questions() const {
        std::vector<std::string> texts;
        for (const RecordedQuestion& q : platform.questions)
            texts.push_back(q.text);
        return texts;
    }
};

TEST_F(ShellGameDetails, TheBoxesGoIntoTheHeaderWithTheirAccents) {
    realDetailsDialog = true;
    StartWindow();
    WhenShown([](QWidget& dialog) {
        EXPECT_EQ(dialog.focusWidget(), dialog.findChild<QWidget*>("Tournament"));
        Type(dialog, "Tournament", QString::fromUtf8("Championnat de France"));
        Type(dialog, "White", QString::fromUtf8("François Lefèvre"));
        Type(dialog, "Black", QString::fromUtf8("Jürgen Müller"));
        dialog.findChild<QRadioButton*>("Me0")->setChecked(true);
        // The name boxes take long texts, while the date box stops at 15 characters.
        EXPECT_EQ(dialog.findChild<QLineEdit*>("White")->maxLength(), 4096);
        EXPECT_EQ(dialog.findChild<QLineEdit*>("StartDate")->maxLength(), 15);
    });
    window->RunCommand(Command::NewGame);
    const GameHeader& header = GetSession().header;
    EXPECT_EQ(header.Tournament.Str(), "Championnat de France");
    // The header holds one byte for each accented letter: ç is E7, è is E8 and ü is FC. The label
    // below must turn those bytes back into the same letters.
    EXPECT_EQ(header.White.Str(), "Fran\xE7ois Lef\xE8vre");
    EXPECT_EQ(header.Black.Str(), "J\xFCrgen M\xFCller");
    EXPECT_EQ(header.IPlayed, PlayedAs::White);
    EXPECT_EQ(header.ExcludedFromLibrary, 1);
    EXPECT_EQ(LabelText("IDMover"), QString::fromUtf8("François Lefèvre"));
}

TEST_F(ShellGameDetails, TheNextNewGameOffersToReverseTheOpponents) {
    realDetailsDialog = true;
    StartWindow();
    WhenShown([](QWidget& dialog) {
        Type(dialog, "White", "Anne");
        Type(dialog, "Black", "Bert");
        dialog.findChild<QRadioButton*>("Me1")->setChecked(true);
    });
    window->RunCommand(Command::NewGame);
    EXPECT_TRUE(Questions().empty()) << "the first game has nothing to reverse";

    // OK changed the game, so New asks about saving it first.
    platform.QueueAnswer(Answer::No);
    platform.QueueAnswer(Answer::Yes);
    WhenShown([](QWidget& dialog) {
        // Anne and Bert have changed sides before the dialog appears, and the choice of player has
        // moved from Me1 to Me0 with them.
        EXPECT_EQ(dialog.findChild<QLineEdit*>("White")->text(), "Bert");
        EXPECT_EQ(dialog.findChild<QLineEdit*>("Black")->text(), "Anne");
        EXPECT_EQ(dialog.findChild<QLineEdit*>("MyRef")->text(), "?");
        EXPECT_TRUE(dialog.findChild<QRadioButton*>("Me0")->isChecked());
    });
    window->RunCommand(Command::NewGame);
    EXPECT_EQ(Questions(), (std::vector<std::string>{"Game in progress - Save current game?",
                                                     "Reverse opponents?"}));
    EXPECT_EQ(GetSession().header.White.Str(), "Bert");
    EXPECT_EQ(GetSession().header.IPlayed, PlayedAs::White);
}

TEST_F(ShellGameDetails, F11OfAGameFromTheStartDoesNotAskToReverse) {
    realDetailsDialog = true;
    StartWindow();
    WhenShown([](QWidget& dialog) { Type(dialog, "White", "Anne"); });
    window->RunCommand(Command::NewGame);
    // Forgets what was asked so far, so that the check below sees only questions raised by F11.
    platform.questions.clear();
    WhenShown([](QWidget& dialog) {
        EXPECT_EQ(dialog.findChild<QLineEdit*>("White")->text(), "Anne");
        Type(dialog, "White", "Anna");
    });
    Press(Qt::Key_F11);
    EXPECT_TRUE(Questions().empty());
    EXPECT_EQ(GetSession().header.White.Str(), "Anna");
    // Cancel changes nothing.
    WhenShown([](QWidget& dialog) { Type(dialog, "White", "Somebody else"); }, "Cancel");
    Press(Qt::Key_F11);
    EXPECT_EQ(GetSession().header.White.Str(), "Anna");
}

// Both buttons write the same day, 7 March 1999, in different forms, and each replaces what the
// box held. The header keeps the form clicked last.
TEST_F(ShellGameDetails, TheDateButtonsFillInToday) {
    realDetailsDialog = true;
    StartWindow();
    WhenShown([](QWidget& dialog) {
        dialog.findChild<QPushButton*>("UsePGN")->click();
        EXPECT_EQ(dialog.findChild<QLineEdit*>("StartDate")->text(), "1999.03.07");
        dialog.findChild<QPushButton*>("dmy")->click();
        EXPECT_EQ(dialog.findChild<QLineEdit*>("StartDate")->text(), "7 Mar 99");
    });
    window->RunCommand(Command::NewGame);
    EXPECT_EQ(GetSession().header.StartDate.Str(), "7 Mar 99");
}

}  // namespace
}  // namespace qor::testing

namespace qor::testing {
namespace {

// Setting SetUpStart by hand is enough to make F11 ask, unlike for a game from the normal start.
TEST_F(ShellGameDetails, F11OfASetUpGameAsksToReverseTheOpponents) {
    NewGame();
    GetSession().tree.SetUpStart = true;
    platform.QueueAnswer(Answer::No);
    Press(Qt::Key_F11);
    ASSERT_EQ(platform.questions.size(), 1u);
    EXPECT_EQ(platform.questions[0].text, "Reverse opponents?");
    // Shown once for the new game and once for F11: answering No declines the reversal but still
    // opens the details.
    EXPECT_EQ(details.shown, 2);
}

}  // namespace
}  // namespace qor::testing
