// The e-mail window, the shortcut texts, the signature, Unix to DOS and the analysis document
// in the running main window.
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <fstream>
#include <sstream>

#include "support/window_fixture.h"

namespace qor::testing {
namespace {

// Binary mode keeps the line ends exactly as the caller gives them, which the tests on \r\n and \n
// depend on. An existing file is replaced, and the stream closes on return, so the window reads a
// complete file afterwards.
void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Reads in binary mode too, so an expected "\r\n" is compared byte for byte. A file that cannot be
// opened gives an empty string, which then fails the comparison in the test.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class ShellTextTools : public WindowTest {
  protected:
    // Runs `act` on the modal window of that name once it is up; `act` closes it.
    static void WhenShown(const char* name, std::function<void(QWidget&)> act) {
        // A command that opens a modal window does not return until that window closes, so the
        // check has to be armed before the command runs. The timer then fires from inside the
        // window's own event loop.
        auto* poll = new QTimer;
        poll->setInterval(5);
        // The name is kept as a bare pointer until the window appears, so callers pass string
        // literals. The action is moved into the lambda and lives as long as the timer's
        // connection.
        QObject::connect(poll, &QTimer::timeout, [poll, name, act = std::move(act)] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (dialog == nullptr || dialog->objectName() != name) return;
            // The timer is stopped before the action runs, because the action may process events
            // and a further tick would run it a second time. It is deleted later because this
            // lambda is still being called by the timer's signal.
            poll->stop();
            poll->deleteLater();
            act(*dialog);
        });
        poll->start();
    }
    static void ClickButton(QWidget& dialog, const char* name) {
        // The button is used without a null check, so the name has to exist in the dialog. A
        // disabled button ignores the click, which would leave the modal window open.
        dialog.findChild<QPushButton*>(name)->click();
    }
};

TEST_F(ShellTextTools, PastesFollowTheCaretTheEmailWindowWasClosedWith) {
    WriteFile(folder.Path() / "SIG.TXT", "Anna\r\n");
    NewGame();
    window->RunCommand(Command::SignatureFile);
    window->RunCommand(Command::SignatureFile);
    // The file ends its line with \r\n, but the text in the window holds \n alone. Each paste
    // starts where the one before it ended.
    EXPECT_EQ(window->Email().Text(), "Anna\nAnna\n");

    // Opened, a greeting typed at the top, the caret left after it.
    WhenShown("TEmailForm", [](QWidget& form) {
        auto* memo = form.findChild<QPlainTextEdit*>("EMemo");
        EXPECT_EQ(memo->toPlainText(), "Anna\nAnna\n");
        // Each "Anna\n" is 5 characters, so after two pastes the caret stands at 10, the end of
        // the text.
        EXPECT_EQ(memo->textCursor().position(), 10);
        // textCursor() returns a copy, so moving it does nothing to the memo until it is handed
        // back with setTextCursor.
        QTextCursor cursor = memo->textCursor();
        cursor.setPosition(0);
        memo->setTextCursor(cursor);
        memo->insertPlainText("Dear Bob,\n");
        ClickButton(form, "OKBtn");
    });
    window->RunCommand(Command::EmailWindowFromKey);
    // The greeting "Dear Bob,\n" is 10 characters, so the caret was left at 10 when the window
    // closed. The signature goes in there, before the two older ones, and moves the caret to 15,
    // which the next window checks.
    window->RunCommand(Command::SignatureFile);
    EXPECT_EQ(window->Email().Text(), "Dear Bob,\nAnna\nAnna\nAnna\n");

    // Shift+F6 inside the memo adds the signature at its caret while it is open; "Set
    // Clipboard & Clear All" takes everything.
    WhenShown("TEmailForm", [](QWidget& form) {
        auto* memo = form.findChild<QPlainTextEdit*>("EMemo");
        EXPECT_EQ(memo->textCursor().position(), 15);
        QTest::keyClick(memo, Qt::Key_F6, Qt::ShiftModifier);
        EXPECT_EQ(memo->toPlainText(), "Dear Bob,\nAnna\nAnna\nAnna\nAnna\n");
        ClickButton(form, "CloseSet");
    });
    window->RunCommand(Command::EmailWindow);
    // The clipboard gets \r\n line ends although the memo works with \n. The text kept by the
    // window is empty afterwards.
    EXPECT_EQ(platform.clipboard, "Dear Bob,\r\nAnna\r\nAnna\r\nAnna\r\nAnna\r\n");
    EXPECT_EQ(window->Email().Text(), "");
}

