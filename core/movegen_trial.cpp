/*
 * Makes each candidate move of the side to move on a copy of the position and keeps those that
 * leave its own king unattacked. Run scans the board and hands each own piece to the routine for
 * its type; these choose targets through Classify and pass every candidate to Try, the one place
 * that tests and stores a move. Entries are appended as they are found, so scan order, direction
 * tables and the order of calls inside each routine together fix the order of the result.
 */
#include "core/movegen_trial.h"

namespace qor {

namespace {

enum class Target { Empty, Enemy, Blocked };

class Generator {
  public:
    // Holds references to the position and the list, so both must outlive the generator; moves are
    // appended without clearing the list.
    explicit Generator(const Position& position, std::vector<LegalMove>& out)
        : pos_(position), out_(out), us_(position.SideToMove()) {}

    void Run() {
        for (int f = 1; f <= 8; ++f) {
            for (int r = 1; r <= 8; ++r) {
                const PieceCode p = pos_.At(f, r);
                if (!Own(p)) continue;
                switch (PieceType(p)) {
                    case 1:
                        Pawn(f, r);
                        break;
                    case 2:
                        Slider(f, r, kStraight, 4);
                        break;
                    case 3:
                        Knight(f, r);
                        break;
                    case 4:
                        Slider(f, r, kDiagonal, 4);
                        break;
                    case 5:
                        Slider(f, r, kQueen, 8);
                        break;
                    case 6:
                        King(f, r);
                        break;
                    default:
                        break;
                }
            }
        }
    }

  private:
    // The rows run by file step, then rank step, and their sequence is part of the generation
    // order. The queen therefore has its own merged table: running kStraight and then kDiagonal
    // would give the same moves in another order.
    static constexpr int kStraight[4][2] = {{-1, 0}, {0, -1}, {0, 1}, {1, 0}};
    static constexpr int kDiagonal[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    static constexpr int kQueen[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1},
                                         {0, 1},   {1, -1}, {1, 0},  {1, 1}};

    bool Own(PieceCode p) const { return us_ == Colour::White ? IsWhitePiece(p) : IsBlackPiece(p); }

    // Callers pass squares beyond the edge without a range check, for example file -1 for a knight
    // on the a-file jumping two files left. The board's border cells must answer OffBoard for
    // these, which counts as Blocked just like an own piece.
    Target Classify(int f, int r) const {
        const PieceCode p = pos_.Board[SquareIndex(f, r)];
        if (p == piece::Empty) return Target::Empty;
        if (p == piece::OffBoard || Own(p)) return Target::Blocked;
        return Target::Enemy;
    }

    void Try(MoveKind kind, int ff, int fr, int tf, int tr) {
        const Move move{kind, static_cast<std::uint8_t>(ff), static_cast<std::uint8_t>(fr),
                        static_cast<std::uint8_t>(tf), static_cast<std::uint8_t>(tr)};
        // The copy leaves pos_ untouched, so every candidate starts from the same position and
        // nothing has to be taken back.
        Position after = pos_;
        ApplyMove(after, move, 0);
        // This one test covers pins, unanswered checks and kings stepping onto attacked squares,
        // so the piece routines need not look for them.
        if (IsKingAttacked(after, us_)) return;
        // The piece is read from the position before the move, so a promotion is listed with its
        // pawn. The check flag asks whether the opponent's king is attacked after the move.
        out_.push_back({move, pos_.At(ff, fr), IsKingAttacked(after, Opponent(us_))});
    }

    void Step(int f, int r, int tf, int tr) {
        switch (Classify(tf, tr)) {
            case Target::Empty:
                Try(MoveKind::Plain, f, r, tf, tr);
                break;
            case Target::Enemy:
                Try(MoveKind::Capture, f, r, tf, tr);
                break;
            case Target::Blocked:
                break;
        }
    }

    void Slider(int f, int r, const int (*dirs)[2], int count) {
        for (int d = 0; d < count; ++d) {
            // The loop has no bound of its own: it ends at the first Blocked square, which the
            // border guarantees, or just after a capture, since a slider cannot pass the piece it
            // takes.
            for (int tf = f + dirs[d][0], tr = r + dirs[d][1];;
                 tf += dirs[d][0], tr += dirs[d][1]) {
                const Target t = Classify(tf, tr);
                if (t == Target::Blocked) break;
                Try(t == Target::Empty ? MoveKind::Plain : MoveKind::Capture, f, r, tf, tr);
                if (t == Target::Enemy) break;
            }
        }
    }

    void Knight(int f, int r) {
        constexpr int kJumps[8][2] = {{-2, -1}, {-2, 1}, {-1, -2}, {-1, 2},
                                      {1, -2},  {1, 2},  {2, -1},  {2, 1}};
        for (auto [df, dr] : kJumps)
            Step(f, r, f + df, r + dr);
    }

    void Promotions(int f, int r, int tf, int tr, bool capture) {
        constexpr MoveKind kPlain[4] = {MoveKind::PromoteQueen, MoveKind::PromoteRook,
                                        MoveKind::PromoteBishop, MoveKind::PromoteKnight};
        constexpr MoveKind kCapture[4] = {
            MoveKind::CapturePromoteQueen, MoveKind::CapturePromoteRook,
            MoveKind::CapturePromoteBishop, MoveKind::CapturePromoteKnight};
        // Queen, rook, bishop, knight is the listing order; each of the four goes through Try
        // separately because the new piece decides whether the move gives check.
        for (int i = 0; i < 4; ++i)
            Try(capture ? kCapture[i] : kPlain[i], f, r, tf, tr);
    }

