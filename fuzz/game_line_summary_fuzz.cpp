// Any bytes as a game file, read by the quick reader of the header and the game line, and by
// LoadGame as opening the file does.
//
// The quick reader must never crash or hang. Whenever LoadGame reads the file, the quick
// reader reads it too and agrees with the loaded game: header, side to move at the start,
// the length of the game line and the last game move with its dates.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/fatal_error.h"
#include "game/game_tree.h"
#include "platform/headless_platform.h"
#include "storage/game_file.h"
#include "storage/game_line_summary.h"

namespace {

using namespace qor;

[[noreturn]] void Finding(const std::string& what) {
    std::fprintf(stderr, "game_line_summary_fuzz: %s\n", what.c_str());
    std::abort();
}

const std::filesystem::path& InputFile() {
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("qor-game-line-summary-fuzz-" + std::to_string(getpid()) + ".qor");
    static const bool removedAtExit = std::atexit([] {
                                          std::error_code ignored;
                                          std::filesystem::remove(file, ignored);
                                      }) == 0;
    (void)removedAtExit;
    return file;
}

void WriteInput(std::string_view bytes) {
    std::FILE* file = std::fopen(InputFile().c_str(), "wb");
    if (file == nullptr) Finding("cannot write the input file");
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

void Agree(bool same, const char* what) {
    if (!same) Finding(std::string("the quick reader disagrees on ") + what);
}

void Run(std::string_view bytes) {
    const std::optional<GameLineSummary> summary = ReadGameLineSummary(bytes);
    WriteInput(bytes);
    HeadlessPlatform platform;
    Session session(platform);
    NewGame(session, false);
    session.app.gameFileName = InputFile().string();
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
    try {
        Run(bytes);
    } catch (const FatalError& error) {
        Finding("FatalError: " + error.BoxText());
    }
    return 0;
}
