#include "support/fen_position.h"

#include <sstream>
#include <stdexcept>
#include <string>

namespace qor::testing {

namespace {

PieceCode CodeOf(char c) {
    switch (c) {
        case 'P':
            return piece::WhitePawn;
        case 'R':
            return piece::WhiteRook;
        case 'N':
            return piece::WhiteKnight;
        case 'B':
            return piece::WhiteBishop;
        case 'Q':
            return piece::WhiteQueen;
        case 'K':
            return piece::WhiteKing;
        case 'p':
            return piece::BlackPawn;
        case 'r':
            return piece::BlackRook;
        case 'n':
            return piece::BlackKnight;
        case 'b':
            return piece::BlackBishop;
        case 'q':
            return piece::BlackQueen;
        case 'k':
            return piece::BlackKing;
        default:
            throw std::invalid_argument(std::string("bad piece letter ") + c);
    }
}

}  // namespace

Position PositionFromFen(std::string_view fen) {
    std::istringstream in{std::string(fen)};
    std::string placement, side = "w", rights = "-", enPassant = "-";
    in >> placement >> side >> rights >> enPassant;

    Position position;
    ClearBoard(position);
    int file = 1, rank = 8;
    for (char c : placement) {
        if (c == '/') {
            --rank;
            file = 1;
        } else if (c >= '1' && c <= '8') {
            file += c - '0';
        } else {
            if (file > 8 || rank < 1) throw std::invalid_argument("placement overflows the board");
            position.Put(file++, rank, CodeOf(c));
        }
    }
    if (rank != 1) throw std::invalid_argument("placement needs eight ranks");
    position.PlyCount = side == "b" ? 1 : 0;

    std::uint32_t lost = 63;
    for (char c : rights) {
        if (c == 'K') lost &= ~(castling::WhiteKingMoved | castling::WhiteKingRookGone);
        if (c == 'Q') lost &= ~(castling::WhiteKingMoved | castling::WhiteQueenRookGone);
        if (c == 'k') lost &= ~(castling::BlackKingMoved | castling::BlackKingRookGone);
        if (c == 'q') lost &= ~(castling::BlackKingMoved | castling::BlackQueenRookGone);
    }
    position.CastlingState = lost;

    if (enPassant.size() == 2 && enPassant[0] >= 'a' && enPassant[0] <= 'h') {
        const int epFile = enPassant[0] - 'a' + 1;
        const bool whiteToMove = position.SideToMove() == Colour::White;
        const int pawnRank = whiteToMove ? 5 : 4;  // where the double-stepped pawn stands
        const PieceCode taker = whiteToMove ? piece::WhitePawn : piece::BlackPawn;
        if (position.At(epFile - 1, pawnRank) == taker ||
            position.At(epFile + 1, pawnRank) == taker)
            position.EnPassantFile = epFile;
    }
    return position;
}

}  // namespace qor::testing
