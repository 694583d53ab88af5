/*
 * Writes a position as one FEN line, from the board, rank 8 first, to the full-move number.
 * MakeFen hands the session's position, language and current node to FenOf, which does the work.
 * Position and node must belong together: after a move, the en-passant target is read from the
 * node's move text but the side to move from the position.
 */
#include "core/notation.h"
#include "core/position_codes.h"
#include "core/refresh.h"

namespace qor {

namespace {

constexpr char kEnglishLetters[7] = {' ', 'P', 'R', 'N', 'B', 'Q', 'K'};

char LowerCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The target square behind a pawn that has just advanced two squares, or "-". At the start
// of the game no move says so; a set-up start may still allow the capture.
std::string EnPassantTarget(const Position& position, const MoveNode* current) {
    if (current == nullptr || current->Parent == nullptr) {
        if (position.EnPassantFile == 0) return "-";
        const bool whiteToMove = position.SideToMove() == Colour::White;
        return SquareName(position.EnPassantFile, whiteToMove ? 6 : 3);
    }
    const std::string_view move = current->LongMove.View();
    // The text is read by character position: a leading blank marks a pawn move, index 1 is its
    // file, 2 the rank it left and 5 the rank it reached. An e-pawn going from rank 2 to 4 yields
    // e3, even with no enemy pawn beside it.
    if (move.size() < 6 || move[0] != ' ') return "-";
    const bool whiteToMove = position.SideToMove() == Colour::White;
    if (whiteToMove && move[2] == '7' && move[5] == '5') return {move[1], '6'};
    if (!whiteToMove && move[2] == '2' && move[5] == '4') return {move[1], '3'};
    return "-";
}

}  // namespace

std::string MakeFen(const Session& session) {
    return FenOf(session.position, session.app.moveLanguage, session.app.currentNode);
}

std::string FenOf(const Position& position, MoveLanguage language, const MoveNode* lastMove) {
    std::string fen;
    fen.reserve(90);
    for (int rank = 8; rank >= 1; --rank) {
        int run = 0;
        for (int file = 1; file <= 8; ++file) {
            const PieceCode p = position.At(file, rank);
            if (!IsWhitePiece(p) && !IsBlackPiece(p)) {
                ++run;
                continue;
            }
            // The digit for the empty squares must go in before the piece that ends the run.
            if (run > 0) fen += static_cast<char>('0' + run);
            run = 0;
            const char letter = DisplayLetter(language, kEnglishLetters[PieceType(p)]);
            fen += IsBlackPiece(p) ? LowerCase(letter) : letter;
        }
        if (run > 0) fen += static_cast<char>('0' + run);
        fen += rank > 1 ? '/' : ' ';
    }

    fen += position.SideToMove() == Colour::White ? "w " : "b ";

    const std::uint32_t lost = position.CastlingState;
    const std::size_t castlingStart = fen.size();
    // The bits record losses, so a right is written only when both of its bits are clear.
    if ((lost & (castling::WhiteKingMoved | castling::WhiteKingRookGone)) == 0) fen += 'K';
    if ((lost & (castling::WhiteKingMoved | castling::WhiteQueenRookGone)) == 0) fen += 'Q';
    if ((lost & (castling::BlackKingMoved | castling::BlackKingRookGone)) == 0) fen += 'k';
    if ((lost & (castling::BlackKingMoved | castling::BlackQueenRookGone)) == 0) fen += 'q';
    if (fen.size() == castlingStart) fen += '-';
    fen += ' ';

    fen += EnPassantTarget(position, lastMove);
    fen += ' ';
    fen += std::to_string(HalfMoveClockAt(lastMove));
    fen += ' ';
    // PlyCount 0 and 1 both give move 1, and 2 gives move 2.
    fen += std::to_string((position.PlyCount + 2) / 2);
    return fen;
}

}  // namespace qor
