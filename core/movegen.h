// Legal move generation for the current position, in the program's fixed order: squares
// file by file (a to h), ranks 1 to 8 within a file, each piece's candidates in the order of
// its kind. Move lists and perft both come from this one generator (legal_generator.h): the
// list spells out each piece's legal targets in that order, perft counts them at its last ply.
// Positions it does not take in bitboard form (several or no kings of a side, and the like;
// see ToBitboardPosition) are served by making and testing every candidate instead.
#pragma once

#include <cstdint>
#include <vector>

#include <optional>

#include "core/bitboard_position.h"
#include "core/position.h"

namespace qor {

struct LegalMove {
    Move move;
    PieceCode piece = piece::Empty;  // the piece on the from-square
    bool givesCheck = false;
    bool operator==(const LegalMove&) const = default;
};

// The legal moves of the side to move, in generation order, each with its check flag.
// Throws FatalError when a king is missing (as IsKingAttacked does).
std::vector<LegalMove> GenerateLegalMoves(const Position& position);

// The legal moves from one square to another (castling: the king's squares), in generation
// order, each with its check flag: the same entries GenerateLegalMoves has for them. Up to
// four entries (the promotions); none when no legal move joins the squares.
std::vector<LegalMove> LegalMovesBetween(const Position& position, int fromFile, int fromRank,
                                         int toFile, int toRank);

// Number of leaf positions `depth` half-moves below the position.
std::uint64_t Perft(const Position& position, int depth);

}  // namespace qor
