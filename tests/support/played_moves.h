// Playing moves written as in a game score (English short algebraic) from the current
// position of a session, as the move entry does: each through AddOrFollowMove, then the
// refresh. Goes on from wherever the board stands, so variations are played by going back
// first.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "core/notation.h"
#include "core/refresh.h"
#include "game/game_tree.h"

namespace qor::test_support {

inline MoveNode* PlayMoves(Session& session, std::initializer_list<std::string_view> moves) {
    const MoveLanguage language = session.app.moveLanguage;
    session.app.moveLanguage = MoveLanguage::English;
    for (std::string_view move : moves) {
        const bool piece = move[0] >= 'A' && move[0] <= 'Z' && move[0] != 'O';
        const std::string token = piece ? std::string(move) : " " + std::string(move);
        const TokenOutcome match = RecogniseMoveToken(session, token, "");
        EXPECT_TRUE(match.Found()) << move;
        if (!match.Found()) break;
        AddOrFollowMove(session, session.app.legalMoves.longList[match.index]);
        RebuildLegalMoves(session);
    }
    session.app.moveLanguage = language;
    return session.app.currentNode;
}

// The node reached from the root by following first children `plies` times.
inline MoveNode* AlongFirstChildren(const Session& session, int plies) {
    MoveNode* node = session.app.rootNode;
    for (int i = 0; i < plies && node != nullptr; ++i)
        node = node->FirstChild;
    return node;
}

}  // namespace qor::test_support
