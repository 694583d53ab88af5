#include "shell/logic/stamp.h"

#include "game/game_tree.h"
#include "shell/logic/date_texts.h"

namespace qor {

void StampGameMove(Session& session, GameTextClipboard& texts, ClipboardGameText layout) {
    MoveNode& node = *session.app.currentNode;
    // Marking the game to the root would turn the whole game line into a variation.
    if (&node == session.app.rootNode) {
        session.platform.Sound(Beep::Warning);
        return;
    }
    MarkGameToHere(session, node);
    node.Sent = CutTo(ShortDateText(session.platform, 0), 6);
    texts.Put(session, layout, true);
    session.platform.Sound(Beep::Default);
}

}  // namespace qor
