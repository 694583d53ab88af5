// A session standing for one game, whose messages are recorded instead of shown: what the PGN
// importer and the folder export still build their games in. A game of its own is a Game
// (game/game.h); AdoptGame (game/adopt_game.h) moves one into the window.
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

}  // namespace qor
