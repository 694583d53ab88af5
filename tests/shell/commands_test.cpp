// Keys, menus, the pop-up menu, the exit questions and the files of the main window, driven
// through the window as a user drives it.
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <fstream>

#include "shell/logic/menus.h"
#include "support/window_fixture.h"

namespace qor::testing {
namespace {

using ShellKeys = WindowTest;

// Each row is one key press, judged by two effects: whether the details dialog was shown and which
// beeps were heard. Silence is a result too: Shift+F4 and Alt+F4 do nothing at all, while the
// plain unmapped Q gives the question beep.
TEST_F(ShellKeys, TheMapWithItsModifierRules) {
    struct Case {
        const char* what;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool newGame;  // the key started a new game (the details dialog was shown)
        std::vector<Beep> beeps;
    };
    const Case cases[] = {
        {"F4", Qt::Key_F4, Qt::NoModifier, true, {}},
        {"Shift+F4 is not in the Shift row", Qt::Key_F4, Qt::ShiftModifier, false, {}},
        {"Ctrl+Shift+F4 counts as no modifier",
         Qt::Key_F4,
         Qt::ControlModifier | Qt::ShiftModifier,
         true,
         {}},
        {"Alt ignores the key", Qt::Key_F4, Qt::AltModifier, false, {}},
        {"an unmapped key", Qt::Key_Q, Qt::NoModifier, false, {Beep::Question}},
        {"an arrow key", Qt::Key_Down, Qt::NoModifier, false, {}},
    };
    NewGame();
    window->findChild<QWidget*>("ValidBox")->setFocus();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Focus is set again for each row, because a row that started a new game may have left it
        // on another widget.
        window->findChild<QWidget*>("ValidBox")->setFocus();
        platform.beeps.clear();
        // The counter runs on through the whole test, so each row compares the difference. The
        // first and third rows add 1 each, the others 0.
        const int shownBefore = details.shown;
        Press(c.key, c.modifiers);
        EXPECT_EQ(details.shown - shownBefore, c.newGame ? 1 : 0);
        EXPECT_EQ(platform.beeps, c.beeps);
    }
}

// No game is opened here: F1 has to work in a window that has just started.
TEST_F(ShellKeys, F1OpensTheHelpAfterTheQuestionBeep) {
    Press(Qt::Key_F1);
    EXPECT_EQ(platform.beeps, std::vector<Beep>{Beep::Question});
    EXPECT_EQ(platform.helpTopics, std::vector<int>{1});
}

TEST_F(ShellKeys, F9SwitchesTheHintsOfBoardAndMoveList) {
    NewGame();
    auto* list = window->findChild<QWidget*>("ValidBox");
    EXPECT_EQ(list->toolTip(), "Click on required move");
    EXPECT_EQ(Board()->toolTip(), "Click on piece to show just its moves (see F9)");
    // F9 is a toggle: the first press empties the hints of both widgets and sets hintsOff, the
    // second brings the old text back.
    Press(Qt::Key_F9);
    EXPECT_TRUE(GetSession().settings.hintsOff);
    EXPECT_TRUE(list->toolTip().isEmpty());
    EXPECT_TRUE(Board()->toolTip().isEmpty());
    Press(Qt::Key_F9);
    EXPECT_EQ(list->toolTip(), "Click on required move");
}

TEST_F(ShellKeys, TypingGoesIntoTheCommentWhileF2ToF12StillWork) {
    NewGame();
    Drag("e2", "e4");
    auto* memo = window->findChild<QPlainTextEdit*>("CommentMemo");
    EXPECT_FALSE(memo->hasFocus()) << "the board keeps the keys after a move";
    // A click puts the caret in the comment.
    QTest::mouseClick(memo->viewport(), Qt::LeftButton);
    ASSERT_TRUE(memo->hasFocus());
    QTest::keyClicks(memo, "Best by test");
    // The text is in the tree node while the box still has the focus, so typing alone stores it,
    // without leaving the box or confirming.
    EXPECT_EQ(GetSession().app.currentNode->Comment.Str(), "Best by test");
    // An unmapped letter that reached the key map would give the question beep, as Q does in the
    // table test above. Silence shows that the letters stayed in the comment box.
    EXPECT_TRUE(platform.beeps.empty());
    // F9 reaches the map from the comment box, Enter does not break the line.
    Press(Qt::Key_F9);
    EXPECT_TRUE(GetSession().settings.hintsOff);
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_EQ(memo->toPlainText(), "Best by test");
    // The comment stops at 4096 characters, as much as the tree holds, with the default beep.
    memo->insertPlainText(QString(4096 - 12 - 8, 'x'));
    // The box holds 12 characters of "Best by test" and 4096 - 12 - 8 = 4076 inserted ones, 4088
    // together. Of the 20 typed now, 8 fit and 12 are refused.
    QTest::keyClicks(memo, QString(20, 'x'));
    EXPECT_EQ(memo->toPlainText().size(), 4096);
    // Box and node are both measured, so that what the user sees and what the tree holds cannot
    // differ in length at the limit.
    EXPECT_EQ(GetSession().app.currentNode->Comment.size(), 4096u);
    EXPECT_FALSE(platform.beeps.empty());
    EXPECT_EQ(platform.beeps.back(), Beep::Default);
    // Esc hands the focus to the move list.
    QTest::keyClick(memo, Qt::Key_Escape);
    EXPECT_TRUE(window->findChild<QWidget*>("ValidBox")->hasFocus());
}

class ShellFiles : public WindowTest {
  protected:
    // Queues the answer to the file dialog first, then runs the command that asks for it. The path
    // is returned without a check that the file was written; a test that depends on it asserts
    // that itself.
    std::filesystem::path SaveAs(const std::string& name) {
        const std::filesystem::path file = folder.Path() / name;
        platform.QueueSaveFile(file);
        window->RunCommand(Command::SaveAs);
        return file;
    }
};

TEST_F(ShellFiles, F3SavesWithTheRedSavingSignalThatTheTimerTakesDown) {
    NewGame();
    Drag("e2", "e4");
    // The game gets its file name here, so that F3 below can save without asking for one.
    const std::filesystem::path file = SaveAs("Signal.qor");
    ASSERT_TRUE(std::filesystem::exists(file));
    // A further move makes the game modified again; without it the check after F3 would prove
    // nothing.
    Drag("e7", "e5");
    ASSERT_TRUE(GetSession().app.modified);
    Press(Qt::Key_F3);
    EXPECT_FALSE(GetSession().app.modified);
    auto* saving = window->findChild<QLabel*>("Saving");
    EXPECT_TRUE(saving->isVisible());
    auto* timer = window->findChild<QTimer*>("Timer");
    EXPECT_EQ(timer->interval(), 1000);
    // Waits longer than the 1000 ms interval, so that the timer has fired once. That tick hides
    // the label and puts the same timer back to its 60000 ms interval.
    QTest::qWait(1300);
    EXPECT_FALSE(saving->isVisible());
    EXPECT_EQ(timer->interval(), 60000);
}

TEST_F(ShellFiles, ASavedGameComesBackFromTheRecentFilesAfterARestart) {
    // Has to be set before NewGame, which shows the details dialog. The names are single-byte
    // text: E7 is ç and FC is ü. The escapes end where they should because o and r are not hex
    // digits.
    details.fill = [](GameDetailsForm& form) {
        form.white = "Fran\xE7ois";
        form.black = "J\xFCrgen";
    };
    NewGame();
    Drag("e2", "e4");
    Drag("c7", "c5");
    const std::filesystem::path file = SaveAs("Sicilian.qor");
    EXPECT_EQ(window->windowTitle(), QString::fromStdString("QOR Chess : " + file.string()));
    QAction* first = window->Action("NFile1");
    ASSERT_TRUE(first->isVisible());
    EXPECT_EQ(first->text(), QString::fromStdString("&1 " + file.string()));
    EXPECT_TRUE(window->findChild<QAction*>("N12")->isVisible());

    // The game was saved just before, so closing does not meet the question about a game in
    // progress that the next test provokes.
    window->close();  // writes the settings file
    ASSERT_TRUE(std::filesystem::exists(folder.Path() / "RIDUZURE.INI"));
    // A second window on the same folder: it starts without a game and knows the recent file just
    // from the settings file.
    StartWindow();
    EXPECT_EQ(window->windowTitle(), "QOR Chess");
    ASSERT_TRUE(window->Action("NFile1")->isVisible());
    window->Action("NFile1")->trigger();
    EXPECT_EQ(window->windowTitle(), QString::fromStdString("QOR Chess : " + file.string()));
    // The leading blank stands where a piece has its letter, as in "Ng1-f3"; pawn moves have none.
    EXPECT_EQ(CurrentLongMove(), " c7-c5") << "the board stands at the end of the game";
    // After one move by each side White is to move, so the label shows White's name, here
    // converted from the single-byte text to Unicode.
    EXPECT_EQ(LabelText("IDMover"), QString::fromUtf8("François"));
    EXPECT_TRUE(Board()->isEnabled());
}

TEST_F(ShellFiles, CancelAtTheExitQuestionKeepsTheProgramRunning) {
    NewGame();
    Drag("e2", "e4");
    // The answer is queued before close() because the question is asked during that call.
    platform.QueueAnswer(Answer::Cancel);
    window->close();
    EXPECT_TRUE(window->isVisible());
    ASSERT_FALSE(platform.questions.empty());
    EXPECT_EQ(platform.questions.back().text, "Game in progress - Save it?");
    EXPECT_EQ(platform.questions.back().buttons, Buttons::YesNoCancel);
    // Cancel must leave the game marked as modified, or the second close would not ask again.
    EXPECT_TRUE(GetSession().app.modified);
    // No lets it go without a second question.
    platform.questions.clear();
    platform.QueueAnswer(Answer::No);
    window->close();
    EXPECT_FALSE(window->isVisible());
    // The list was emptied after the first close, so the count covers the second one alone.
    EXPECT_EQ(platform.questions.size(), 1u);
}

TEST_F(ShellFiles, AMissingBoardPictureStopsTheStart) {
    std::filesystem::remove(folder.Path() / "bqd.bmp");
    // A second main window is created on the folder that now lacks one picture. Create reports the
    // failure by returning false, with a single message that names the missing file.
    TChess another(platform);
    EXPECT_FALSE(another.Create(folder.Path(), {}));
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, "Unable to open all the 26 BMP files for boardimages : " +
                                             (folder.Path() / "bqd.bmp").string());
    EXPECT_EQ(platform.beeps, std::vector<Beep>{Beep::Warning});
}

