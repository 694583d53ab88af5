/*
 * Brings the local game and the server's movetext to one comparable form and finds where they
 * part. ReadServerLine imports the text into a game of its own and walks it with GameLineNodes, as
 * is done for the local game, so both sides yield long-form moves stripped by ComparableMove.
 * NumberedMove and SanOf word moves for messages and requests.
 */
#include "xfcc/server_line.h"

#include "game/game_tree.h"
#include "interchange/pgn_encoding.h"
#include "interchange/pgn_import.h"

namespace qor::xfcc {

std::vector<MoveNode*> GameLineNodes(const Game& game) {
    std::vector<MoveNode*> line;
    const MoveNode* node = game.rootNode;
    while (node != nullptr) {
        MoveNode* next = NextGameChild(*node);
        if (next == nullptr) break;
        line.push_back(next);
        node = next;
    }
    return line;
}

std::string ComparableMove(std::string_view longForm) {
    std::string move;
    for (const char c : longForm)
        if (c != ' ' && c != '+' && c != '#') move += c;
    return move;
}

ServerLine ReadServerLine(std::string_view movetext) {
    ServerLine line;
    ImportOutcome outcome = ImportMoveText(Windows1252FromFileBytes(movetext), ImportOptions{});
    if (outcome.stopped) {
        line.error =
            outcome.messages.empty() ? "the moves cannot be read" : outcome.messages.back();
        return line;
    }
    for (const MoveNode* node : GameLineNodes(outcome.game->session.game)) {
        line.moves.push_back(ComparableMove(node->LongMove.View()));
        line.marks.push_back(node->Marks);
    }
    return line;
}

// The result is an index from 0, so 4 means ply 5. -1 says only that the shared part agrees; one
// line may still be longer.
int FirstDifference(const std::vector<MoveNode*>& local, const std::vector<std::string>& server) {
    const std::size_t common = std::min(local.size(), server.size());
    for (std::size_t i = 0; i < common; ++i)
        if (ComparableMove(local[i]->LongMove.View()) != server[i]) return static_cast<int>(i);
    return -1;
}

std::string NumberedMove(int ply, std::string_view move) {
    return std::to_string((ply + 1) / 2) + (ply % 2 == 1 ? ". " : "... ") + std::string(move);
}

std::string SanOf(const MoveNode& node) {
    std::string_view stored = node.ShortMove.View();
    // A blank short form falls back to the long one.
    if (stored.find_first_not_of(' ') == std::string_view::npos) stored = node.LongMove.View();
    std::string move(stored);
    if (const auto at = move.find("e.p."); at != std::string::npos) move.erase(at, 4);
    // Comes last, so "exd6 e.p." also loses the space left before the erased suffix.
    std::erase_if(move, [](char c) { return c == ' '; });
    return move;
}

}  // namespace qor::xfcc
