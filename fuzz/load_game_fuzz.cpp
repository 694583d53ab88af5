// Any bytes as a game file, read by LoadGame as File > Open reads it and as bulk work reads
// it, and by ReadGame into a game of its own, plain or compressed, in every layout.
//
// Nothing may escape the reader: no FatalError, no hang, no sanitizer report. A game that
// loads must be a proper tree whose node count is right, every node of it can be visited
// without a FatalError, and writing it gives a file that loads to the same text again.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/fatal_error.h"
#include "fuzz/fuzz_harness.h"
#include "game/game_tree.h"
#include "platform/headless_platform.h"
#include "storage/file_commands.h"
#include "storage/game_file.h"

namespace {

using namespace qor;
using fuzz::Finding;

// Counts the nodes from the root with an explicit stack, checking every ring on the way.
int CheckedNodeCount(const Session& session) {
    int count = 0;
    std::vector<const MoveNode*> pending{session.app.rootNode};
    while (!pending.empty()) {
        const MoveNode* node = pending.back();
        pending.pop_back();
        if (++count > session.tree.NodeCount) Finding("more nodes than NodeCount");
        const MoveNode* first = node->FirstChild;
        if (first == nullptr) continue;
        const MoveNode* child = first;
        do {
            if (child == nullptr || child->Parent != node) Finding("broken ring");
            if (child->Id < 1 || child->Id > session.tree.HighestId) Finding("Id out of range");
            pending.push_back(child);
            child = child->NextSibling;
        } while (child != first);
    }
    return count;
}

// Every node of a loaded game can be visited as the analysis document or the backtrack list
// visits it, landing on that node (a few hundred of them; inputs are small).
void VisitEveryNode(Session& session) {
    std::vector<MoveNode*> nodes;
    WalkPostOrder(session.app.rootNode, [&](MoveNode& n) { nodes.push_back(&n); });
    if (nodes.size() > 300) nodes.resize(300);
    for (MoveNode* node : nodes) {
        GoToNode(session, *node, false);
        if (session.app.currentNode != node) Finding("a visit landed on another node");
    }
}

// Loads the input file; returns the game's text when it loaded.
std::optional<std::string> Load(bool bulk) {
    HeadlessPlatform platform;
    Session session(platform);
    InstallSaveCommand(session);
    NewGame(session, false);
    session.app.refreshSuspended = bulk;
    session.app.gameFileName = (fuzz::ScratchFolder() / "game.qor").string();
    if (!LoadGame(session, !bulk)) {
        // A fresh session had the empty game before, and a failure leaves it.
        if (session.tree.NodeCount != 1 || session.app.rootNode->FirstChild != nullptr)
            Finding("a failed load left nodes behind");
        // The one message, with the reader's reason on its second line.
        if (platform.MessageTexts().empty() ||
            !platform.MessageTexts().back().starts_with(std::string(kRestoreFailed) + "\n"))
            Finding("a failed load without its message and reason");
        return std::nullopt;
    }
    if (CheckedNodeCount(session) != session.tree.NodeCount) Finding("NodeCount is wrong");
    if (bulk && session.app.currentNode != session.app.rootNode) Finding("bulk load moved");
    std::string text = FormatGame(session);
    session.app.refreshSuspended = false;
    VisitEveryNode(session);
    return text;
}

// A game of its own read from the bytes comes to what File > Open reads, or to the empty game.
void ReadApart(std::string_view bytes, const std::optional<std::string>& opened) {
    Game game;
    const GameLoadResult result = ReadGame(std::string(bytes), game);
    if (result.loaded != opened.has_value()) Finding("read apart, the game reads otherwise");
    if (game.rootNode == nullptr) Finding("read apart, the game has no root");
    if (!result.loaded) {
        if (game.tree.NodeCount != 1 || game.rootNode->FirstChild != nullptr)
            Finding("read apart, a failure left nodes behind");
        if (result.reason.empty()) Finding("read apart, a failure without its reason");
        return;
    }
    if (game.currentNode != game.rootNode) Finding("read apart, the game is not at its start");
    if (FormatGame(game) == *opened) return;
    // File > Open also shows the game at its start, and showing a mate or a stalemate there
    // writes the announcement into an empty comment; reading apart shows nothing.
    if (game.rootNode->Comment.empty()) {
        for (const char* announcement : {" # ", "Stalemate"}) {
            game.rootNode->Comment = announcement;
            if (FormatGame(game) == *opened) return;
        }
    }
    Finding("read apart, the game differs");
}

void Run(std::string_view bytes) {
    for (bool bulk : {false, true}) {
        fuzz::WriteInput("game.qor", bytes);
        const auto text = Load(bulk);
        if (!bulk) ReadApart(bytes, text);
        if (!text) continue;
        // What the program writes must load again and write the same.
        fuzz::WriteInput("game.qor", *text);
        const auto again = Load(bulk);
        if (!again) Finding("a written game does not load");
        if (*again != *text) Finding("writing a loaded game again changes it");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    return fuzz::Guarded([&] { Run(bytes); });
}
