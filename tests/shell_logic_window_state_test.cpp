// The main window's two states as the logic decides them: set-up mode shows the game-open
// window even before a game is open, so that the set-up board can be used.
#include <gtest/gtest.h>

#include "platform/headless_platform.h"
#include "shell/logic/commands.h"

namespace qor {
namespace {

TEST(WindowState, SetUpModeCountsAsGameOpen) {
    struct Case {
        const char* what;
        bool gameActive;
        bool setUpMode;
        bool open;
    };
    const Case cases[] = {
        {"no game", false, false, false},
        {"set-up begun with no game (a FEN import that failed)", false, true, true},
        {"set-up over an open game", true, true, true},
        {"a game", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeadlessPlatform platform;
        Session session(platform);
        session.app.gameActive = c.gameActive;
        session.app.setUpMode = c.setUpMode;
        const MainWindowState state = WindowStateFor(session);
        EXPECT_EQ(state.gameOpen, c.open);
        EXPECT_EQ(state.boardEnabled, c.open);
        EXPECT_EQ(state.toolbarVisible, c.open);
        EXPECT_EQ(state.viewMenuVisible, c.open);
        EXPECT_EQ(state.startHintVisible, !c.open);
    }
}

}  // namespace
}  // namespace qor
