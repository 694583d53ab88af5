// The key under which the index stores a position: placement, side to move, castling rights
// and the en-passant square only when a capture there is legal, so that transpositions meet
// and a double step that no pawn can answer leaves no trace. The random numbers are the
// index's own and fixed: indexes on disk hold these keys.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/bitboard_position.h"
#include "core/position.h"
#include "reference/reference_types.h"

namespace qor::reference {

using bitboard::BitboardPosition;

std::uint64_t PositionKey(const BitboardPosition& position);

// True if the side to move can take en passant now (the double step just made).
bool EnPassantCapturePossible(const BitboardPosition& position);

// The position in bitboard form, castling rights its board cannot have dropped (a FEN may
// claim a right whose king or rook has gone); nothing when it is no position of chess (not
// one king a side, the side not to move in check).
std::optional<BitboardPosition> FastPosition(const Position& position);

// A FEN line as a position; nothing when it cannot be read.
std::optional<Position> PositionFromFen(std::string_view fen);

// The initial position in bitboard form.
const BitboardPosition& InitialFastPosition();

// A legal move spelt out: the squares, the promotion and the kind MakeMove needs.
struct FastMove {
    std::uint8_t from = 0;
    std::uint8_t to = 0;
    MoveKind kind = MoveKind::Plain;
};

ReferenceMove ToReference(const FastMove& move);
// Packs into 15 bits, from | to << 6 | promotion << 12, so that no move packs to 0.
std::uint16_t PackMove(ReferenceMove move);
ReferenceMove UnpackMove(std::uint16_t packed);

// The legal move a stored move stands for, or nothing.
std::optional<FastMove> FindLegal(const BitboardPosition& position, ReferenceMove move);

// Reads a move text in short algebraic notation as PGN has it ("Nf3", "exd6", "e8=Q+",
// "O-O", "0-0-0", "Nbd7", "Qh4xe1"), also squares to squares ("e2e4", "e2-e4", "e7e8q");
// annotations such as "!?" and "+" are ignored. Nothing when it names no single legal move.
std::optional<FastMove> DecodeMoveText(const BitboardPosition& position, std::string_view text);

// The short algebraic text of a legal move, English letters, "+" or "#" added.
std::string SanText(const BitboardPosition& position, const FastMove& move);

}  // namespace qor::reference
