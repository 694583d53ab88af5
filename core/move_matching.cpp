/*
 * Finds the legal move a typed token means and writes moves in short algebraic form, both against
 * a list of legal moves held by a MoveChoice. The list comes from a bitboard position, or from
 * trial moves when the position has no bitboard form. Matching prepares the token as a pattern,
 * refuses it or compares it with the long form of the listed moves. Shortening counts the moves of
 * like pieces to the same square to see how much of the from-square must stay. Whether a move
 * gives check is worked out only on demand, so givesCheck in a listed move may be read only once
 * At has settled it.
 */
#include "core/move_matching.h"

#include <array>
#include <optional>
#include <span>
#include <utility>

#include "core/legal_generator.h"
#include "core/movegen_trial.h"
#include "core/ordered_moves.h"
#include "core/refresh.h"
#include "core/short_form_ladder.h"
#include "core/token_pattern.h"

namespace qor {

namespace {

// Indexed by piece type: 2 is the rook, 6 the king. The pawn, type 1, has a blank, so pawn moves
// start with a blank in the long and the short form.
constexpr char kPieceLetters[7] = {' ', ' ', 'R', 'N', 'B', 'Q', 'K'};

char FileChar(int file) {
    return static_cast<char>('a' + file - 1);
}
char RankChar(int rank) {
    return static_cast<char>('0' + rank);
}

// Whether the pattern can only match a long form with other piece letter or to-square
// characters than the move's (characters 0, 4 and 5, which every long form but a castling
// has). Castlings are always left to the full comparison.
bool RuledOut(std::string_view pattern, const LegalMove& legal) {
    // Only a cheap filter: "~" leaves a character open, and a pattern too short to reach character
    // 4 or 5 is not judged by it.
    const Move& m = legal.move;
    if (m.IsCastle()) return false;
    if (!pattern.empty() && pattern[0] != '~' &&
        pattern[0] != kPieceLetters[PieceType(legal.piece)])
        return true;
    if (pattern.size() > 4 && pattern[4] != '~' && pattern[4] != FileChar(m.ToFile)) return true;
    if (pattern.size() > 5 && pattern[5] != '~' && pattern[5] != RankChar(m.ToRank)) return true;
    return false;
}

// The fields of ShortFromLong's working pattern (piece, from-file, from-rank, separator,
// to-square) compared with a move; '\0' stands for "~".
struct Disambiguation {
    char piece;
    char fromFile;
    char fromRank;
    // Stands for the separator: 'x' when set.
    bool capture;
    int toFile;
    int toRank;
};

// The moves that share the piece letter, separator and to-square of a move: the only ones
// that can match any rung of the ladder. At most 218 legal moves stand in any position.
struct Rivals {
    // Points into the span given to RivalsOf, so that list must outlive the rivals and stay
    // unchanged.
    std::array<const Move*, 256> moves;  // the first `count` are set
    std::size_t count = 0;
};

// Leaves the from-square fields of d aside, so one collection serves every rung. The move being
// shortened is itself a rival when the list holds it.
Rivals RivalsOf(std::span<const LegalMove> moves, const Disambiguation& d) {
    Rivals rivals;
    for (std::size_t i = 0; i < moves.size() && rivals.count < rivals.moves.size(); ++i) {
        const LegalMove& other = moves[i];
        const Move& m = other.move;
        if (m.IsCastle()) continue;
        if (kPieceLetters[PieceType(other.piece)] != d.piece) continue;
        if (IsCaptureKind(m.Kind) != d.capture) continue;
        if (m.ToFile != d.toFile || m.ToRank != d.toRank) continue;
        rivals.moves[rivals.count++] = &m;
    }
    return rivals;
}

// Counts the rivals a form would fit. With rooks on a1 and h1 that can both go to d1, the count is
// 2 with no from-square and 1 once the file 'a' is kept.
int CountMatching(const Rivals& rivals, const Disambiguation& d) {
    int count = 0;
    for (std::size_t i = 0; i < rivals.count; ++i) {
        const Move& m = *rivals.moves[i];
        if (d.fromFile != '\0' && FileChar(m.FromFile) != d.fromFile) continue;
        if (d.fromRank != '\0' && RankChar(m.FromRank) != d.fromRank) continue;
        ++count;
    }
    return count;
}

}  // namespace

MoveChoice::MoveChoice(const Position& position)
    : board_(bitboard::ToBitboardPosition(position)), side_(position.SideToMove()) {
    if (!board_) {
        moves_ = TrialLegalMoves(position);
        // Trial moves arrive with their check flags settled. Marking them known also keeps At from
        // reading board_, which is empty here.
        flagKnown_.assign(moves_.size(), 1);
        return;
    }
    Generate();
}

MoveChoice::MoveChoice(const bitboard::BitboardPosition& board)
    : board_(board), side_(board.sideToMove) {
    Generate();
}

// Reuses the list's storage for another position. References handed out by At before this call no
// longer hold.
void MoveChoice::Regenerate(const bitboard::BitboardPosition& board) {
    board_ = board;
    side_ = board.sideToMove;
    moves_.clear();
    Generate();
}

// Lists only the legal moves of one piece type to one square, castlings excluded. Afterwards the
// list is not the full set of moves, so it must be regenerated before it serves another token.
void MoveChoice::RegenerateTo(const bitboard::BitboardPosition& board, int pieceType, int to) {
    board_ = board;
    side_ = board.sideToMove;
    moves_.clear();
    const bitboard::AttackTables& t = bitboard::Tables();
    const bitboard::Bitboard occupied = board.Occupied();
    // The squares from which such a piece could reach `to` at all; legality comes after.
    bitboard::Bitboard reach = 0;
    switch (pieceType) {
        case bitboard::type::Pawn: {
            // A pawn reaches a square from its own file or, by capture, a neighbouring one: for d5
            // the files c, d and e. On the a- and h-file one neighbour is missing.
            const int file = bitboard::FileOf(to);
            reach = bitboard::FileMask(file);
            if (file > 1) reach |= bitboard::FileMask(file - 1);
            if (file < 8) reach |= bitboard::FileMask(file + 1);
            break;
        }
        // Pieces other than pawns move alike in both directions, so the squares attacked from `to`
        // are those from which such a piece attacks `to`.
        case bitboard::type::Knight:
            reach = t.knight[to];
            break;
        case bitboard::type::Bishop:
            reach = t.Bishop(to, occupied);
            break;
        case bitboard::type::Rook:
            reach = t.Rook(to, occupied);
            break;
        case bitboard::type::Queen:
            reach = t.Queen(to, occupied);
            break;
        case bitboard::type::King:
            // No narrowing is needed, as the mask with the side's own king below leaves a single
            // square.
            reach = ~bitboard::Bitboard{0};
            break;
        default:
            break;
    }
    GenerateFrom(reach & board.Pieces(side_, pieceType), to);
}

void MoveChoice::GenerateFrom(bitboard::Bitboard froms, int to) {
    auto visit = [this, to](int from, int target, MoveKind kind) {
        // A castling is dropped even if its target is `to`, because a king move naming a square
        // must not select it.
        if (target != to || kind == MoveKind::CastleKingSide || kind == MoveKind::CastleQueenSide)
            return;
        const Move move{kind, static_cast<std::uint8_t>(bitboard::FileOf(from)),
                        static_cast<std::uint8_t>(bitboard::RankOf(from)),
                        static_cast<std::uint8_t>(bitboard::FileOf(to)),
                        static_cast<std::uint8_t>(bitboard::RankOf(to))};
        // The false is provisional: the check flag counts only once flagKnown_ is 1 for this
        // index.
        moves_.push_back({move, board_->squares[from], false});
    };
    const bitboard::AttackTables& tables = bitboard::Tables();
    bitboard::OrderedMoves<decltype(visit)> ordered(*board_, tables, visit);
    bitboard::GenerateLegalTo(*board_, tables, froms, to, ordered);
    // Must follow the generation, so that there is one entry per move, all reset to unknown.
    flagKnown_.assign(moves_.size(), 0);
}

void MoveChoice::Generate() {
    moves_.reserve(64);
    auto visit = [this](int from, int to, MoveKind kind) {
        const Move move{kind, static_cast<std::uint8_t>(bitboard::FileOf(from)),
                        static_cast<std::uint8_t>(bitboard::RankOf(from)),
                        static_cast<std::uint8_t>(bitboard::FileOf(to)),
                        static_cast<std::uint8_t>(bitboard::RankOf(to))};
        moves_.push_back({move, board_->squares[from], false});
    };
    const bitboard::AttackTables& tables = bitboard::Tables();
    bitboard::OrderedMoves<decltype(visit)> ordered(*board_, tables, visit);
    bitboard::GenerateLegal(*board_, tables, ordered);
    flagKnown_.assign(moves_.size(), 0);
}

// Settles the check flag on first use by playing the move on a copy of the board, then keeps the
// answer. The index must be below size(), and the reference holds until the list is regenerated.
const LegalMove& MoveChoice::At(std::size_t index) {
    LegalMove& legal = moves_[index];
    if (flagKnown_[index] == 0) {
        const Move& m = legal.move;
        bitboard::BitboardPosition after = *board_;
        bitboard::MakeMove(after, bitboard::SquareOf(m.FromFile, m.FromRank),
                           bitboard::SquareOf(m.ToFile, m.ToRank), m.Kind);
        legal.givesCheck = bitboard::InCheck(after, bitboard::Tables());
        flagKnown_[index] = 1;
    }
    return legal;
}

// Clears the flag in a copy, so the text is the same whether or not the flag has been settled.
std::string MoveChoice::LongFormWithoutCheck(std::size_t index) const {
    LegalMove bare = moves_[index];
    bare.givesCheck = false;
    return LongForm(bare);
}

namespace {

TokenOutcome SearchMoves(const token_pattern::TokenPattern& pattern, MoveChoice& moves) {
    // Lives outside the lambda because the returned view points into it. Each view is good only
    // until the next candidate is written.
    std::string text;
    return token_pattern::Search(pattern, moves.size(), [&](std::size_t i) -> std::string_view {
        // An empty text stands in for a ruled-out move, so the candidate numbers stay equal to the
        // indices of the list.
        if (RuledOut(pattern.pattern, moves.Unflagged(i))) return {};
        text = moves.LongFormWithoutCheck(i);
        // A pattern no longer than the text never reaches the " +" that may follow it.
        if (pattern.pattern.size() > text.size() && moves.At(i).givesCheck) text += " +";
        if (text.size() > token_pattern::kCandidateWidth)
            text.resize(token_pattern::kCandidateWidth);
        return text;
    });
}

// The piece type and the to-square a pattern names, when it names both. No castling can
// match such a pattern: its long form has no square at characters 4 and 5.
std::optional<std::pair<int, int>> NamedPieceAndSquare(const token_pattern::TokenPattern& p) {
    const std::string& s = p.pattern;
    // With fewer than 6 characters the to-square at characters 4 and 5 is incomplete.
    if (p.kingSideCastling || p.castlingBySquares != MoveKind::Plain || s.size() < 6) return {};
    // Also turns away "~" in either place. For example "N~~~f3" passes and yields the knight and
    // file 6, rank 3.
    if (s[4] < 'a' || s[4] > 'h' || s[5] < '1' || s[5] > '8') return {};
    int pieceType = 0;
    // Starts at the rook because the entries below it are blanks; the blank is taken as a pawn
    // afterwards. An open piece "~" matches nothing and leaves the type 0, so no pair is returned.
    for (int type = bitboard::type::Rook; type <= bitboard::type::King; ++type) {
        if (s[0] == kPieceLetters[type]) pieceType = type;
    }
    if (s[0] == ' ') pieceType = bitboard::type::Pawn;
    if (pieceType == 0) return {};
    return std::pair{pieceType, bitboard::SquareOf(s[4] - 'a' + 1, s[5] - '0')};
}

}  // namespace

// Works on the list as it stands: `moves` must already hold the legal moves of the position the
// token is meant for.
TokenOutcome MatchMoveToken(MoveChoice& moves, std::string_view token,
                            std::string_view promotionSuffix, MoveLanguage language, bool yahoo) {
    auto prepared = token_pattern::Prepare(token, promotionSuffix, language, yahoo, moves.Side());
    if (auto* refused = std::get_if<TokenOutcome>(&prepared)) return std::move(*refused);
    return SearchMoves(std::get<token_pattern::TokenPattern>(prepared), moves);
}

// Prepares the token before generating, so a refused token leaves `moves` as it was. A pattern
// that names piece and to-square needs only the matching part of the moves; others get the full
// list.
TokenOutcome MatchMoveTokenOn(const bitboard::BitboardPosition& board, MoveChoice& moves,
                              std::string_view token, std::string_view promotionSuffix,
                              MoveLanguage language, bool yahoo) {
    auto prepared =
        token_pattern::Prepare(token, promotionSuffix, language, yahoo, board.sideToMove);
    if (auto* refused = std::get_if<TokenOutcome>(&prepared)) return std::move(*refused);
    const auto& pattern = std::get<token_pattern::TokenPattern>(prepared);
    if (const auto named = NamedPieceAndSquare(pattern)) {
        moves.RegenerateTo(board, named->first, named->second);
    } else {
        moves.Regenerate(board);
    }
    return SearchMoves(pattern, moves);
}

// Compares the whole move, kind included, and returns an empty text when the move is not legal in
// the position.
std::string ShortFormIn(const WorkingPosition& position, const Move& move) {
    MoveChoice moves =
        position.Fast() ? MoveChoice(*position.Fast()) : MoveChoice(position.Board());
    for (std::size_t i = 0; i < moves.size(); ++i)
        if (moves.Unflagged(i).move == move) return ShortFormAmong(moves, i);
    return {};
}

std::string ShortFormAmong(MoveChoice& moves, std::size_t index) {
    // At settles the check flag of this move alone. The others may stay unsettled, since counting
    // rivals never reads their flags.
    return ShortFormAmong(moves.At(index), moves.All());
}

// The flag of `legal` must be settled already, as it decides the closing " +". `moves` should hold
// all legal moves of that piece type to that square, or a needed file or rank may be left out.
std::string ShortFormAmong(const LegalMove& legal, std::span<const LegalMove> moves) {
    const Move& m = legal.move;
    if (m.IsCastle()) return LongForm(legal);

    // Put together in place: the longest form, "Qd1xd4 +" or " e7xd8 =Q +", fits in 16.
    char result[16];
    std::size_t size = 0;
    const char piece = kPieceLetters[PieceType(legal.piece)];
    const bool capture = IsCaptureKind(m.Kind);
    result[size++] = piece;
    if (IsPromotion(m.Kind)) {
        // A promotion names the pawn only by its to-square, or its file when it captures.
        if (capture) {
            result[size++] = FileChar(m.FromFile);
            result[size++] = 'x';
        }
    } else {
        const char fromFile = FileChar(m.FromFile);
        const char fromRank = RankChar(m.FromRank);
        auto rungOf = [&](int rung) {
            return Disambiguation{piece,
                                  short_form::KeepsFile(rung) ? fromFile : '\0',
                                  short_form::KeepsRank(rung) ? fromRank : '\0',
                                  capture,
                                  m.ToFile,
                                  m.ToRank};
        };
        // Knights on b1 and f3 that can both go to d2 are two rivals here; keeping the file 'b'
        // leaves one, written "Nbd2".
        const Rivals rivals = RivalsOf(moves, rungOf(short_form::kNoSquare));
        const Disambiguation chosen =
            rungOf(short_form::Rung(piece == ' ' && capture,
                                    [&](int rung) { return CountMatching(rivals, rungOf(rung)); }));
        if (chosen.fromFile != '\0') result[size++] = chosen.fromFile;
        if (chosen.fromRank != '\0') result[size++] = chosen.fromRank;
        if (capture) result[size++] = 'x';
    }
    result[size++] = FileChar(m.ToFile);
    result[size++] = RankChar(m.ToRank);
    // Copies without testing for room, relying on the 16 characters. Even an en passant with its
    // whole from-square and check, " e5xd6 e.p. +", takes 13.
    auto add = [&result, &size](std::string_view part) {
        part.copy(result + size, part.size());
        size += part.size();
    };
    if (m.Kind == MoveKind::EnPassant) add(" e.p.");
    if (IsPromotion(m.Kind)) {
        add(" =");
        result[size++] = kPieceLetters[PromotedType(m.Kind)];
    }
    if (legal.givesCheck) add(" +");
    return std::string(result, size);
}

}  // namespace qor
