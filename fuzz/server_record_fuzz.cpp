// The bytes of a server record beside a game file, read from its file as the lists and the
// engine check read it.
//
// No sanitizer report may come from any file; what is read is written back and read again
// to the same record (nothing the writer makes is misread), each text stays on one line,
// and the clock arithmetic gives no negative time and no more time per move than in all.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_harness.h"
#include "storage/server_game_record.h"

namespace {

using qor::fuzz::Finding;

bool OneLine(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 32) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    return qor::fuzz::Guarded([&] {
        qor::fuzz::WriteInput("game.xfcc", bytes);
        const std::optional<qor::ServerGameRecord> record =
            qor::ReadServerRecord(qor::fuzz::ScratchFolder() / "game.qor");
        if (record.has_value() != qor::ParseServerRecord(bytes).has_value())
            Finding("the file and its bytes read differently");
        if (!record) return;
        for (std::string_view text :
             {std::string_view(record->server), std::string_view(record->gameId),
              std::string_view(record->opponent), std::string_view(record->message),
              std::string_view(record->timeControl), std::string_view(record->link),
              std::string_view(record->lastMove), std::string_view(record->result)})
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
    });
}
