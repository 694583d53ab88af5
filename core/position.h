// The current chess position: a 12 x 12 board with a two-square border, the ply count,
// the lost castling rights and the en-passant file.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/types.h"

namespace qor {

// Element of Board for file 1..8 and rank 1..8: stored file by file, ranks 1 to 8 in a row of 12.
inline constexpr int SquareIndex(int file, int rank) {
    return 12 * file + rank + 13;
}

struct Position {
    std::array<PieceCode, 144> Board{};
    std::int32_t PlyCount = 0;        // even: White to move
    std::uint32_t CastlingState = 0;  // castling:: bits of rights that are gone
    std::int32_t EnPassantFile = 0;   // 0, or the file of a pawn that may be taken en passant

    PieceCode At(int file, int rank) const { return Board[SquareIndex(file, rank)]; }
    void Put(int file, int rank, PieceCode p) { Board[SquareIndex(file, rank)] = p; }
    Colour SideToMove() const { return PlyCount % 2 == 0 ? Colour::White : Colour::Black; }
    bool operator==(const Position&) const = default;
};

// Every element 13, the interior empty.
void ClearBoard(Position& position);
// The initial array of pieces on the interior (the rest of GoToStart is the game's business).
void PlaceInitialPieces(Position& position);
// The initial position with White to move and all castling rights.
Position InitialPosition();

// Makes the move without any legality check. currentNodeId names the node in the error text
// when the from-square is empty. Throws FatalError for a missing piece or castling rook.
void ApplyMove(Position& position, const Move& move, int currentNodeId);

// True if that side's king stands on a square attacked by the other side; the first king of
// that colour found file by file counts. Throws FatalError "No White King" / "No Black King".
bool IsKingAttacked(const Position& position, Colour colour);

// True if the square is attacked by any piece of the colour `by`.
bool IsSquareAttacked(const Position& position, int file, int rank, Colour by);

// The file of an en-passant capture that the side to move could make on this board, taken
// as a record of the last move: the enemy pawn on `file` stands on its double-step square
// with the two squares it passed empty, and a pawn of the side to move stands beside it.
// Returns `file` when all that holds, else 0 (as ApplyMove leaves EnPassantFile).
int PossibleEnPassantFile(const Position& position, Colour toMove, int file);

// "a1" style name of a square.
std::string SquareName(int file, int rank);

}  // namespace qor
