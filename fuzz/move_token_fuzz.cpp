// A move token and promotion suffix from outside text, recognised as the move-text import
// recognises them, over the move lists of a few fixed positions, in every move language and
// with and without the Yahoo option; a recognised move is played.
//
// Input: one selector byte (bits 0-2 the position, 3-4 the language, 5 Yahoo, 6 typed), then
// the token, then optionally a line feed and the suffix. A typed input is instead a move as
// typed on qor's command line, turned into token and suffix as qor turns it.
//
// Outside text may only ever produce the import's messages, never a FatalError, and the
// match over the generated moves must agree with the match over the list's texts.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cli/game_arguments.h"
#include "core/fatal_error.h"
#include "core/move_matching.h"
#include "core/movegen.h"
#include "core/notation.h"
#include "core/refresh.h"
#include "fuzz/fuzz_harness.h"
#include "game/game_tree.h"
#include "interchange/move_token_reader.h"
#include "platform/headless_platform.h"

namespace {

using namespace qor;
using fuzz::Finding;

struct FixedPosition {
    const char* fen;  // nullptr: the initial position
    std::vector<std::string> moves;
};

// Castling both ways, promotions with and without capture, en passant, ambiguous pieces,
// Black to move.
const std::array<FixedPosition, 8> kPositions{{
    {nullptr, {}},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", {}},
    {"1r2kr2/P1P3P1/8/8/8/8/1p4p1/R3K2N w Q - 0 1", {}},
    {"1r2kr2/P1P3P1/8/8/8/8/1p4p1/R3K2N b Q - 0 1", {}},
    {nullptr, {"e4", "Nf6", "e5", "d5"}},
    {"R6R/8/1N3N2/4k3/1N3N2/8/Q6Q/4K2Q w - - 0 1", {}},
    {"r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/2N2N2/PPPP1PPP/R1BQK2R b KQkq - 0 1", {}},
    {nullptr, {"d4", "d5", "Nf3", "Nf6", "e3", "e6", "Bd3", "Bd6"}},
}};

// A session standing at a fixed position; messages recorded, not shown.
struct PreparedSession {
    HeadlessPlatform platform;
    Session session{platform};
};

void SetUp(Session& session, const FixedPosition& fixed) {
    cli::PositionArguments arguments;
    if (fixed.fen != nullptr) arguments.fen = fixed.fen;
    arguments.moves = fixed.moves;
    if (!cli::SetUpGame(session, arguments)) Finding("a fixed position was refused");
}

// Recognition only reads the session, so each position is set up once and kept.
PreparedSession& Prepared(std::size_t index) {
    static std::array<PreparedSession, kPositions.size()> prepared;
    static std::array<bool, kPositions.size()> ready{};
    if (!ready[index]) {
        SetUp(prepared[index].session, kPositions[index]);
        ready[index] = true;
    }
    prepared[index].platform.messages.clear();
    return prepared[index];
}

void Run(std::uint8_t selector, std::string_view text) {
    const std::size_t index = selector % kPositions.size();
    const auto language = static_cast<MoveLanguage>((selector >> 3) & 3);
    bool yahoo = ((selector >> 5) & 1) != 0;
    const bool typed = ((selector >> 6) & 1) != 0;

    PreparedSession& prepared = Prepared(index);
    Session& session = prepared.session;

    std::string token;
    std::string suffix;
    if (typed) {
        MoveTokenText move = ReadMoveToken(text, 0);
        token = std::move(move.token);
        suffix = std::move(move.suffix);
        yahoo = IsSquaresOnly(token);
    } else {
        const std::size_t split = text.find('\n');
        token = text.substr(0, split);
        if (split != std::string_view::npos) suffix = text.substr(split + 1);
    }
    session.app.moveLanguage = language;
    session.app.yahooNotation = yahoo;
    const TokenOutcome match = RecogniseMoveToken(session, token, suffix);
    // The bulk import reads the generated moves instead of the list: the same outcome.
    MoveChoice choice(session.position);
    const TokenOutcome fast = MatchMoveToken(choice, token, suffix, language, yahoo);
    session.app.moveLanguage = MoveLanguage::English;
    session.app.yahooNotation = false;
    if (!(fast == match)) Finding("the two ways of matching disagree on a token");
    // And on the board, with only the moves the token can name generated.
    if (const auto board = bitboard::ToBitboardPosition(session.position)) {
        MoveChoice named;
        const TokenOutcome onBoard =
            MatchMoveTokenOn(*board, named, token, suffix, language, yahoo);
        if (onBoard.verdict != match.verdict || onBoard.text != match.text)
            Finding("the match on the board disagrees on a token");
        if (onBoard.Found() && match.Found() && !(named.At(onBoard.index) == choice.At(fast.index)))
            Finding("the match on the board found another move");
    }
    if (!match.Found()) {
        if (match.Message().empty()) Finding("a token was refused without a message");
        return;
    }
    const std::vector<std::string>& entries = session.app.legalMoves.longList;
    if (match.index >= entries.size()) Finding("the match lies outside the move list");

    // Played as the import plays it, on a session of its own.
    PreparedSession player;
    SetUp(player.session, kPositions[index]);
    AddOrFollowMove(player.session, entries[match.index]);
    RebuildLegalMoves(player.session);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    return fuzz::Guarded([&] { Run(data[0], rest); });
}
