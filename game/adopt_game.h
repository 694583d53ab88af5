// The one way a game of its own becomes the window's open game.
#pragma once

#include "core/game.h"
#include "core/session.h"

namespace qor {

// The game goes over into the session: its tree, header, position and (with a set-up start)
// its start replace the open game's, whose tree is freed without a question; the options the
// window shows (orientation, move language, international notation, days present) stay the
// session's. The session stands at the game's current node with its move list rebuilt, the
// game is marked modified, and the last added node is that node (none at the root). The given
// game is left empty.
void AdoptGame(Session& target, Game&& game);

}  // namespace qor