// The text diagram and the move tables line up only in a fixed-pitch font.
TEST_F(ShellTextTools, TheEmailWindowWritesInAFixedPitchFont) {
    NewGame();
    // The flag proves that the action ran. If the command opened no window, the checks inside
    // would be skipped and the test would pass without testing anything.
    bool shown = false;
    WhenShown("TEmailForm", [&](QWidget& form) {
        shown = true;
        auto* memo = form.findChild<QPlainTextEdit*>("EMemo");
        const QFontMetrics metrics(memo->font());
        // A narrow and a wide letter take the same room only when the pitch is fixed.
        EXPECT_EQ(metrics.horizontalAdvance("iiii"), metrics.horizontalAdvance("WWWW"));
        EXPECT_EQ(metrics.horizontalAdvance("|.|"), metrics.horizontalAdvance("|K|"));
        EXPECT_FALSE(memo->font().bold());
        ClickButton(form, "OKBtn");
    });
    window->RunCommand(Command::EmailWindow);
    EXPECT_TRUE(shown);
}

TEST_F(ShellTextTools, AShortcutGoesIntoTheCommentAndNewOnesAreWrittenAtExit) {
    // The file is in place before the window is started, so that the new window finds the two
    // texts.
    WriteFile(folder.Path() / "ShortCut.TXT", "good move\r\nweak square\r\n");
    StartWindow();
    NewGame();
    Drag("e2", "e4");
    WhenShown("TShortcutForm", [](QWidget& form) {
        auto* soFar = form.findChild<QLineEdit*>("SoFar");
        // The letters are typed in capitals and still find "weak square", so the search ignores
        // case. Rows count from 0, which makes it row 1.
        QTest::keyClicks(soFar, "WE");
        EXPECT_EQ(form.findChild<QListWidget*>("ShortList")->currentRow(), 1);
        ClickButton(form, "OK");
    });
    window->RunCommand(Command::ShortcutTexts);
    EXPECT_EQ(GetSession().app.currentNode->Comment, "weak square");

    // Cancelled after a new entry: a blank goes into the comment, the list is saved at exit.
    WhenShown("TShortcutForm", [](QWidget& form) {
        auto* soFar = form.findChild<QLineEdit*>("SoFar");
        // Selecting everything first makes the typed text replace whatever the field already
        // holds.
        soFar->selectAll();
        QTest::keyClicks(soFar, "Only move");
        ClickButton(form, "Insert");
        ClickButton(form, "CancelBtn");
    });
    window->RunCommand(Command::ShortcutTexts);
    EXPECT_EQ(GetSession().app.currentNode->Comment, "weak square ");
    // Clears the mark left by the unsaved move and comment, so that closing the window has no
    // unsaved game to deal with.
    GetSession().app.modified = false;
    window->close();
    // The new entry stands between the old ones in alphabetical order, and every line ends with
    // \r\n.
    EXPECT_EQ(ReadFile(folder.Path() / "ShortCut.TXT"),
              "good move\r\nOnly move\r\nweak square\r\n");
}

TEST_F(ShellTextTools, WithoutShortcutsF5OnlySaysSo) {
    NewGame();
    window->RunCommand(Command::ShortcutTexts);
    EXPECT_EQ(platform.MessageTexts().back(), "File Shortcut.txt is absent or empty");
    EXPECT_EQ(GetSession().app.currentNode->Comment, "");
}

