// The text of a game file whose variations nest n levels deep, for the tests and the
// benchmarks of every walk over the tree.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qor {

inline std::string NodeLine(int id, int parent, int firstChild, int nextSibling, bool game,
                            std::string_view longMove, std::string_view shortMove) {
    const char fs = '\x1c';
    std::string line;
    for (const std::string& field :
         {std::to_string(id), std::to_string(parent), std::to_string(firstChild),
          std::to_string(nextSibling), std::string(game ? "T" : "F"), std::string(), std::string(),
          std::string(), std::string(longMove), std::string(shortMove)})
        line += field + fs;
    return line + "-1\r\n";
}

// A game line of one move, 1.h3, and below it a ladder of variations: the knights go out
// and back while each rook's pawn move stands as the variation of the next, n levels deep.
inline std::string DeepGameFile(int n) {
    struct Pair {
        std::string_view longMove, shortMove;
    };
    const Pair knights[] = {
        {"Ng1-f3", "Nf3"}, {"Ng8-f6", "Nf6"}, {"Nf3-g1", "Ng1"}, {"Nf6-g8", "Ng8"}};
    auto pawn = [](int k) { return k % 2 == 1 ? Pair{" h2-h3", " h3"} : Pair{" h7-h6", " h6"}; };
    std::vector<std::string> lines;
    lines.push_back(NodeLine(2, 1, 0, 3, true, pawn(1).longMove, pawn(1).shortMove));
    for (int k = 2; k <= n; ++k)
        lines.push_back(
            NodeLine(2 * k, 2 * k - 1, 0, 2 * k + 1, false, pawn(k).longMove, pawn(k).shortMove));
    for (int k = n; k >= 1; --k) {
        const Pair& move = knights[(k - 1) % 4];
        lines.push_back(NodeLine(2 * k + 1, k == 1 ? 1 : 2 * k - 1, k < n ? 2 * k + 2 : 0,
                                 k == 1 ? 2 : 2 * k, false, move.longMove, move.shortMove));
    }
    lines.push_back(NodeLine(1, 0, 2, 0, true, "Start node", "Start"));
    std::string text =
        std::string(7, '\x1c') + "U-\r\n" + std::to_string(lines.size()) + " LW*\r\n";
    for (const std::string& line : lines)
        text += line;
    return text;
}

}  // namespace qor
