// The texts that import tests compare a game by: its game line and its comments.
#pragma once

#include <string>
#include <vector>

#include "core/session.h"
#include "game/game_tree.h"

namespace qor::import_test {

// The game line as short forms joined by blanks, their inner blanks dropped: "e4 e5 Nf3".
inline std::string GameLine(const Session& session) {
    std::string line;
    for (const MoveNode* node = session.app.rootNode->FirstChild; node != nullptr;
         node = node->FirstChild) {
        if (!line.empty()) line += ' ';
        for (char c : node->ShortMove.View()) {
            if (c != ' ') line += c;
        }
    }
    return line;
}

// The comments of the root and of each game move, "" where there is none.
inline std::vector<std::string> Comments(const Session& session) {
    std::vector<std::string> comments;
    for (const MoveNode* node = session.app.rootNode; node != nullptr; node = node->FirstChild)
        comments.push_back(node->Comment.Str());
    return comments;
}

}  // namespace qor::import_test
