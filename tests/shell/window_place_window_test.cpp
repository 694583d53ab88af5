// The main window stays where the user put it: no move after a dialog, and the score pane
// opened beside the board keeps it on the screen; the pane breaks its lines between words.
#include <QApplication>
#include <QScreen>
#include <QTextBrowser>

#include "shell/awaiting_form.h"
#include "shell/logic/app_lifecycle.h"
#include "support/window_fixture.h"

namespace qor::testing {
namespace {

TEST(WindowSpanWithPane, StaysOnTheScreen) {
    struct Row {
        const char* name;
        WindowSpan window;
        int change;
        WindowSpan expected;
    };
    // A screen of 1000 from 0; the frame adds 10.
    const Row rows[] = {
        {"room enough", {100, 600}, 200, {100, 800}},
        {"moved left to stay on", {300, 600}, 200, {190, 800}},
        {"no wider than the screen", {0, 900}, 300, {0, 990}},
        {"narrowed back", {190, 800}, -200, {190, 600}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(SpanWithPane(row.window, row.change, 10, 0, 1000), row.expected) << row.name;
}

class WindowPlace : public WindowTest {};

TEST_F(WindowPlace, ADialogClosedLeavesTheWindowWhereTheUserPutIt) {
    NewGame();
    window->move(37, window->y());
    QApplication::processEvents();
    const QPoint placed = window->pos();
    // Another window of the program active, then the main window again, as after a dialog.
    auto* dialog = window->findChild<TAwaitingForm*>("TAwaitingForm");
    ASSERT_NE(dialog, nullptr);
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(dialog, &activate);
    QApplication::sendEvent(window.get(), &activate);
    QApplication::processEvents();
    EXPECT_EQ(window->pos(), placed);
}

TEST_F(WindowPlace, TheScorePaneKeepsTheWindowOnTheScreen) {
    const QRect screen = window->screen()->availableGeometry();
    // Near the right edge, as wide as the screen allows less a little.
    window->resize(screen.width() - 60, window->height());
    window->move(screen.left() + 40, window->y());
    QApplication::processEvents();
    window->RunCommand(Command::GameScore);
    QApplication::processEvents();
    EXPECT_LE(window->frameGeometry().right(), screen.right());
    EXPECT_GE(window->frameGeometry().left(), screen.left());
    auto* pane = window->findChild<QTextBrowser*>("GameScore");
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->isVisible());
    EXPECT_EQ(pane->wordWrapMode(), QTextOption::WordWrap) << "never inside a move";
}

}  // namespace
}  // namespace qor::testing
