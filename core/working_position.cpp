/*
 * Work goes on in one of two boards: the bitboards in fast_ while they exist, otherwise the
 * mailbox in position_, and a make can switch from one to the other. When FitsFastMake accepts a
 * move, the bitboards change in place; otherwise MailboxMake rebuilds the mailbox, applies the
 * move there and tries the conversion again. Make and MakeAny push an undo entry before the board
 * changes, and Unmake pops the entries in reverse order, taking whole positions from saved_ for
 * the slow steps. The ply count in position_ is kept current on both paths.
 */
#include "core/working_position.h"

#include "core/legal_generator.h"
#include "core/movegen_trial.h"
#include "core/ordered_moves.h"

namespace qor {

namespace {

using bitboard::AttackTables;
using bitboard::BitboardPosition;

// Turns a colourless type into a square code: a rook, type 2, gives 2 for White and 2 + 6 = 8 for
// Black.
PieceCode Own(int pieceType, Colour side) {
    return static_cast<PieceCode>(side == Colour::White ? pieceType : pieceType + 6);
}

}  // namespace

// When the conversion gives nothing, fast_ stays empty and the mailbox copy carries the position.
WorkingPosition::WorkingPosition(const Position& position)
    : position_(position), fast_(bitboard::ToBitboardPosition(position)) {}

PieceCode WorkingPosition::At(int file, int rank) const {
    return fast_ ? fast_->squares[bitboard::SquareOf(file, rank)] : position_.At(file, rank);
}

std::vector<LegalMove> WorkingPosition::LegalMoves() const {
    std::vector<LegalMove> moves;
    LegalMoves(moves);
    return moves;
}

void WorkingPosition::LegalMoves(std::vector<LegalMove>& moves) const {
    // Entries from an earlier call are dropped first, so a walk can hand in the same vector at
    // each step.
    moves.clear();
    if (!fast_) {
        moves = TrialLegalMoves(position_);
        return;
    }
    const AttackTables& t = bitboard::Tables();
    const BitboardPosition& board = *fast_;
    moves.reserve(64);
    auto visit = [&](int from, int to, MoveKind kind) {
        // The move is made on a copy, so the board being generated from stays as it was. The check
        // flag is read from the position after the move.
        BitboardPosition after = board;
        bitboard::MakeMove(after, from, to, kind);
        moves.push_back(
            {MoveBetween(from, to, kind), board.squares[from], bitboard::InCheck(after, t)});
    };
    bitboard::OrderedMoves<decltype(visit)> ordered(board, t, visit);
    bitboard::GenerateLegal(board, t, ordered);
}

void WorkingPosition::MovesBetween(int fromFile, int fromRank, int toFile, int toRank,
                                   std::vector<LegalMove>& moves) const {
    moves.clear();
    if (!fast_) {
        // One pair of squares can give several moves: a pawn going from e7 to e8 has four, one for
        // each promotion piece.
        for (const LegalMove& legal : TrialLegalMoves(position_)) {
            const Move& m = legal.move;
            if (m.FromFile == fromFile && m.FromRank == fromRank && m.ToFile == toFile &&
                m.ToRank == toRank)
                moves.push_back(legal);
        }
        return;
    }
    const AttackTables& t = bitboard::Tables();
    const BitboardPosition& board = *fast_;
    const int toSquare = bitboard::SquareOf(toFile, toRank);
    auto visit = [&](int from, int to, MoveKind kind) {
        // Moves to other squares are left before the board is copied and tested for check, which
        // is the costly part.
        if (to != toSquare) return;
        BitboardPosition after = board;
        bitboard::MakeMove(after, from, to, kind);
        moves.push_back(
            {MoveBetween(from, to, kind), board.squares[from], bitboard::InCheck(after, t)});
    };
    bitboard::OrderedMoves<decltype(visit)> ordered(board, t, visit);
    bitboard::detail::OnlyTo<decltype(ordered)> only{ordered, toSquare, true};
    bitboard::GenerateLegalFrom(board, t, bitboard::SquareOf(fromFile, fromRank), only);
}

bool WorkingPosition::IsLegal(const Move& move) const {
    if (!move.IsSet() || move.FromFile > 8 || move.FromRank > 8 || move.ToFile < 1 ||
        move.ToFile > 8 || move.ToRank < 1 || move.ToRank > 8)
        return false;
    // Legality is membership in the generated list, so the move's kind has to agree as well as its
    // squares.
    std::vector<LegalMove> moves;
    MovesBetween(move.FromFile, move.FromRank, move.ToFile, move.ToRank, moves);
    for (const LegalMove& legal : moves)
        if (legal.move == move) return true;
    return false;
}

// What bitboard::MakeMove needs to keep the bitboards whole: a piece of the side to move on
// the from-square, no king taken, and the pieces a castling, an en-passant capture or a
// promotion moves standing where they must. Every legal move has them.
bool WorkingPosition::FitsFastMake(const Move& move) const {
    // Also false while there are no bitboards, which sends the callers to the mailbox path.
    if (!fast_ || !move.IsSet() || move.FromFile > 8 || move.FromRank > 8 || move.ToFile < 1 ||
        move.ToFile > 8 || move.ToRank < 1 || move.ToRank > 8)
        return false;
    const BitboardPosition& p = *fast_;
    const Colour side = p.sideToMove;
    const PieceCode moving = p.squares[move.FromSquare()];
    if (moving == piece::Empty || (side == Colour::White) != IsWhitePiece(moving)) return false;
    if (PieceType(p.squares[move.ToSquare()]) == bitboard::type::King &&
        p.squares[move.ToSquare()] != piece::Empty)
        return false;
    switch (move.Kind) {
        case MoveKind::CastleKingSide:
        case MoveKind::CastleQueenSide: {
            const int rookFile = move.Kind == MoveKind::CastleKingSide ? 8 : 1;
            // For White's O-O this asks for a king on the from-square, a white rook on h1 and an
            // empty g1. Whether f1 is free or attacked is not tested here; that is left to
            // IsLegal.
            return PieceType(moving) == bitboard::type::King &&
                   p.squares[bitboard::SquareOf(rookFile, move.FromRank)] ==
                       Own(bitboard::type::Rook, side) &&
                   p.squares[move.ToSquare()] == piece::Empty;
        }
        case MoveKind::EnPassant:
            // The captured pawn stands on the to-file and the from-rank: e5xd6 takes the pawn on
            // d5, while d6 itself is empty.
            return PieceType(moving) == bitboard::type::Pawn &&
                   p.squares[bitboard::SquareOf(move.ToFile, move.FromRank)] ==
                       Own(bitboard::type::Pawn, Opponent(side)) &&
                   p.squares[move.ToSquare()] == piece::Empty;
        default:
            return !IsPromotion(move.Kind) || PieceType(moving) == bitboard::type::Pawn;
    }
}

// Must run before FastMake, since it reads the moving and captured pieces from the squares they
// still occupy. The -1 marks an entry that has no whole position in saved_.
void WorkingPosition::Record(const Move& move) {
    const BitboardPosition& p = *fast_;
    const PieceCode captured = move.Kind == MoveKind::EnPassant
                                   ? p.squares[bitboard::SquareOf(move.ToFile, move.FromRank)]
                                   : p.squares[move.ToSquare()];
    undo_.push_back(
        {move, p.squares[move.FromSquare()], captured, p.castlingState, p.enPassantFile, -1});
}

void WorkingPosition::FastMake(const Move& move) {
    bitboard::MakeMove(*fast_, move.FromSquare(), move.ToSquare(), move.Kind);
    // SideToMove() and PlyCount() read position_, so the count has to step along with the
    // bitboards.
    ++position_.PlyCount;
}

void WorkingPosition::MailboxMake(const Move& move, int nodeId) {
    // On the fast way the mailbox squares go stale, so they are rebuilt before ApplyMove works on
    // them.
    if (fast_) position_ = ToPosition();
    ApplyMove(position_, move, nodeId);
    // Converting after each slow move lets the following moves go the fast way again as soon as
    // the position allows it.
    fast_ = bitboard::ToBitboardPosition(position_);
}

// The slow path of Make and MakeAny: the whole position is kept for Unmake, and taken back
// off the undo stack when the move throws.
void WorkingPosition::MailboxMakeUndoable(const Move& move, int nodeId) {
    saved_.push_back({ToPosition(), fast_});
    // The entry needs only the index of the position just saved; its piece and state fields are
    // not read by Unmake.
    undo_.push_back({move, 0, 0, 0, 0, static_cast<std::int32_t>(saved_.size() - 1)});
    try {
        MailboxMake(move, nodeId);
    } catch (...) {
        undo_.pop_back();
        saved_.pop_back();
        throw;
    }
}

void WorkingPosition::Make(const Move& move, int nodeId) {
    // Relies on the caller for legality: FitsFastMake looks at the pieces, not at how they move,
    // so a rook going from a1 to an empty b3 would pass.
    if (FitsFastMake(move)) {
        Record(move);
        FastMake(move);
        return;
    }
    MailboxMakeUndoable(move, nodeId);
}

void WorkingPosition::MakeAny(const Move& move, int nodeId) {
    // The cheap test comes first, as IsLegal generates moves. It also guards the unconditional use
    // of fast_ in Record.
    if (FitsFastMake(move) && IsLegal(move)) {
        Record(move);
        FastMake(move);
        return;
    }
    MailboxMakeUndoable(move, nodeId);
}

// Leaves no undo entry, so a later Unmake would apply an older entry to a board it does not belong
// to. Moves to be taken back need Make or MakeAny.
void WorkingPosition::Advance(const Move& move, int nodeId) {
    if (FitsFastMake(move)) {
        FastMake(move);
    } else {
        MailboxMake(move, nodeId);
    }
}

void WorkingPosition::AdvanceAny(const Move& move, int nodeId) {
    if (FitsFastMake(move) && IsLegal(move)) {
        FastMake(move);
    } else {
        MailboxMake(move, nodeId);
    }
}

void WorkingPosition::Unmake() {
    if (undo_.empty()) return;
    const Undo undo = undo_.back();
    undo_.pop_back();
    if (undo.saved >= 0) {
        // Makes and unmakes nest, so this index is the last element of saved_, and popping the
        // back removes just that one.
        Saved& saved = saved_[static_cast<std::size_t>(undo.saved)];
        position_ = saved.position;
        fast_ = saved.fast;
        saved_.pop_back();
        return;
    }
    using bitboard::detail::Drop;
    using bitboard::detail::Lift;
    BitboardPosition& p = *fast_;
    const Move& m = undo.move;
    const int from = m.FromSquare();
    const int to = m.ToSquare();
    p.sideToMove = Opponent(p.sideToMove);
    // Castling rights and the en passant file cannot be worked out from the board after the move,
    // so they come from the entry.
    p.castlingState = undo.castlingState;
    p.enPassantFile = undo.enPassantFile;
    --position_.PlyCount;
    // The to-square is emptied before a captured piece returns to it. The from-square gets the
    // recorded piece, so after e7-e8 =Q the queen is lifted from e8 and a pawn goes back on e7.
    Lift(p, to);
    Drop(p, from, undo.moving);
    switch (m.Kind) {
        case MoveKind::EnPassant:
            Drop(p, bitboard::SquareOf(m.ToFile, m.FromRank), undo.captured);
            break;
        case MoveKind::CastleKingSide:
        case MoveKind::CastleQueenSide: {
            const bool kingSide = m.Kind == MoveKind::CastleKingSide;
            // The king is already back; the rook returns from file 6 to 8 on the king side, or
            // from 4 to 1 on the queen side.
            const int rookTo = bitboard::SquareOf(kingSide ? 6 : 4, m.FromRank);
            // Read before the Lift, because the undo entry does not hold the rook.
            const PieceCode rook = p.squares[rookTo];
            Lift(p, rookTo);
            Drop(p, bitboard::SquareOf(kingSide ? 8 : 1, m.FromRank), rook);
            break;
        }
        default:
            if (undo.captured != piece::Empty) Drop(p, to, undo.captured);
            break;
    }
}

Position WorkingPosition::ToPosition() const {
    if (!fast_) return position_;
    Position position;
    ClearBoard(position);
    for (int square = 0; square < 64; ++square) {
        const PieceCode code = fast_->squares[square];
        if (code != piece::Empty)
            position.Put(bitboard::FileOf(square), bitboard::RankOf(square), code);
    }
    // The count comes from position_, the other two fields from the bitboards, because position_
    // keeps only its count current on the fast way.
    position.PlyCount = position_.PlyCount;
    position.CastlingState = fast_->castlingState;
    position.EnPassantFile = fast_->enPassantFile;
    return position;
}

}  // namespace qor
