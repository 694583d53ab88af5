/*
 * Builds positions from FEN text, leaving the placement to ParseFenBoard and throwing
 * std::invalid_argument when that does not read. PositionFromFen splits a whole FEN into fields
 * and hands the first three to BoardFromFen, then settles the en passant file itself because that
 * depends on the finished board.
 */
#include "support/fen_position.h"

#include <sstream>
#include <stdexcept>
#include <string>

#include "core/position_codes.h"

namespace qor::testing {

namespace {

std::uint32_t LostRights(std::string_view rights) {
    std::uint32_t lost = castling::WhiteKingMoved | castling::WhiteQueenRookGone |
                         castling::WhiteKingRookGone | castling::BlackKingMoved |
                         castling::BlackQueenRookGone | castling::BlackKingRookGone;
    // Either letter of a side clears its king bit, so "Q" alone leaves only the king's rook marked
    // as gone for White. "-" matches nothing and keeps all six bits.
    for (char c : rights) {
        if (c == 'K') lost &= ~(castling::WhiteKingMoved | castling::WhiteKingRookGone);
        if (c == 'Q') lost &= ~(castling::WhiteKingMoved | castling::WhiteQueenRookGone);
        if (c == 'k') lost &= ~(castling::BlackKingMoved | castling::BlackKingRookGone);
        if (c == 'q') lost &= ~(castling::BlackKingMoved | castling::BlackQueenRookGone);
    }
    return lost;
}

}  // namespace

Position BoardFromFen(std::string_view placement, char side, std::string_view castling,
                      int enPassantFile) {
    const FenReading reading = ParseFenBoard(placement);
    if (reading.outcome != FenOutcome::Read) {
        throw std::invalid_argument("bad FEN placement: " + std::string(placement));
    }
    Position position;
    ClearBoard(position);
    // The squares run from a8 to h1: index 0 is file 1, rank 8, and index 63 is file 8, rank 1.
    for (int i = 0; i < 64; ++i)
        position.Put(i % 8 + 1, 8 - i / 8, reading.squares[i]);
    position.PlyCount = side == 'b' ? 1 : 0;
    position.CastlingState = LostRights(castling);
    position.EnPassantFile = enPassantFile;
    return position;
}

Position PositionFromFen(std::string_view fen) {
    std::istringstream in{std::string(fen)};
    // Fields missing at the end keep these defaults, and the move counters are not read.
    std::string placement, side = "w", rights = "-", enPassant = "-";
    in >> placement >> side >> rights >> enPassant;
    Position position = BoardFromFen(placement, side == "b" ? 'b' : 'w', rights);

    if (enPassant.size() == 2 && enPassant[0] >= 'a' && enPassant[0] <= 'h') {
        const int epFile = enPassant[0] - 'a' + 1;
        const bool whiteToMove = position.SideToMove() == Colour::White;
        const int pawnRank = whiteToMove ? 5 : 4;  // where the double-stepped pawn stands
        const PieceCode taker = whiteToMove ? piece::WhitePawn : piece::BlackPawn;
        // The file is kept only if a pawn of the side to move stands beside the double-stepped
        // one. For "e3" with Black to move that means a black pawn on d4 or f4; otherwise
        // EnPassantFile stays 0.
        if (position.At(epFile - 1, pawnRank) == taker ||
            position.At(epFile + 1, pawnRank) == taker)
            position.EnPassantFile = epFile;
    }
    return position;
}

}  // namespace qor::testing
