/*
 * Sums up the material of a position as a GBR code, alone or together with the squares of the
 * pieces. One pass over the board gathers values, counts and square lists, and the text is put
 * together from them afterwards.
 */
#include "core/position_codes.h"

namespace qor {

namespace {

// Squares of one kind of piece: White's in front (so read last visited first), Black's at
// the end in visiting order.
struct SquareList {
    std::string text;
    void Add(bool white, int file, int rank) {
        const std::string square = SquareName(file, rank);
        // White rooks on a1 and h1 with black ones on a8 and h8 come out as h1a1a8h8.
        text = white ? square + text : text + square;
    }
};

}  // namespace

std::string GbrText(const Position& position, bool fullNotation) {
    // Indexed by piece type: 1 pawn (unused in values), 2 rook, 3 knight, 4 bishop, 5 queen.
    int value[7] = {};
    SquareList lists[7];
    SquareList whitePawns;
    SquareList blackPawns;
    int whitePawnCount = 0;
    int blackPawnCount = 0;
    int whiteCount = 0;
    int blackCount = 0;
    std::string whiteKing;
    std::string blackKing;

    for (int rank = 1; rank <= 8; ++rank) {
        for (int file = 1; file <= 8; ++file) {
            const PieceCode p = position.At(file, rank);
            const bool white = IsWhitePiece(p);
            if (!white && !IsBlackPiece(p)) continue;
            ++(white ? whiteCount : blackCount);
            const int type = PieceType(p);
            if (type == 6) {
                (white ? whiteKing : blackKing) = SquareName(file, rank);
            } else if (type == 1) {
                ++(white ? whitePawnCount : blackPawnCount);
                (white ? whitePawns : blackPawns).Add(white, file, rank);
            } else {
                // Two white rooks against one black give 1 + 1 + 3 = 5.
                value[type] += white ? 1 : 3;
                lists[type].Add(white, file, rank);
            }
        }
    }

    // The digits and the square lists both follow this order, so they stay in step.
    constexpr int kOrder[4] = {5, 2, 4, 3};  // queens, rooks, bishops, knights
    std::string code;
    for (int type : kOrder)
        code += std::to_string(value[type]);
    code += '.';
    code += std::to_string(whitePawnCount);
    code += std::to_string(blackPawnCount);
    if (!fullNotation) return code;

    // White with king e1, rook a1 and pawn e2 against a lone king on e8 gives "e1e8 0100.10 a1.e2
    // 3/1"; the closing counts include kings and pawns. A missing king simply leaves its square
    // out.
    std::string text = whiteKing + blackKing + ' ' + code + ' ';
    for (int type : kOrder)
        text += lists[type].text;
    if (whitePawnCount + blackPawnCount > 0) text += '.';
    text += whitePawns.text;
    text += blackPawns.text;
    text += ' ';
    text += std::to_string(whiteCount);
    text += '/';
    text += std::to_string(blackCount);
    return text;
}

}  // namespace qor
