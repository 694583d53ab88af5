// A game of its own, apart from the window's: its own position, tree and header in a session
// whose messages are recorded instead of shown. Importers build games in one, so that the
// window, qor and the tests call the same code, and several can be built side by side.
#pragma once

#include "core/session.h"
#include "platform/headless_platform.h"

namespace qor {

class SeparateGame {
  public:
    // An empty new game from the initial position.
    SeparateGame();
    SeparateGame(const SeparateGame&) = delete;
    SeparateGame& operator=(const SeparateGame&) = delete;

    HeadlessPlatform platform;
    Session session{platform};
};

// The game goes over into the target session: its tree, header and set-up start replace the
// target's (whose tree is freed without a question), the target stands at the game's last
// move with its move list rebuilt. The separate game is left empty.
void AdoptGame(Session& target, SeparateGame& game);

}  // namespace qor
