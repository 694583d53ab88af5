// Outside text through the move-text import: as clipboard text (one game) and as the bytes of
// a whole PGN file, listed and each game imported as the range import does.
//
// Input: one selector byte (bits 0-1 the move language, bit 2 the Yahoo option, bit 3 a whole
// file rather than clipboard text), then the text.
//
// No FatalError and no sanitizer report may come from any text; every game that stops says
// why; the game built holds exactly the moves counted, and its file text can be made.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/fatal_error.h"
#include "interchange/pgn_import.h"
#include "interchange/pgn_listing.h"
#include "storage/game_file.h"

namespace {

using namespace qor;

// A file of many games is fuzzed through its first games; the rest add nothing new.
constexpr std::size_t kGamesPerFile = 64;

[[noreturn]] void Finding(const std::string& what) {
    std::fprintf(stderr, "pgn_import_fuzz: %s\n", what.c_str());
    std::abort();
}

int GameLinePlies(const Session& session) {
    int plies = 0;
    for (const MoveNode* node = session.app.rootNode->FirstChild; node != nullptr;
         node = node->FirstChild)
        ++plies;
    return plies;
}

void Check(std::string_view text, const ImportOptions& options) {
    const ImportOutcome outcome = ImportMoveText(text, options);
    if (!outcome.game) Finding("no game came back");
    Session& session = outcome.game->session;
    if (outcome.stopped && outcome.messages.empty()) Finding("a game stopped without a message");
    if (GameLinePlies(session) != outcome.plies) Finding("the game line is not the moves read");
    if (session.tree.NodeCount != outcome.plies + 1) Finding("the node count is off");
    const std::string saved = FormatGame(session);
    if (saved.empty()) Finding("no file text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t selector = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    ImportOptions options;
    options.language = static_cast<MoveLanguage>(selector & 3);
    options.yahoo = (selector & 4) != 0;
    try {
        if ((selector & 8) == 0) {
            Check(text, options);
            return 0;
        }
        const PgnFile file(text);
        for (std::size_t i = 0; i < file.Games().size() && i < kGamesPerFile; ++i)
            Check(file.GameText(i), options);
    } catch (const FatalError& error) {
        Finding("FatalError: " + error.BoxText());
    }
    return 0;
}
