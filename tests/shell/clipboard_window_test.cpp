// The Copy to Clipboard dialog, the correspondence-moves dialog and Save Clipboard, driven
// through the main window's menus and keys.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <fstream>
#include <functional>
#include <iterator>

#include "support/window_fixture.h"

namespace qor::testing {
namespace {

using ClipboardWindow = WindowTest;

// Runs `inside` on the modal dialog the next command opens; a dialog of another name fails.
void OnNextDialog(const char* name, std::function<void(QDialog&)> inside) {
    // The command that opens a modal dialog does not return until the dialog closes, so this has
    // to be called before the command. The zero timer then fires inside the dialog's own event
    // loop. Name and callback are captured by value because this function has returned by then.
    QTimer::singleShot(0, [name, inside = std::move(inside)] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        if (dialog->objectName() != name) {
            ADD_FAILURE() << "opened " << dialog->objectName().toStdString();
            dialog->reject();
            return;
        }
        inside(*dialog);
        // A dialog the callback left open is rejected here; otherwise its event loop would go on
        // and the command would not return to the test.
        if (dialog->isVisible()) dialog->reject();
    });
}

TEST_F(ClipboardWindow, ButtonsCopyAndSaveClipboardFollowsWhatWasCopied) {
    NewGame();
    Drag("e2", "e4");
    // A move has been played but nothing copied yet, so there is no text to save.
    EXPECT_FALSE(window->Action("SaveClipboard")->isEnabled());

    OnNextDialog("TMyClipboard", [](QDialog& dialog) {
        // The PGN button closes the dialog itself, unlike the GBR button in the next test.
        dialog.findChild<QPushButton*>("PGN")->click();
        EXPECT_FALSE(dialog.isVisible());
    });
    window->Action("Clipboard1")->trigger();
    ASSERT_TRUE(platform.clipboard.has_value());
    EXPECT_NE(platform.clipboard->find("\r\n1.e4 *\r\n"), std::string::npos);
    EXPECT_TRUE(window->Action("SaveClipboard")->isEnabled());
    const std::filesystem::path saved = folder.Path() / "game.pgn";
    platform.QueueSaveFile(saved);
    window->Action("SaveClipboard")->trigger();
    // Read in binary mode so that the CR LF pairs come back unchanged and the file compares byte
    // for byte with the clipboard text.
    std::ifstream in(saved, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    EXPECT_EQ(written, *platform.clipboard);

    // The board picture as a bitmap; Save Clipboard waits for the next text.
    OnNextDialog("TMyClipboard", [](QDialog& dialog) {
        dialog.findChild<QRadioButton*>("Radio0")->click();
        dialog.findChild<QPushButton*>("BoardClip")->click();
    });
    window->Action("CopyBoardtoClipboard1")->trigger();
    ASSERT_TRUE(platform.clipboardBitmap.has_value());
    EXPECT_EQ(platform.clipboardBitmap->width, 384);
    EXPECT_EQ(platform.clipboardBitmap->height, 384);
    // The PGN copy had enabled the item; copying a bitmap has to disable it again.
    EXPECT_FALSE(window->Action("SaveClipboard")->isEnabled());
}

TEST_F(ClipboardWindow, GbrStaysOpenAndTheBoxesAreKept) {
    NewGame();
    OnNextDialog("TMyClipboard", [](QDialog& dialog) {
        // Opened from the settings' characters: only the PGN comment box.
        EXPECT_TRUE(dialog.findChild<QCheckBox*>("PGNCheck")->isChecked());
        EXPECT_FALSE(dialog.findChild<QCheckBox*>("VarMove")->isChecked());
        dialog.findChild<QCheckBox*>("VarMove")->click();
        dialog.findChild<QPushButton*>("GBR")->click();
        EXPECT_TRUE(dialog.isVisible());
        // The code of the starting position: a white piece counts 1 and a black one 3, so the
        // queens give 1 + 3 = 4 and the rooks, bishops and knights 2 + 2 * 3 = 8 each. The eight
        // pawns of either side follow the point.
        EXPECT_EQ(dialog.findChild<QLabel*>("GBRShown")->text(), "Clipboard = 4888.88");
        dialog.findChild<QPushButton*>("CloseBtn")->click();
    });
    window->Action("Clipboard1")->trigger();
    // The ticks must be in the session's settings once the dialog has closed, since the second
    // dialog below is a new one and has to show VarMove still ticked.
    EXPECT_EQ(GetSession().settings.clipboardOptions, (std::array<char, 2>{'q', '`'}));

    OnNextDialog("TMyClipboard", [](QDialog& dialog) {
        EXPECT_TRUE(dialog.findChild<QCheckBox*>("VarMove")->isChecked());
    });
    window->Action("Clipboard1")->trigger();
}

TEST_F(ClipboardWindow, ShiftF10SetsTheCorrespondenceMoves) {
    NewGame();
    // The setting is the number of the radio button: 1 goes with ClipNum1, 0 with ClipNum0.
    EXPECT_EQ(GetSession().app.correspondenceMoves, 1);
    OnNextDialog("TSetClipForm", [](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Correspondence moves to clipboard");
        EXPECT_TRUE(dialog.findChild<QRadioButton*>("ClipNum1")->isChecked());
        // The count says what it counts.
        EXPECT_EQ(dialog.findChild<QRadioButton*>("ClipNum1")->text(),
                  "3 whole pairs before the move to answer");
        EXPECT_TRUE(dialog.findChild<QLabel*>("ClipNumNote")->text().contains("4 lines"));
        dialog.findChild<QRadioButton*>("ClipNum0")->click();
        dialog.findChild<QPushButton*>("OKBtn")->click();
    });
    window->findChild<QWidget*>("ValidBox")->setFocus();
    Press(Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(GetSession().app.correspondenceMoves, 0);

    OnNextDialog("TSetClipForm", [](QDialog& dialog) {
        EXPECT_TRUE(dialog.findChild<QRadioButton*>("ClipNum0")->isChecked());
    });
    // The menu item opens the same dialog as Shift+F10, now with the choice made there.
    window->Action("SetClipboardMoves1")->trigger();
    EXPECT_EQ(window->Action("SetClipboardMoves1")->text(), "&Set # Clipboard moves   Shift/F10");
}

}  // namespace
}  // namespace qor::testing
