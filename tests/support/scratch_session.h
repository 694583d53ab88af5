// A session of its own for tests that play, load or write a game apart from any window: a
// headless platform that records what would be shown, and a new game, with bulk work's
// quiet refresh.
#pragma once

#include "core/session.h"
#include "game/game_tree.h"
#include "platform/headless_platform.h"

namespace qor::test_support {

struct ScratchSession {
    ScratchSession() {
        session.app.refreshSuspended = true;
        NewGame(session, false);
        session.app.gameActive = true;
    }
    ScratchSession(const ScratchSession&) = delete;
    ScratchSession& operator=(const ScratchSession&) = delete;

    HeadlessPlatform platform;
    Session session{platform};
};

}  // namespace qor::test_support
