// The position that replays, refreshes and walks work on: the generator's bitboard form, with
// moves made and taken back in place, and legal moves generated from it. The mailbox Position
// stays the form the board and the files use; a working position is made from one and turned
// back into one only at those edges. A position the generator does not take (several kings of
// a side and the like; see ToBitboardPosition) is kept as a mailbox instead, where moves are
// made and tested one by one, until a move brings it back into the bitboard form.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/bitboard_position.h"
#include "core/move.h"
#include "core/movegen.h"
#include "core/position.h"

namespace qor {

class WorkingPosition {
  public:
    explicit WorkingPosition(const Position& position);

    Colour SideToMove() const { return position_.SideToMove(); }
    std::int32_t PlyCount() const { return position_.PlyCount; }
    std::uint32_t CastlingState() const {
        return fast_ ? fast_->castlingState : position_.CastlingState;
    }
    PieceCode At(int file, int rank) const;

    // The legal moves of the side to move in generation order, each with its check flag: what
    // GenerateLegalMoves gives for ToPosition().
    std::vector<LegalMove> LegalMoves() const;
    void LegalMoves(std::vector<LegalMove>& moves) const;
    // The legal moves from one square to another (castling: the king's squares), as
    // LegalMovesBetween gives them, into `moves`, whose storage a walk keeps.
    void MovesBetween(int fromFile, int fromRank, int toFile, int toRank,
                      std::vector<LegalMove>& moves) const;
    // Whether the move is a legal move here.
    bool IsLegal(const Move& move) const;

    // Makes a legal move; Unmake takes it back. A move that could not be made the fast way is
    // made by the mailbox's rules, whose FatalError texts name the node `nodeId`.
    void Make(const Move& move, int nodeId = 0);
    // Makes any move as ApplyMove makes it on the mailbox (its FatalError texts name the node
    // `nodeId`): a move the rules allow goes the fast way, another by the mailbox's rules.
    void MakeAny(const Move& move, int nodeId);
    // Takes back the last move made and not yet taken back; nothing when there is none.
    void Unmake();
    // The same as Make and MakeAny, keeping nothing for Unmake: for walks that only go forward.
    void Advance(const Move& move, int nodeId = 0);
    void AdvanceAny(const Move& move, int nodeId);
    // The number of moves Unmake can take back.
    std::size_t Depth() const { return undo_.size(); }

    // The mailbox form.
    Position ToPosition() const;
    // The bitboard form, or nullopt while the position is kept as a mailbox (then Board()).
    const std::optional<bitboard::BitboardPosition>& Fast() const { return fast_; }
    // The board while outside the bitboard form; only its ply count otherwise.
    const Position& Board() const { return position_; }

  private:
    struct Undo {
        Move move;
        PieceCode moving;
        PieceCode captured;
        std::uint32_t castlingState;
        std::int32_t enPassantFile;
        std::int32_t saved;  // index into saved_ when the make left the fast way, else -1
    };
    struct Saved {
        Position position;
        std::optional<bitboard::BitboardPosition> fast;
    };

    bool FitsFastMake(const Move& move) const;
    void FastMake(const Move& move);
    void MailboxMake(const Move& move, int nodeId);
    void MailboxMakeUndoable(const Move& move, int nodeId);
    void Record(const Move& move);

    Position position_;  // the board while outside the bitboard form; the ply count always
    std::optional<bitboard::BitboardPosition> fast_;
    std::vector<Undo> undo_;
    std::vector<Saved> saved_;
};

}  // namespace qor