TEST_F(ShellTextTools, UnixToDosFromTheToolsMenu) {
    WriteFile(folder.Path() / "unix.pgn", "1.e4\n2.Nf3\n");
    // The two answers are queued before the action is triggered, because it asks for the source
    // and then the target while it runs.
    platform.QueueOpenFile(folder.Path() / "unix.pgn");
    platform.QueueSaveFile(folder.Path() / "dos.pgn");
    window->Action("UnixtoDOSformat1")->trigger();
    EXPECT_EQ(platform.MessageTexts().back(), "2 records converted");
    EXPECT_EQ(ReadFile(folder.Path() / "dos.pgn"), "1.e4\r\n2.Nf3\r\n");
    // The same two names again: dos.pgn now exists from the first run, so the conversion is
    // refused with a message.
    platform.QueueOpenFile(folder.Path() / "unix.pgn");
    platform.QueueSaveFile(folder.Path() / "dos.pgn");
    window->Action("UnixtoDOSformat1")->trigger();
    EXPECT_EQ(platform.MessageTexts().back(), "File already exists");
}

TEST_F(ShellTextTools, TheDocumentJumpsToADoubleClickedRowAndCopiesItsCells) {
    NewGame();
    Drag("e2", "e4");
    Drag("e7", "e5");
    Drag("g1", "f3");
    WhenShown("Tdoc", [](QWidget& form) {
        auto* grid = form.findChild<QTableWidget*>("DocGrid");
        EXPECT_EQ(grid->rowCount(), 3);
        // Three half-moves give rows 0 to 2, and the window opens on the row of the move the board
        // shows, here the last.
        EXPECT_EQ(grid->currentRow(), 2);
        EXPECT_EQ(grid->item(1, 4)->text(), "     e5");
        EXPECT_TRUE(grid->isColumnHidden(0));
        form.findChild<QCheckBox*>("IncDates")->click();
        EXPECT_FALSE(grid->isColumnHidden(0));
        // The whole table is selected before it is copied. The copy does not go straight to a
        // clipboard check: it is found in the e-mail text once the window has closed.
        ClickButton(form, "TheLot");
        ClickButton(form, "TextClip");
        // The current row stands at the top; the first row is above it.
        grid->scrollToTop();
        // The rectangle is in viewport coordinates and depends on the scroll position, so it is
        // taken after scrolling, and the mouse events go to the viewport.
        const QRect cell = grid->visualRect(grid->model()->index(0, 4));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        // A double click that works closes the window. If it missed, the modal window would stay
        // open and the command would never return, so the test records the failure and closes it.
        if (form.isVisible()) {
            ADD_FAILURE() << "the double click missed";
            form.close();
        }
    });
    window->RunCommand(Command::AnalysisDocument);
    // The board stood after three half-moves. Row 0 is 1. e4, so the jump leaves one.
    EXPECT_EQ(GetSession().position.PlyCount, 1);
    EXPECT_EQ(CurrentLongMove(), " e2-e4");
    // Each row has seven cells parted by tabs: the number is in column 3 and the move in column 4.
    // Black's row has no number, and the date cells are empty because no dates were set.
    EXPECT_EQ(window->Email().Text(),
              "\t\t\t1.\t e4\t\t\n\t\t\t\t     e5\t\t\n\t\t\t2.\tNf3\t\t\n");
}

// Dates written in full ("07/03/2026 14:30") show whole in their columns.
TEST_F(ShellTextTools, TheAnalysisColumnsFitTheirDates) {
    NewGame();
    Drag("e2", "e4");
    GetSession().app.currentNode->Received = "07/03/2026 14:30";
    GetSession().app.currentNode->Sent = "08/03/2026 09:15";
    bool shown = false;
    WhenShown("Tdoc", [&](QWidget& form) {
        shown = true;
        auto* grid = form.findChild<QTableWidget*>("DocGrid");
        // The date columns start hidden, and a hidden column reports a width of 0, so they are
        // shown before being measured.
        form.findChild<QCheckBox*>("IncDates")->click();
        for (int column : {0, 1}) {
            const QTableWidgetItem* item = grid->item(0, column);
            ASSERT_NE(item, nullptr);
            ASSERT_FALSE(item->text().trimmed().isEmpty()) << column;
            EXPECT_GE(grid->columnWidth(column),
                      QFontMetrics(grid->font()).horizontalAdvance(item->text()))
                << item->text().toStdString();
        }
        form.close();
    });
    window->RunCommand(Command::AnalysisDocument);
    EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace qor::testing
