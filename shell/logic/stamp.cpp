#include "shell/logic/stamp.h"

#include "game/date_reading.h"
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
    const std::string_view start = session.header.StartDate.View();
    const bool daysFollow = DaysFollowDates(node, start);
    node.Sent = CutTo(ShortDateText(session.platform, 0), 6);
    // The days count themselves from the dates unless the user typed his own; the move this
    // one answers gets its days too, when it has none yet.
    bool counted = false;
    if (const std::optional<int> days = CountedDays(node, start); days && daysFollow) {
        node.DaysTaken = std::int16_t(*days);
        counted = true;
    }
    MoveNode* answered = node.Parent;
    if (answered != session.app.rootNode && answered->DaysTaken < 0) {
        if (const std::optional<int> days = CountedDays(*answered, start)) {
            answered->DaysTaken = std::int16_t(*days);
            counted = true;
        }
    }
    if (counted) session.app.daysPresent = true;
    texts.Put(session, layout, true);
    session.platform.Sound(Beep::Default);
}

}  // namespace qor
