// The bytes of a server record beside a game file, read as the lists and the engine check
// read them.
//
// No sanitizer report may come from any file; what is read is written back and read again
// to the same record (nothing the writer makes is misread), and each text stays on one line.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "storage/server_game_record.h"

namespace {

[[noreturn]] void Finding(const char* what) {
    std::fprintf(stderr, "server_record_fuzz: %s\n", what);
    std::abort();
}

bool OneLine(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 32) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<qor::ServerGameRecord> record = qor::ParseServerRecord(bytes);
    if (!record) return 0;
    for (std::string_view text :
         {std::string_view(record->server), std::string_view(record->gameId),
          std::string_view(record->message), std::string_view(record->timeControl),
          std::string_view(record->link)})
        if (!OneLine(text)) Finding("a text with a control character");
    const std::optional<qor::ServerGameRecord> again =
        qor::ParseServerRecord(qor::ServerRecordText(*record));
    if (!again || !(*again == *record)) Finding("written and read again, the record differs");
    const qor::Date today{2027, 1, 4};
    const std::optional<long> mine = qor::MyMinutesNow(*record, today);
    const std::optional<long> perMove = qor::MinutesPerMoveLeft(*record, today);
    if (mine && *mine < 0) Finding("negative time left");
    if (perMove && mine && *perMove > *mine) Finding("more time per move than in all");
    (void)qor::ClockText(mine);
    (void)qor::EngineRefusal(record, true, false);
    return 0;
}
