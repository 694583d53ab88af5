/*
 * Decides whether a draw can be claimed by replaying the game line and counting how often its
 * final position has occurred. The line is first cut after the given move, then the half-move
 * clock is tested, and the positions are replayed only when the clock gives no ground.
 */
#include "xfcc/draw_claim.h"

#include <map>

#include "core/game.h"
#include "core/position_codes.h"
#include "core/refresh.h"
#include "xfcc/server_line.h"

namespace qor::xfcc {

namespace {

// The FEN without its two move counters: what makes positions the same for a repetition.
std::string RepetitionKey(const Position& position, const MoveNode* node) {
    std::string fen = FenOf(position, MoveLanguage::English, node);
    // Each pass drops the last field, so a FEN ending in "w KQkq - 4 12" is cut to one ending in
    // "w KQkq -".
    for (int cut = 0; cut < 2; ++cut) {
        const auto blank = fen.rfind(' ');
        if (blank == std::string::npos) break;
        fen.resize(blank);
    }
    return fen;
}

}  // namespace

std::optional<std::string> DrawClaimGround(const Game& game, const MoveNode* at) {
    std::vector<MoveNode*> line = GameLineNodes(game);
    if (at != nullptr) {
        std::size_t keep = 0;
        while (keep < line.size() && line[keep] != at)
            ++keep;
        // A move that is not on the game line cuts nothing, so the claim is then judged at the
        // line's end.
        if (keep < line.size()) line.resize(keep + 1);
    }
    const MoveNode* end = line.empty() ? game.rootNode : line.back();
    if (HalfMoveClockAt(end) >= 100) return "50 moves without a pawn move or a capture";

    std::map<std::string, int> seen;
    Position position = StartPosition(game);
    ++seen[RepetitionKey(position, nullptr)];
    std::string last = RepetitionKey(position, nullptr);
    for (const MoveNode* node : line) {
        PlayStoredMove(position, *node);
        last = RepetitionKey(position, node);
        ++seen[last];
    }
    // Only the final position counts; an earlier one that stood three times gives no ground here.
    if (seen[last] >= 3) return "the same position for the third time";
    return std::nullopt;
}

}  // namespace qor::xfcc
