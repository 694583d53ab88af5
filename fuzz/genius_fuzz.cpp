// The bytes of a Genius game file, read as Import > Genius reads them.
//
// The reader must never read past the bytes (the sanitizers watch), never raise a FatalError,
// and the game it builds must go out as a Genius file and come back move for move.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/fatal_error.h"
#include "fuzz/fuzz_harness.h"
#include "interchange/genius_file.h"

namespace {

using namespace qor;
using fuzz::Finding;

std::string GameLine(const Game& game) {
    std::string line;
    for (const MoveNode* node = game.rootNode->FirstChild; node != nullptr;
         node = node->FirstChild) {
        line += node->LongMove.View();
        line += ' ';
    }
    return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A copy of exactly the input's size, so that a read past it is a sanitizer report.
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    return fuzz::Guarded([&] {
        const GeniusImportOutcome outcome = ReadGeniusGame(bytes);
        const Game& game = outcome.game;
        if (game.rootNode == nullptr) Finding("no game came back");
        if (!outcome.result.loaded &&
            (outcome.result.failure != kGeniusImportError || outcome.result.reason.empty()))
            Finding("a failure without its message and reason");
        if (game.tree.NodeCount != outcome.plies + 1) Finding("the node count is off");
        const std::optional<std::string> written = GeniusBytes(game);
        if (!written) Finding("a game from the initial position was refused");
        if (written->size() != 73 + static_cast<std::size_t>(outcome.plies))
            Finding("the written file has the wrong length");
        const GeniusImportOutcome back = ReadGeniusGame(*written);
        if (!back.result.loaded) Finding("a written file did not read back");
        if (GameLine(back.game) != GameLine(game)) Finding("the moves changed");
    });
}
