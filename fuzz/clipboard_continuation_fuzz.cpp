// Clipboard text read as the opponent's reply to an open game: the open game is a line of a
// few moves chosen by the input, the rest of the input is the clipboard.
//
// Input: one selector byte (bits 0-2 how many of the game's moves are played, 0 to 7; bit 3
// the Yahoo option), then the clipboard text.
//
// No FatalError and no sanitizer report may come from any text; the open game stands where it
// stood and keeps its line; moves offered are added whole, each one received, and the game
// line then holds the old moves followed by exactly the new ones.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/fatal_error.h"
#include "core/refresh.h"
#include "fuzz/fuzz_harness.h"
#include "game/game_tree.h"
#include "platform/headless_platform.h"
#include "shell/logic/clipboard_continuation.h"

namespace {

using namespace qor;
using fuzz::Finding;

constexpr const char* kLine[] = {" e2-e4", " e7-e5", "Ng1-f3", "Nb8-c6",
                                 "Bf1-b5", " a7-a6", "Bb5-a4"};

std::vector<std::string> GameLine(const Session& session) {
    std::vector<std::string> moves;
    for (const MoveNode* n = NextGameChild(*session.app.rootNode); n != nullptr;
         n = NextGameChild(*n))
        moves.push_back(n->LongMove.Str());
    return moves;
}

void Play(Session& session, std::string_view longMove) {
    for (const std::string& entry : session.app.legalMoves.longList) {
        if (entry.size() > 2 && std::string_view(entry).substr(2) == longMove) {
            AddOrFollowMove(session, entry);
            RebuildLegalMoves(session);
            return;
        }
    }
    Finding("the fixed game line cannot be played: " + std::string(longMove));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t selector = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    HeadlessPlatform platform;
    Session session(platform);
    try {
        NewGame(session, false);
        session.app.gameActive = true;
        RebuildLegalMoves(session);
        const int plies = selector & 7;
        for (int i = 0; i < plies; ++i)
            Play(session, kLine[i]);
        ImportOptions options;
        options.yahoo = (selector & 8) != 0;
        const MoveNode* current = session.app.currentNode;
        const std::vector<std::string> before = GameLine(session);
        const std::optional<ClipboardContinuation> found = FindContinuation(session, text, options);
        if (session.app.currentNode != current) Finding("the open game moved");
        if (GameLine(session) != before) Finding("the game line changed while reading");
        if (!found) return 0;
        if (found->longMoves.empty() || found->longMoves.size() != found->comments.size())
            Finding("an offer without moves, or comments out of step");
        if (before.empty()) Finding("a game without moves was offered a continuation");
        AddContinuation(session, *found);
        std::vector<std::string> expected = before;
        expected.insert(expected.end(), found->longMoves.begin(), found->longMoves.end());
        if (GameLine(session) != expected) Finding("the moves added are not the moves offered");
        for (const MoveNode* n = session.app.currentNode; n != nullptr && n != current;
             n = n->Parent)
            if (n->Received.empty()) Finding("a move added without its received date");
    } catch (const FatalError& error) {
        Finding(std::string("FatalError: ") + error.what());
    }
    return 0;
}
