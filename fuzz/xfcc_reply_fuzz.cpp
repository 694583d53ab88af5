// The bytes an Xfcc server sends, read as a GetMyGames and as a MakeAMove reply, and the
// moves of the games read played through the move matching.
//
// No sanitizer report may come from any reply; a reply is either read (every game with its
// id) or refused with a message, never both.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/fatal_error.h"
#include "fuzz/fuzz_harness.h"
#include "xfcc/server_line.h"
#include "xfcc/xfcc_reply.h"

namespace {

using qor::fuzz::Finding;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    return qor::fuzz::Guarded([&] {
        const qor::xfcc::GamesReply games = qor::xfcc::ParseGamesReply(bytes);
        if (!games.error.empty() && !games.games.empty()) Finding("games and an error");
        for (const qor::xfcc::ServerGame& game : games.games)
            if (game.id.empty()) Finding("a game without its id");
        // The moves of the first few games, as a fetch plays them.
        for (std::size_t i = 0; i < games.games.size() && i < 4; ++i) {
            const qor::xfcc::ServerLine line = qor::xfcc::ReadServerLine(games.games[i].moves);
            if (!line.error.empty() && !line.moves.empty()) Finding("moves and an error");
        }
        const qor::xfcc::MoveReply move = qor::xfcc::ParseMoveReply(bytes);
        if (move.error.empty() == move.result.empty()) Finding("neither a result nor an error");
    });
}
