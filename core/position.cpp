/*
 * Sets up a board, makes moves on it and answers whether a square or king is attacked. The board
 * is a 12 x 12 array whose OffBoard border lets ray, knight and pawn lookups step past the edge
 * and still read a valid element, so the border must be in place before an attack is asked about.
 * ApplyMove takes the move as given and updates pieces, lost castling rights, en-passant file and
 * ply count together. IsKingAttacked only finds the king and leaves the answer to
 * IsSquareAttacked.
 */
#include "core/position.h"

#include "core/fatal_error.h"

namespace qor {

namespace {

// Indexed by file - 1, so the a-file comes first. Only White's codes are listed;
// PlaceInitialPieces adds 6 to get Black's.
constexpr PieceCode kBackRank[8] = {piece::WhiteRook,   piece::WhiteKnight, piece::WhiteBishop,
                                    piece::WhiteQueen,  piece::WhiteKing,   piece::WhiteBishop,
                                    piece::WhiteKnight, piece::WhiteRook};

bool IsEnemyOf(PieceCode p, Colour c) {
    return c == Colour::White ? IsBlackPiece(p) : IsWhitePiece(p);
}

// Types run from 1 to 6 (pawn, rook, knight, bishop, queen, king) and Black's codes are White's
// plus 6, so a black queen is 5 + 6 = 11.
PieceCode Coloured(int type, Colour c) {
    return static_cast<PieceCode>(c == Colour::White ? type : type + 6);
}

}  // namespace

// File 5 and rank 4 give "e4". Nothing is range-checked, so both numbers must be 1 to 8 for a
// readable name.
std::string SquareName(int file, int rank) {
    return {static_cast<char>('a' + file - 1), static_cast<char>('0' + rank)};
}

void ClearBoard(Position& position) {
    position.Board.fill(piece::OffBoard);
    for (int f = 1; f <= 8; ++f)
        for (int r = 1; r <= 8; ++r)
            position.Put(f, r, piece::Empty);
}

// Writes the 64 interior squares and nothing else, so the caller must have laid the OffBoard
// border first.
void PlaceInitialPieces(Position& position) {
    for (int f = 1; f <= 8; ++f) {
        position.Put(f, 1, kBackRank[f - 1]);
        position.Put(f, 2, piece::WhitePawn);
        for (int r = 3; r <= 6; ++r)
            position.Put(f, r, piece::Empty);
        position.Put(f, 7, piece::BlackPawn);
        position.Put(f, 8, static_cast<PieceCode>(kBackRank[f - 1] + 6));
    }
}

Position InitialPosition() {
    Position position;
    ClearBoard(position);
    PlaceInitialPieces(position);
    return position;
}

void ApplyMove(Position& position, const Move& move, int currentNodeId) {
    const PieceCode p = position.At(move.FromFile, move.FromRank);
    // Tested before anything is written, so this error leaves the position as it was.
    if (p == piece::Empty || p == piece::OffBoard) {
        throw FatalError(std::to_string(currentNodeId) + ":" +
                         SquareName(move.FromFile, move.FromRank) + " Nothing on this square");
    }
    if (p == piece::WhiteKing) position.CastlingState |= castling::WhiteKingMoved;
    if (p == piece::BlackKing) position.CastlingState |= castling::BlackKingMoved;

    // Both ends of the move count: a rook leaving its corner loses the right, and so does one
    // captured there. A rook taken on h8 sets BlackKingRookGone although no black piece moved.
    // Bits are only ever added here.
    auto touches = [&](int file, int rank) {
        return (move.FromFile == file && move.FromRank == rank) ||
               (move.ToFile == file && move.ToRank == rank);
    };
    if (touches(8, 1)) position.CastlingState |= castling::WhiteKingRookGone;
    if (touches(1, 1)) position.CastlingState |= castling::WhiteQueenRookGone;
    if (touches(8, 8)) position.CastlingState |= castling::BlackKingRookGone;
    if (touches(1, 8)) position.CastlingState |= castling::BlackQueenRookGone;

    position.Put(move.FromFile, move.FromRank, piece::Empty);
    position.Put(move.ToFile, move.ToRank, p);

    const Colour mover = IsWhitePiece(p) ? Colour::White : Colour::Black;
    switch (move.Kind) {
        case MoveKind::EnPassant:
            // The captured pawn is not on the target square but beside the start square: for e5xd6
            // the pawn removed is on d5, the to-file with the from-rank.
            position.Put(move.ToFile, move.FromRank, piece::Empty);
            break;
        case MoveKind::CastleKingSide: {
            const int r = move.FromRank;
            // The king has already been placed by the general step above, so only the rook is left
            // to move, from the h-file to the f-file of the same rank.
            if (PieceType(position.At(8, r)) != 2 || position.At(8, r) == piece::Empty) {
                throw FatalError("No KR to castle with");
            }
            position.Put(6, r, position.At(8, r));
            position.Put(8, r, piece::Empty);
            break;
        }
        case MoveKind::CastleQueenSide: {
            const int r = move.FromRank;
            if (PieceType(position.At(1, r)) != 2 || position.At(1, r) == piece::Empty) {
                throw FatalError("No QR to castle with");
            }
            position.Put(4, r, position.At(1, r));
            position.Put(1, r, piece::Empty);
            break;
        }
        default:
            if (IsPromotion(move.Kind)) {
                const Colour c = p == piece::WhitePawn ? Colour::White : Colour::Black;
                // Overwrites the pawn that the general step put on the last rank.
                position.Put(move.ToFile, move.ToRank, Coloured(PromotedType(move.Kind), c));
            }
            break;
    }

    // The right to capture en passant lasts for one reply, so it is cleared on each move before
    // the new one is considered.
    position.EnPassantFile = 0;
    const PieceCode arrived = position.At(move.ToFile, move.ToRank);
    const int ranks =
        move.ToRank > move.FromRank ? move.ToRank - move.FromRank : move.FromRank - move.ToRank;
    // The file is recorded only if an enemy pawn stands beside the arrival square. After e2-e4
    // with a black pawn on d4 it becomes 5; without a black pawn on d4 or f4 it stays 0. Beside
    // the a- and h-files the lookup reads the border.
    if (ranks == 2 && PieceType(arrived) == 1) {
        const PieceCode enemyPawn = mover == Colour::White ? piece::BlackPawn : piece::WhitePawn;
        if (position.At(move.ToFile - 1, move.ToRank) == enemyPawn ||
            position.At(move.ToFile + 1, move.ToRank) == enemyPawn) {
            position.EnPassantFile = move.FromFile;
        }
    }
    ++position.PlyCount;
}

int PossibleEnPassantFile(const Position& position, Colour toMove, int file) {
    // Covers 0, the value for no en passant, and keeps the lookups below inside the array.
    if (file < 1 || file > 8) return 0;
    const bool white = toMove == Colour::White;
    // With White to move and file 4, a black pawn must stand on d5, d6 and d7 must be empty (ranks
    // 5 + 1 and 5 + 2), and a white pawn must be on c5 or e5.
    const int pawnRank = white ? 5 : 4;
    const int step = white ? 1 : -1;  // from the pawn back towards where it started
    const PieceCode taker = white ? piece::WhitePawn : piece::BlackPawn;
    const PieceCode pawn = white ? piece::BlackPawn : piece::WhitePawn;
    if (position.At(file, pawnRank) != pawn) return 0;
    if (position.At(file, pawnRank + step) != piece::Empty ||
        position.At(file, pawnRank + 2 * step) != piece::Empty)
        return 0;
    // Off-board neighbours of the a- and h-files are border squares, never a pawn.
    if (position.At(file - 1, pawnRank) != taker && position.At(file + 1, pawnRank) != taker)
        return 0;
    return file;
}

// Looks outwards from the square for each kind of attacker instead of generating the other side's
// moves. What stands on the square itself is not examined, so it may be empty or occupied.
bool IsSquareAttacked(const Position& pos, int f, int r, Colour by) {
    const Colour defender = Opponent(by);
    // Pawns of `by` attack towards the defender's side.
    const int pawnRank = by == Colour::White ? r - 1 : r + 1;
    const PieceCode pawn = Coloured(1, by);
    if (pos.Board[SquareIndex(f - 1, pawnRank)] == pawn) return true;
    if (pos.Board[SquareIndex(f + 1, pawnRank)] == pawn) return true;

    // Walks from the square to the first element that is not Empty, and that one alone decides,
    // since a piece of either colour blocks what is behind it. The loop has no bounds test: the
    // OffBoard border is what stops it.
    auto rayHits = [&](int df, int dr, int typeA, int typeB) {
        int idx = SquareIndex(f, r);
        // One file is 12 elements and one rank is 1, so the diagonal {1, -1} steps by 11.
        const int step = 12 * df + dr;
        for (;;) {
            idx += step;
            const PieceCode q = pos.Board[idx];
            if (q == piece::Empty) continue;
            // An enemy of the defender is a piece of colour `by`. The queen, type 5, is passed for
            // both straight and diagonal rays.
            return IsEnemyOf(q, defender) && (PieceType(q) == typeA || PieceType(q) == typeB);
        }
    };
    constexpr int kStraight[4][2] = {{-1, 0}, {0, -1}, {0, 1}, {1, 0}};
    constexpr int kDiagonal[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    for (auto [df, dr] : kStraight)
        if (rayHits(df, dr, 2, 5)) return true;
    for (auto [df, dr] : kDiagonal)
        if (rayHits(df, dr, 4, 5)) return true;

    constexpr int kKnight[8][2] = {{-2, -1}, {-2, 1}, {-1, -2}, {-1, 2},
                                   {1, -2},  {1, 2},  {2, -1},  {2, 1}};
    const PieceCode knight = Coloured(3, by);
    for (auto [df, dr] : kKnight)
        if (pos.Board[SquareIndex(f + df, r + dr)] == knight) return true;

    const PieceCode king = Coloured(6, by);
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr)
            if ((df != 0 || dr != 0) && pos.Board[SquareIndex(f + df, r + dr)] == king) return true;
    return false;
}

bool IsKingAttacked(const Position& pos, Colour colour) {
    // Position stores no king square, so each call searches up to 64 squares.
    const PieceCode king = Coloured(6, colour);
    for (int f = 1; f <= 8; ++f) {
        for (int r = 1; r <= 8; ++r) {
            if (pos.At(f, r) == king) return IsSquareAttacked(pos, f, r, Opponent(colour));
        }
    }
    throw FatalError(colour == Colour::White ? "No White King" : "No Black King");
}

}  // namespace qor