TEST_F(ShellFiles, AnotherBoardSetIsChosenFromTheFolderList) {
    NewGame();
    // The copy keeps the old pixels when another set is loaded, so it can be compared afterwards.
    // Picture 24 is the one that comes from light.bmp, as the last check shows.
    const QImage before = window->Pictures().Picture(24);
    window->RunCommand(Command::LoadBitmaps);
    auto* list = window->findChild<QListWidget*>("DirectoryListBox");
    ASSERT_TRUE(list->isVisible());
    // Despite its ending, Green.bmp is a folder: the set's pictures, such as light.bmp, lie inside
    // it.
    const QList<QListWidgetItem*> green = list->findItems("Green.bmp", Qt::MatchExactly);
    ASSERT_EQ(green.size(), 1) << "the shipped second set";
    // Queued before the click, since choosing the folder loads the set and asks the question
    // straight away.
    platform.QueueAnswer(Answer::Yes);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(green.front()).center());
    EXPECT_FALSE(list->isVisible());
    EXPECT_NE(window->Pictures().Picture(24), before);
    EXPECT_EQ(platform.questions.back().text, "Make these bitmaps the default?");
    // Yes copied the set into the working folder: the next start uses it.
    StartWindow();
    // The file is converted to RGB32 because comparing two QImages takes in their format as well
    // as their pixels.
    EXPECT_EQ(window->Pictures().Picture(24),
              QImage(QString::fromStdString((folder.Path() / "Green.bmp" / "light.bmp").string()))
                  .convertToFormat(QImage::Format_RGB32));
}

