#include "xfcc/draw_claim.h"

#include <map>

#include "core/position_codes.h"
#include "core/refresh.h"
#include "game/game_tree.h"
#include "xfcc/server_line.h"

namespace qor::xfcc {

namespace {

// The FEN without its two move counters: what makes positions the same for a repetition.
std::string RepetitionKey(const Session& session, const MoveNode* node) {
    std::string fen = FenOf(session.position, MoveLanguage::English, node);
    for (int cut = 0; cut < 2; ++cut) {
        const auto blank = fen.rfind(' ');
        if (blank == std::string::npos) break;
        fen.resize(blank);
    }
    return fen;
}

}  // namespace

std::optional<std::string> DrawClaimGround(Session& session, const MoveNode* at) {
    std::vector<MoveNode*> line = GameLineNodes(session);
    if (at != nullptr) {
        std::size_t keep = 0;
        while (keep < line.size() && line[keep] != at)
            ++keep;
        if (keep < line.size()) line.resize(keep + 1);
    }
    const MoveNode* end = line.empty() ? session.app.rootNode : line.back();
    if (HalfMoveClockAt(end) >= 100) return "50 moves without a pawn move or a capture";

    MoveNode* before = session.app.currentNode;
    std::map<std::string, int> seen;
    GoToNode(session, *session.app.rootNode, false);
    ++seen[RepetitionKey(session, nullptr)];
    std::string last = RepetitionKey(session, nullptr);
    for (MoveNode* node : line) {
        GoToNode(session, *node, false);
        last = RepetitionKey(session, node);
        ++seen[last];
    }
    if (before != nullptr) GoToNode(session, *before, false);
    if (seen[last] >= 3) return "the same position for the third time";
    return std::nullopt;
}

}  // namespace qor::xfcc
