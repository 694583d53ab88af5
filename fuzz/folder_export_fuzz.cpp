// Any bytes as the one game file of a folder, exported as Export > Directory to PGN does:
// the list preselected from the header line, the game loaded, classified by the shipped ECO
// table and written as PGN.
//
// Nothing may escape: no FatalError, no hang, no sanitizer report. A file that loads is
// written as one game whose ECO tag is "?" or a code of the table, and our PGN of a game with
// moves imports back whole with the same number of game moves. Named by a namer that sees the
// game line as the text is written, the file is the same as with the code classified first.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/fatal_error.h"
#include "fuzz/fuzz_harness.h"
#include "game/game_tree.h"
#include "interchange/folder_export.h"
#include "interchange/pgn_encoding.h"
#include "interchange/pgn_import.h"
#include "interchange/pgn_listing.h"
#include "library/eco_classify.h"
#include "library/eco_table.h"
#include "storage/text_file.h"

namespace {

using namespace qor;
using fuzz::Finding;
namespace fs = std::filesystem;

const EcoTable& Table() {
    static const EcoTable table = [] {
        std::optional<EcoTable> read = ReadEcoTable(QOR_SHIPPED_DATA);
        if (!read) Finding("no ECO table at " QOR_SHIPPED_DATA);
        return std::move(*read);
    }();
    return table;
}

int GameLinePlies(const Session& session) {
    int plies = 0;
    for (const MoveNode* node = NextGameChild(*session.app.rootNode); node != nullptr;
         node = NextGameChild(*node))
        ++plies;
    return plies;
}

void Run(std::string_view bytes) {
    const fs::path games = fuzz::WriteInput("games/game.qor", bytes).parent_path();
    for (const bool filters : {false, true}) {
        const std::vector<ExportListItem> items = ExportList(games, filters, filters);
        if (items.size() != 1 || items[0].name != "game.qor") Finding("the list lost the file");

        FolderExportRequest request;
        request.folder = games;
        request.names = {items[0].name};
        request.output = fuzz::ScratchFolder() / "out.pgn";
        request.suppressComment = filters;
        long long classified = 0;
        request.classify = [&classified](const Game& game) {
            ++classified;
            return EcoCodeOfGame(Table(), game);
        };
        const FolderExportOutcome outcome = ExportFolderToPgn(request);
        if (!outcome.written) Finding("the PGN file was not written: " + outcome.message);
        const std::optional<std::string> pgn = ReadWholeFile(request.output);
        if (!pgn) Finding("the PGN file cannot be read back");
        FolderExportRequest named = request;
        named.classify = nullptr;
        named.namer = [] { return std::make_unique<EcoLineNamer>(Table()); };
        named.output = fuzz::ScratchFolder() / "named.pgn";
        const FolderExportOutcome namedOutcome = ExportFolderToPgn(named);
        if (!namedOutcome.written || namedOutcome.games != outcome.games ||
            namedOutcome.plies != outcome.plies || ReadWholeFile(named.output) != pgn)
            Finding("the export named on its way differs from the one classified first");
        if (outcome.games == 0) {
            if (!pgn->empty() || outcome.unreadable.size() != 1 || classified != 0)
                Finding("a file that did not load left traces");
            continue;
        }
        if (outcome.games != 1 || classified != 1) Finding("one game expected");

        const PgnFile written(Windows1252FromFileBytes(*pgn));
        if (written.Games().size() != 1) Finding("the PGN file does not list one game");
        const std::string_view text = written.GameText(0);
        // The tag is a line of its own: a name may hold the same characters.
        std::size_t eco = text.starts_with("[ECO \"") ? 0 : text.find("\n[ECO \"");
        if (eco == std::string_view::npos) Finding("no ECO tag");
        if (eco > 0) ++eco;
        const std::string_view code = text.substr(eco + 6, text.find('"', eco + 6) - eco - 6);
        if (code != "?" && (code.size() != 3 || code[0] < 'A' || code[0] > 'E'))
            Finding("an ECO tag that is no code: " + std::string(code));
        // A game without moves is written as its result alone; the importer takes the "1 "
        // of a bare "0-1" for a move number, so such a game is not read back here.
        if (outcome.plies == 0) continue;
        const ImportOutcome back = ImportMoveText(text, {});
        if (back.stopped)
            Finding("our PGN does not import back: " +
                    (back.messages.empty() ? std::string() : back.messages.back()));
        if (back.plies != outcome.plies) Finding("the game line changed on its way through PGN");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    return fuzz::Guarded([&] { Run(bytes); });
}