    void Pawn(int f, int r) {
        const bool white = us_ == Colour::White;
        const int dir = white ? 1 : -1;
        const int startRank = white ? 2 : 7;
        const int lastRank = white ? 7 : 2;  // the rank from which a pawn promotes
        const int epRank = white ? 5 : 4;
        const bool movable = white ? (r >= 2 && r <= 7) : (r >= 2 && r <= 7);
        // A pawn on rank 1 or 8 gets no moves, which keeps r + dir on the board below.
        if (!movable) return;
        // From this rank every pawn move promotes, so the branch returns before the plain moves. A
        // white pawn on e7 has r = 7 and reaches rank 8.
        if (r == lastRank) {
            if (Classify(f, r + dir) == Target::Empty) Promotions(f, r, f, r + dir, false);
            if (Classify(f - 1, r + dir) == Target::Enemy) Promotions(f, r, f - 1, r + dir, true);
            if (Classify(f + 1, r + dir) == Target::Enemy) Promotions(f, r, f + 1, r + dir, true);
            return;
        }
        if (Classify(f, r + dir) == Target::Empty) Try(MoveKind::Plain, f, r, f, r + dir);
        if (Classify(f - 1, r + dir) == Target::Enemy) Try(MoveKind::Capture, f, r, f - 1, r + dir);
        if (Classify(f + 1, r + dir) == Target::Enemy) Try(MoveKind::Capture, f, r, f + 1, r + dir);
        // The double step needs both squares ahead empty, and it is listed after the captures
        // rather than next to the single step.
        if (r == startRank && Classify(f, r + dir) == Target::Empty &&
            Classify(f, r + 2 * dir) == Target::Empty) {
            Try(MoveKind::Plain, f, r, f, r + 2 * dir);
        }
        // File 0 means no en passant is available. With ep = 4, a white pawn on e5 (file 5, rank
        // 5) is one file away and gets the move to d6 (file 4, rank 6).
        const int ep = pos_.EnPassantFile;
        if (r == epRank && ep != 0 && (ep - f == 1 || f - ep == 1)) {
            Try(MoveKind::EnPassant, f, r, ep, r + dir);
        }
    }

    // Tests a square of the king's castling path with the king really standing there, so its old
    // square no longer shields anything behind it. Only the king is moved on the copy, not the
    // rook.
    bool AttackedWithKingOn(int kf, int r, int tf) {
        Position trial = pos_;
        const PieceCode king = trial.At(kf, r);
        trial.Put(kf, r, piece::Empty);
        trial.Put(tf, r, king);
        return IsSquareAttacked(trial, tf, r, Opponent(us_));
    }

    void King(int f, int r) {
        for (int df = -1; df <= 1; ++df)
            for (int dr = -1; dr <= 1; ++dr)
                if (df != 0 || dr != 0) Step(f, r, f + df, r + dr);

        const bool white = us_ == Colour::White;
        const std::uint32_t kingMoved = white ? castling::WhiteKingMoved : castling::BlackKingMoved;
        const std::uint32_t kingRook =
            white ? castling::WhiteKingRookGone : castling::BlackKingRookGone;
        const std::uint32_t queenRook =
            white ? castling::WhiteQueenRookGone : castling::BlackQueenRookGone;
        const int home = white ? 1 : 8;
        // A set bit means a right is lost, so castling needs both the king's and that rook's bit
        // clear. The cheap tests come first; the attack tests, which copy the board, run last.
        const std::uint32_t state = pos_.CastlingState;
        // The rights bits stand for king and rooks on their home squares.
        if ((state & (kingMoved | kingRook)) == 0 && !IsKingAttacked(pos_, us_) &&
            pos_.At(6, home) == piece::Empty && pos_.At(7, home) == piece::Empty &&
            !AttackedWithKingOn(5, home, 6) && !AttackedWithKingOn(5, home, 7)) {
            Try(MoveKind::CastleKingSide, 5, home, 7, home);
        }
        // The b-file square must be empty for the rook to pass, but it may be attacked: only files
        // 4 and 3, which the king crosses and lands on, are tested.
        if ((state & (kingMoved | queenRook)) == 0 && !IsKingAttacked(pos_, us_) &&
            pos_.At(2, home) == piece::Empty && pos_.At(3, home) == piece::Empty &&
            pos_.At(4, home) == piece::Empty && !AttackedWithKingOn(5, home, 4) &&
            !AttackedWithKingOn(5, home, 3)) {
            Try(MoveKind::CastleQueenSide, 5, home, 3, home);
        }
        (void)f;
    }

    const Position& pos_;
    std::vector<LegalMove>& out_;
    Colour us_;
};

}  // namespace

std::vector<LegalMove> TrialLegalMoves(const Position& position) {
    std::vector<LegalMove> moves;
    // Only reserves room to avoid early regrowth; a position with more moves still gets them all.
    moves.reserve(64);
    Generator(position, moves).Run();
    return moves;
}

}  // namespace qor
