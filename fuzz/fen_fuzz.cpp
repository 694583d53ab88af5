// A FEN line from outside, read and accepted as File > Import > FEN and the set-up panel's OK
// do, then the accepted position is played one move deep and written back as FEN.
//
// No FatalError may come from any of it: the reader and the checks take any text, and a
// position they accept is one whose kings and castling rights the rules can rely on.
// Generation and perft on each position must agree with the literal make-and-test
// generator of the tests, which odd positions (nine queens, en-passant chances next to pins)
// put to the test.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/fatal_error.h"
#include "core/movegen.h"
#include "core/position_codes.h"
#include "core/refresh.h"
#include "fuzz/fuzz_harness.h"
#include "game/game_tree.h"
#include "platform/headless_platform.h"
#include "support/reference_movegen.h"

namespace {

using namespace qor;
using fuzz::Finding;

// The clipboard import takes the first line, at most 255 characters.
std::string_view FirstLine(std::string_view text) {
    text = text.substr(0, text.find_first_of("\r\n"));
    return text.substr(0, 255);
}

// What MakeFen writes must read back as the same position: board, side, castling and the
// en-passant file.
void CheckRoundTrip(Session& session) {
    const std::string fen = MakeFen(session);
    const FenReading back = ParseFen(fen);
    if (back.outcome != FenOutcome::Read) Finding("MakeFen wrote an unreadable line: " + fen);
    const Position& position = session.position;
    for (int i = 0; i < 64; ++i) {
        const int file = i % 8 + 1;
        const int rank = 8 - i / 8;
        if (back.squares[i] != position.At(file, rank))
            Finding("FEN round trip moved a piece: " + fen);
    }
    if (back.whiteMove != (position.SideToMove() == Colour::White)) {
        Finding("FEN round trip changed the side to move: " + fen);
    }
    const std::uint32_t lost = position.CastlingState;
    const bool whiteKing = (lost & castling::WhiteKingMoved) != 0;
    const bool blackKing = (lost & castling::BlackKingMoved) != 0;
    if (back.whiteOO != (!whiteKing && (lost & castling::WhiteKingRookGone) == 0) ||
        back.whiteOOO != (!whiteKing && (lost & castling::WhiteQueenRookGone) == 0) ||
        back.blackOO != (!blackKing && (lost & castling::BlackKingRookGone) == 0) ||
        back.blackOOO != (!blackKing && (lost & castling::BlackQueenRookGone) == 0)) {
        Finding("FEN round trip changed the castling rights: " + fen);
    }
    if (back.enPassantFile != position.EnPassantFile) {
        Finding("FEN round trip changed the en-passant file: " + fen);
    }
}

// The program's generator against the literal one: the same moves in the same order with the
// same check flags, and perft one ply deep the same count. Returns the number of moves.
std::size_t CheckGeneration(const Session& session) {
    const Position& position = session.position;
    const std::vector<LegalMove> reference = testing::ReferenceLegalMoves(position);
    if (GenerateLegalMoves(position) != reference) {
        Finding("generation differs from the reference at " + MakeFen(session));
    }
    if (Perft(position, 1) != reference.size()) {
        Finding("perft 1 differs from the reference at " + MakeFen(session));
    }
    return reference.size();
}

void Run(std::string_view line) {
    HeadlessPlatform platform;
    Session session(platform);
    PrepareSetUpState(session);
    if (ReadFenLine(session, line) != FenOutcome::Read) return;
    const SetUpCheck check = CheckSetUp(session);
    if (check.verdict != SetUpVerdict::Accepted) return;

    session.app.setUpMode = false;
    session.tree.SetUpStart = true;
    session.position.CastlingState = check.castlingState;
    NewGame(session, false);
    GoToStart(session);
    RebuildLegalMoves(session);
    CheckRoundTrip(session);
    CheckGeneration(session);
    const Position start = session.position;

    // Every move of the start position, each played and its position listed and written.
    const std::vector<std::string> entries = session.app.legalMoves.longList;
    std::uint64_t leaves = 0;
    for (const std::string& entry : entries) {
        GoToStart(session);
        RebuildLegalMoves(session);
        AddOrFollowMove(session, entry);
        RebuildLegalMoves(session);
        CheckRoundTrip(session);
        leaves += CheckGeneration(session);
    }
    if (Perft(start, 2) != leaves) {
        Finding("perft 2 differs from the moves played at " + std::string(line));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    return fuzz::Guarded([&] { Run(FirstLine(text)); });
}
