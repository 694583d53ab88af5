/*
 * Turns a piece placement into a Position by walking the text once from a8, with a running file
 * and rank. Letters go through CodeOf to become piece codes, and the side, castling and en passant
 * arguments are then stored on the filled board. Bad letters and pieces beyond the board's edge
 * throw std::invalid_argument.
 */
#include "support/board_setup.h"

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
            throw std::invalid_argument(std::string("bad piece in placement: ") + c);
    }
}

}  // namespace

Position BoardFromFen(std::string_view placement, char side, std::string_view castling,
                      int enPassantFile) {
    Position position;
    ClearBoard(position);
    int file = 1;
    int rank = 8;
    for (char c : placement) {
        if (c == '/') {
            --rank;
            file = 1;
        } else if (c >= '1' && c <= '8') {
            // A digit only moves the file on: in "4k3" the king lands on file 5 and the file ends
            // at 9, until "/" resets it.
            file += c - '0';
        } else {
            // Checked before Put, so a ninth piece in a rank or a piece in a ninth rank never
            // reaches the board.
            if (file > 8 || rank < 1) throw std::invalid_argument("placement too long");
            position.Put(file++, rank, CodeOf(c));
        }
    }
    position.PlyCount = side == 'b' ? 1 : 0;
    // Every right starts as lost, and each letter clears its king and rook bits. With "K" alone,
    // WhiteQueenRookGone and all three black bits stay set.
    std::uint32_t lost = castling::WhiteKingMoved | castling::WhiteQueenRookGone |
                         castling::WhiteKingRookGone | castling::BlackKingMoved |
                         castling::BlackQueenRookGone | castling::BlackKingRookGone;
    for (char c : castling) {
        if (c == 'K') lost &= ~(castling::WhiteKingMoved | castling::WhiteKingRookGone);
        if (c == 'Q') lost &= ~(castling::WhiteKingMoved | castling::WhiteQueenRookGone);
        if (c == 'k') lost &= ~(castling::BlackKingMoved | castling::BlackKingRookGone);
        if (c == 'q') lost &= ~(castling::BlackKingMoved | castling::BlackQueenRookGone);
    }
    position.CastlingState = lost;
    position.EnPassantFile = enPassantFile;
    return position;
}

}  // namespace qor::testing
