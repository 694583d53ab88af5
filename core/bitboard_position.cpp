/*
 * Turns the 12-by-12 board of a Position into bitboards and refuses positions that the fast
 * generator's assumptions do not cover. ToBitboardPosition checks the border first, fills the
 * piece sets square by square, copies the game state, and only then compares the castling rights
 * and en-passant file with the filled board. An empty result tells the caller to take another
 * path; the source position is not changed either way.
 */
#include "core/bitboard_position.h"

namespace qor::bitboard {

namespace {

bool BorderIntact(const Position& position) {
    for (int index = 0; index < 144; ++index) {
        // Inverts the index formula: e4 has index 12 * 5 + 4 + 13 = 77, and 77 / 12 - 1 = 5, 77 %
        // 12 - 1 = 4.
        const int file = index / 12 - 1;  // SquareIndex(f, r) = 12 f + r + 13
        const int rank = index % 12 - 1;
        const bool interior = file >= 1 && file <= 8 && rank >= 1 && rank <= 8;
        if (!interior && position.Board[index] != piece::OffBoard) return false;
    }
    return true;
}

// A castling right still held needs its king on the e-square and its own rook in the corner,
// as the generator assumes them there.
bool RightsMatchBoard(const BitboardPosition& p) {
    struct Wing {
        std::uint32_t bits;
        int kingSquare;
        int rookSquare;
        PieceCode king;
        PieceCode rook;
    };
    constexpr Wing kWings[4] = {
        {castling::WhiteKingMoved | castling::WhiteKingRookGone, SquareOf(5, 1), SquareOf(8, 1),
         piece::WhiteKing, piece::WhiteRook},
        {castling::WhiteKingMoved | castling::WhiteQueenRookGone, SquareOf(5, 1), SquareOf(1, 1),
         piece::WhiteKing, piece::WhiteRook},
        {castling::BlackKingMoved | castling::BlackKingRookGone, SquareOf(5, 8), SquareOf(8, 8),
         piece::BlackKing, piece::BlackRook},
        {castling::BlackKingMoved | castling::BlackQueenRookGone, SquareOf(5, 8), SquareOf(1, 8),
         piece::BlackKing, piece::BlackRook},
    };
    for (const Wing& wing : kWings) {
        // One set bit is enough to lose the right, and its squares may then hold anything.
        if ((p.castlingState & wing.bits) != 0) continue;
        if (p.squares[wing.kingSquare] != wing.king || p.squares[wing.rookSquare] != wing.rook)
            return false;
    }
    return true;
}

// The en-passant file must name an enemy pawn that has just stepped past an empty square.
bool EnPassantMatchesBoard(const BitboardPosition& p) {
    if (p.enPassantFile == 0) return true;
    if (p.enPassantFile < 1 || p.enPassantFile > 8) return false;
    const bool white = p.sideToMove == Colour::White;
    // With White to move and file 5, a black pawn must stand on e5 and e6 must be empty.
    const int pawnSquare = SquareOf(p.enPassantFile, white ? 5 : 4);
    const int passedSquare = SquareOf(p.enPassantFile, white ? 6 : 3);
    return p.squares[pawnSquare] == (white ? piece::BlackPawn : piece::WhitePawn) &&
           p.squares[passedSquare] == piece::Empty;
}

}  // namespace

std::optional<BitboardPosition> ToBitboardPosition(const Position& position) {
    if (!BorderIntact(position)) return std::nullopt;
    BitboardPosition p;
    for (int file = 1; file <= 8; ++file) {
        for (int rank = 1; rank <= 8; ++rank) {
            const PieceCode code = position.At(file, rank);
            if (code == piece::Empty) continue;
            // Drop picks the piece set from the code, so a code beyond the last piece must be
            // refused before it gets there.
            if (code > piece::BlackKing) return std::nullopt;
            detail::Drop(p, SquareOf(file, rank), code);
        }
    }
    p.castlingState = position.CastlingState;
    p.enPassantFile = position.EnPassantFile;
    p.sideToMove = position.SideToMove();

    // Has to come before the attack test below, which takes the lowest bit of the king set and so
    // needs a king there.
    if (Count(p.Pieces(Colour::White, type::King)) != 1 ||
        Count(p.Pieces(Colour::Black, type::King)) != 1)
        return std::nullopt;
    if (!RightsMatchBoard(p) || !EnPassantMatchesBoard(p)) return std::nullopt;
    const Colour waiting = Opponent(p.sideToMove);
    if (IsAttacked(p, Tables(), LowestSquare(p.Pieces(waiting, type::King)), p.Occupied(),
                   p.sideToMove))
        return std::nullopt;
    return p;
}

}  // namespace qor::bitboard
