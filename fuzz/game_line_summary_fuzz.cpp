// Any bytes as a game file, read by the quick reader of the header and the game line, and by
// LoadGame as opening the file does.
//
// The quick reader must never crash or hang. Whenever LoadGame reads the file, the quick
// reader reads it too and agrees with the loaded game: header, side to move at the start,
// the length of the game line and the last game move with its dates.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/fatal_error.h"
#include "fuzz/fuzz_harness.h"
#include "game/game_tree.h"
#include "platform/headless_platform.h"
#include "storage/game_file.h"
#include "storage/game_line_summary.h"

namespace {

using namespace qor;
using fuzz::Finding;

void Agree(bool same, const char* what) {
    if (!same) Finding(std::string("the quick reader disagrees on ") + what);
}

void Run(std::string_view bytes) {
    const std::optional<GameLineSummary> summary = ReadGameLineSummary(bytes);
    fuzz::WriteInput("game.qor", bytes);
    HeadlessPlatform platform;
    Session session(platform);
    NewGame(session, false);
    session.app.gameFileName = (fuzz::ScratchFolder() / "game.qor").string();
    // Without a Save command an old file is read but not rewritten.
    if (!LoadGame(session, false)) return;
    if (!summary) Finding("LoadGame reads a file the quick reader refuses");
    Agree(summary->white == session.header.White.View(), "White");
    Agree(summary->black == session.header.Black.View(), "Black");
    Agree(summary->tournament == session.header.Tournament.View(), "the event");
    Agree(summary->result == session.header.Result, "the result");
    Agree(summary->played == session.header.IPlayed, "I played");
    Agree(summary->whiteStarts == (!session.tree.SetUpStart || session.setUp.whiteMove),
          "the side to move at the start");
    int plies = 0;
    const MoveNode* last = session.app.rootNode;
    while (const MoveNode* next = NextGameChild(*last)) {
        last = next;
        ++plies;
    }
    Agree(summary->plies == plies, "the length of the game line");
    if (plies == 0) return;
    Agree(summary->received == last->Received.View(), "Received");
    Agree(summary->sent == last->Sent.View(), "Sent");
    Agree(summary->longMove == last->LongMove.View(), "the long form");
    // A file without short forms gets them computed by the loader.
    if (!summary->shortMove.empty())
        Agree(summary->shortMove == last->ShortMove.View(), "the short form");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    return fuzz::Guarded([&] { Run(bytes); });
}
