/*
 * Builds the list of latest moves by walking the parents of currentNode, and turns a double click
 * into steps back. LastFewMouseDown must run first, as it stores the row LastFewDblClick reads.
 * That row counts against panel.lines as last filled.
 */
#include "shell/logic/panel_last_few.h"

#include <algorithm>

#include "core/notation.h"
#include "game/comment_marks.h"
#include "game/navigation.h"

namespace qor {

std::vector<std::string> LastFewLines(const Session& session) {
    std::vector<std::string> lines;
    const MoveNode* node = session.app.currentNode;
    while (node != nullptr && node != session.app.rootNode &&
           static_cast<int>(lines.size()) < kLastFewLines) {
        lines.push_back(MovePrefix(*node) + DisplayText(session, *node) +
                        MoveGlyphText(node->Marks));
        node = node->Parent;
    }
    std::reverse(lines.begin(), lines.end());
    return lines;
}

void RefillLastFew(const Session& session, LastFewPanel& panel) {
    panel.lines = LastFewLines(session);
}

void SetLastFewVisible(const Session& session, LastFewPanel& panel, bool visible) {
    panel.visible = visible;
    if (visible) RefillLastFew(session, panel);
}

void ToggleLastFew(Session& session, LastFewPanel& panel) {
    SetLastFewVisible(session, panel, !panel.visible);
    session.settings.lastFewMoves = panel.visible;
}

void LastFewMouseDown(LastFewPanel& panel, int y) {
    // Division truncates toward zero, so without the test y = -5 would give row 0.
    panel.pressedRow = y < 0 ? -1 : y / kLastFewItemHeight;
}

void LastFewDblClick(Session& session, const LastFewPanel& panel) {
    if (panel.pressedRow < 0) return;
    // With eight lines, row 7 gives 1 and row 0 gives 8, so the clicked move itself is taken back.
    const int n = static_cast<int>(panel.lines.size()) - panel.pressedRow;
    // A row below the last line would ask for a step forward, which BackMoves cannot take.
    if (n < 1) return;
    if (n < session.position.PlyCount) BackMoves(session, n);
}

}  // namespace qor
