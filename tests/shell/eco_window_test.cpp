// TECOForm reached from the main window: Shift+F5, Info > ECO and the pop-up item show the
// opening of the open game with its caption, Set Clipboard copies it, another game starts
// afresh, and without the table only the message is shown.
#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "library/eco_table.h"
#include "shell/eco_form.h"
#include "support/window_fixture.h"

namespace qor::testing {
namespace {

// Opens the ECO form by key, menu and pop-up item and compares its fields with the moves on the
// board. The form holds up the call that opens it, so ShowForm queues a callback first, which
// reads the fields into a Shown, lets the test press buttons and then closes the form. A test
// therefore checks a copy of the fields after the form has gone. When no form comes up, the same
// callback runs from the event loop afterwards and reports it as not visible.
class EcoWindow : public WindowTest {
  protected:
    // The working folder holds the shipped files, the table among them, as the launcher
    // seeds it.
    void RemoveTable() {
        // Both files go; remove simply returns false for a name that does not exist.
        for (std::string_view name : {kEcoDatName, kEcoLibName})
            std::filesystem::remove(folder.Path() / name);
    }

    struct Shown {
        bool visible = false;
        QString title, code, var1, var2, var3;
    };
    // Runs `open` and reads the form while it is shown; `whileShown` may press its buttons.
    Shown ShowForm(const std::function<void()>& open,
                   const std::function<void(TECOForm*)>& whileShown = {}) {
        Shown shown;
        // The callback uses the local variables by reference, so it has to run before ShowForm
        // returns. Naming the window as context drops the call if the window is destroyed first.
        QTimer::singleShot(0, window.get(), [&] {
            auto* form = window->findChild<TECOForm*>("TECOForm");
            shown.visible = form->isVisible();
            shown.title = form->windowTitle();
            shown.code = form->findChild<QLineEdit*>("ECOText")->text();
            shown.var1 = form->findChild<QLineEdit*>("Var1")->text();
            shown.var2 = form->findChild<QLineEdit*>("Var2")->text();
            shown.var3 = form->findChild<QLineEdit*>("Var3")->text();
            if (whileShown) whileShown(form);
            // This click ends the form and lets open() return.
            QTest::mouseClick(form->findChild<QPushButton*>("CloseBtn"), Qt::LeftButton);
        });
        open();
        // If open() showed nothing, the callback is still waiting, and this runs it while the
        // variables it refers to exist.
        QApplication::processEvents();
        return shown;
    }
};

TEST_F(EcoWindow, ShiftF5ShowsTheOpeningAndSetClipboardCopiesIt) {
    NewGame();
    // The first entry names std::pair so that the element type is known and the bare braces after
    // it can convert to it.
    for (auto [from, to] : {std::pair{"e2", "e4"}, {"c7", "c5"}, {"g1", "f3"}})
        Drag(from, to);
    const Shown shown =
        ShowForm([&] { Press(Qt::Key_F5, Qt::ShiftModifier); },
                 [](TECOForm* form) {
                     QDir().mkpath(QOR_SCREENSHOT_FOLDER);
                     form->grab().save(QString(QOR_SCREENSHOT_FOLDER) + "/TECOForm.png");
                     QTest::mouseClick(form->findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
                 });
    EXPECT_TRUE(shown.visible);
    EXPECT_EQ(shown.title.toStdString(), "After 2. Ng1-f3");
    EXPECT_EQ(shown.code.toStdString(), "B27");
    EXPECT_EQ(shown.var1.toStdString(), "Sicilian Defence");
    EXPECT_EQ(shown.var2.toStdString(), "");
    EXPECT_EQ(shown.var3.toStdString(), "");
    // Code and name are joined by " : ", and the two empty variation fields add nothing to the
    // text.
    EXPECT_EQ(platform.clipboard, "B27 : Sicilian Defence");
    EXPECT_EQ(CurrentLongMove(), "Ng1-f3") << "the board stays where it was";
}

TEST_F(EcoWindow, InfoMenuAndPopUpItemNeedAGameAndAnotherGameStartsAfresh) {
    EXPECT_FALSE(window->Action("ECO1")->isEnabled());
    NewGame();
    EXPECT_TRUE(window->Action("ECO1")->isEnabled());
    Drag("d2", "d4");
    const Shown first = ShowForm([&] { window->Action("ECO1")->trigger(); });
    EXPECT_EQ(first.code.toStdString(), "A40");

    NewGame();
    QTest::mousePress(window->findChild<QWidget*>("ClientArea"), Qt::RightButton, Qt::NoModifier,
                      QPoint(200, 300));
    QMenu* popup = window->LastPopup();
    ASSERT_NE(popup, nullptr);
    QAction* item = popup->findChild<QAction*>("F5ShiftECO");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    popup->close();
    // The item is triggered after the menu was closed, so the menu object and its actions have to
    // outlive the closing.
    const Shown second = ShowForm([&] { item->trigger(); });
    EXPECT_TRUE(second.visible);
    EXPECT_EQ(second.title.toStdString(), "ECO Classification");
    // The new game has no moves yet, so the A40 found for the game before must be gone from the
    // fields.
    EXPECT_EQ(second.code.toStdString(), "");
    EXPECT_EQ(second.var1.toStdString(), "");
}

TEST_F(EcoWindow, WithoutTheTableOnlyTheMessageIsShown) {
    // The window is already running at this point, so the missing files are first noticed when the
    // opening is asked for.
    RemoveTable();
    NewGame();
    Drag("e2", "e4");
    const Shown shown = ShowForm([&] { Press(Qt::Key_F5, Qt::ShiftModifier); });
    EXPECT_FALSE(shown.visible);
    EXPECT_EQ(platform.MessageTexts(),
              std::vector<std::string>{"Files ECO.DAT or ECO.LIB absent or corrupt"});
}

}  // namespace
}  // namespace qor::testing
