#include "shell/logic/stamp.h"

#include "core/notation.h"
#include "game/date_reading.h"
#include "game/game_tree.h"
#include "shell/logic/date_texts.h"

namespace qor {

namespace {

int Depth(const MoveNode& node) {
    int depth = 0;
    for (const MoveNode* n = node.Parent; n != nullptr; n = n->Parent)
        ++depth;
    return depth;
}

// "3. Bb5" or "2... Nc6": a move with its number, `ply` counting from 0 for White's first.
std::string Numbered(const Session& session, const MoveNode& node, int ply) {
    const std::string number = std::to_string(ply / 2 + 1);
    std::string move = DisplayText(session, node);
    move.erase(0, move.find_first_not_of(' '));  // a pawn move's leading blank
    return number + (ply % 2 == 0 ? ". " : "... ") + move;
}

}  // namespace

std::optional<std::string> StampQuestion(const Session& session) {
    const MoveNode* target = session.app.currentNode;
    if (target == nullptr || target == session.app.rootNode) return std::nullopt;
    // Where the target's line leaves the game line: the last game move on its way up.
    const MoveNode* branch = target;
    while (branch != nullptr && branch->Parent != nullptr && !branch->IsGameMove)
        branch = branch->Parent;
    if (branch == nullptr) return std::nullopt;
    const MoveNode* first = NextGameChild(*branch);
    if (first == nullptr || first == target) return std::nullopt;
    // The ply of the current move is the position's count less one.
    const int targetPly = session.position.PlyCount - 1;
    const int firstPly = targetPly - Depth(*target) + Depth(*first);
    int after = 0;
    for (const MoveNode* n = NextGameChild(*first); n != nullptr; n = NextGameChild(*n))
        ++after;
    std::string question = "Make " + Numbered(session, *target, targetPly) +
                           " the last game move? " + Numbered(session, *first, firstPly);
    if (after == 0)
        question += " becomes a variation.";
    else if (after == 1)
        question += " and the move after it become a variation.";
    else
        question += " and the " + std::to_string(after) + " moves after it become a variation.";
    return question;
}

void StampGameMove(Session& session, GameTextClipboard& texts, ClipboardGameText layout) {
    MoveNode& node = *session.app.currentNode;
    // Marking the game to the root would turn the whole game line into a variation.
    if (&node == session.app.rootNode) {
        session.platform.Sound(Beep::Warning);
        return;
    }
    // Game moves would be lost from the game line: the player says so first.
    if (const std::optional<std::string> question = StampQuestion(session)) {
        if (session.platform.Confirm(*question, Buttons::YesNoDefaultNo) != Answer::Yes) return;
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