using ShellStart = WindowTest;

TEST_F(ShellStart, ALineSaysHowToBeginUntilAGameIsOpen) {
    auto* hint = window->findChild<QLabel*>("StartHint");
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisible());
    for (const char* words : {"File > New", "File > Open", "command line"})
        EXPECT_TRUE(hint->text().contains(words)) << words;
    NewGame();
    // The line is for the empty window alone and must be gone once a game is open.
    EXPECT_FALSE(hint->isVisible());
}

using ShellMenus = WindowTest;

TEST_F(ShellMenus, ThePopUpMenuListsTheFunctionKeysWhereTheRightButtonWasPressed) {
    // A press without a release is enough to bring up the menu. The call returns while the menu is
    // still open, so the test can inspect it and has to close it itself.
    QTest::mousePress(window->findChild<QWidget*>("ClientArea"), Qt::RightButton, Qt::NoModifier,
                      QPoint(200, 300));
    QMenu* popup = window->LastPopup();
    ASSERT_NE(popup, nullptr);
    const QList<QAction*> items = popup->actions();
    // Fatal on a wrong count, because the fixed indexes below would otherwise reach the wrong item
    // or none.
    ASSERT_EQ(items.size(), 18);
    EXPECT_EQ(items[0]->text(), "F1 = HELP");
    EXPECT_EQ(items[4]->text(), "F3 = Save game");
    EXPECT_FALSE(items[4]->isEnabled()) << "no game yet";
    EXPECT_TRUE(items[5]->isEnabled()) << "F4 = New game";
    const QRect frame = window->frameGeometry();
    // The expected place is computed from the actual frame with the shell's own function, as the
    // frame's position and size depend on the window system.
    const ScreenPoint expected = PopupPosition(frame.left(), frame.top(), frame.height(), 200, 300);
    EXPECT_EQ(window->LastPopupPosition(), QPoint(expected.x, expected.y));
    popup->close();

    NewGame();
    QTest::mousePress(Board(), Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
    ASSERT_NE(window->LastPopup(), nullptr);
    EXPECT_TRUE(window->LastPopup()->actions()[4]->isEnabled()) << "F3 with a game";
    // The press landed on a square of the board, yet the picked square must keep its default
    // value.
    EXPECT_EQ(GetSession().app.pickedSquare, Square{}) << "the right button picks nothing";
    window->LastPopup()->close();
}

TEST_F(ShellMenus, ItemsOfBuiltWindowsAreEnabled) {
    NewGame();
    for (const char* name : {"New1",
                             "Open",
                             "Create",
                             "Save",
                             "SaveAs",
                             "DetailsOfGame",
                             "Loadbitmaps",
                             "Clipboard1",
                             "ShortAlgebraic",
                             "ReversedKnights",
                             "Homepage1",
                             "About1",
                             "TextSearch1",
                             "Ages1",
                             "Results1",
                             "Gamessummary1",
                             "Texteditor1",
                             "Create1",
                             "Load1",
                             "ImportfromPGNfile",
                             "ImportfromClipboard1",
                             "ImportfromGenius1",
                             "ExportToGenius",
                             "DirectorytoPGN1",
                             "CreateDoc",
                             "EmailWindow1",
                             "UnixtoDOSformat1",
                             "DetailsOfMove",
                             "NewPrint1",
                             "PrintSetup1"})
        EXPECT_TRUE(window->Action(name)->isEnabled()) << name;
    EXPECT_FALSE(window->Action("BAKfiles1")->isVisible());
    EXPECT_FALSE(window->Action("Freememory1")->isVisible());
    // In a Qt menu text a single & marks the next character as the shortcut key and && shows one
    // ampersand, so the user reads "* & ? Moves Only" with * as the key.
    EXPECT_EQ(window->Action("MovesOnly1")->text(), "&* && ? Moves Only");
}

// A command marked as built but left without a handler would only beep.
TEST_F(ShellMenus, EveryAvailableCommandHasAHandlerAndItsMenuItem) {
    // Goes through the command table itself, so a row added later is covered without a change
    // here. The checks are non-fatal and print the row's name, so one run reports each failing
    // command.
    for (const CommandInfo& row : AllCommands()) {
        if (row.available) {
            EXPECT_TRUE(window->Handles(row.command)) << row.name;
        }
        // Asked apart from availability: a command not yet available still needs its item if the
        // table gives it a menu.
        if (row.menu != MenuId::None) {
            EXPECT_NE(window->ActionOf(row.command), nullptr) << row.name;
        }
    }
}

TEST_F(ShellMenus, ShortAlgebraicSwitchesTheMoveListToLongForms) {
    NewGame();
    // The filter matches parts of a line, and "Nf3" does not occur in "Ng1-f3". A hit here
    // therefore proves the short form, which is on at the start.
    EXPECT_TRUE(MoveListLines().filter("Nf3").size() == 1);
    window->Action("ShortAlgebraic")->trigger();
    EXPECT_FALSE(GetSession().settings.shortAlgebraic);
    EXPECT_FALSE(window->Action("ShortAlgebraic")->isChecked());
    EXPECT_EQ(MoveListLines().filter("Ng1-f3").size(), 1);
}

TEST_F(ShellMenus, TheAboutBoxShowsTheVersion) {
    // Set up before the trigger, which does not return while the box is modal. The close at the
    // end of the callback lets the test go on.
    QTimer::singleShot(0, [] {
        QWidget* about = QApplication::activeModalWidget();
        ASSERT_NE(about, nullptr);
        EXPECT_EQ(about->findChild<QLabel*>("VersionValue")->text(), "2.0f (32bit)");
        about->findChild<QPushButton*>("CopyAddress")->click();
        about->close();
    });
    window->Action("About1")->trigger();
    // Checked after the box has closed; the text comes from the CopyAddress click made inside it.
    ASSERT_TRUE(platform.clipboard.has_value());
    EXPECT_NE(platform.clipboard->find("http"), std::string::npos);
}

}  // namespace
}  // namespace qor::testing
