// Reading and naming moves straight from the generated legal moves, without the texts of the
// LegalMoveList: what a bulk import needs for every ply. Each function gives exactly what its
// counterpart over the texts gives (RecogniseMoveToken, ShortFromLong).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/bitboard_position.h"
#include "core/movegen.h"
#include "core/notation.h"
#include "core/working_position.h"

namespace qor {

// The legal moves of a position in generation order, as GenerateLegalMoves gives them, but
// with each move's check flag worked out only when it is asked for: a reader of a game needs
// it for the move played and hardly ever for another.
class MoveChoice {
  public:
    // No moves yet: MatchMoveTokenOn or Regenerate fills it.
    MoveChoice() = default;
    explicit MoveChoice(const Position& position);
    // The same from the generator's own form of a position, which a reader walking a game
    // keeps up to date with bitboard::MakeMove instead of converting every position.
    explicit MoveChoice(const bitboard::BitboardPosition& board);
    // The moves of another position, in the storage of these (a reader's one choice per game).
    void Regenerate(const bitboard::BitboardPosition& board);
    // Only the moves of the pieces of one type (PieceType numbering) of the side to move that
    // go to one square, in generation order: all that a token naming both can match.
    void RegenerateTo(const bitboard::BitboardPosition& board, int pieceType, int to);

    std::size_t size() const { return moves_.size(); }
    Colour Side() const { return side_; }
    // The move with its check flag.
    const LegalMove& At(std::size_t index);
    // The move whose check flag may not be known yet.
    const LegalMove& Unflagged(std::size_t index) const { return moves_[index]; }
    // Every move, check flags known or not (a short form needs only the flag of its own move).
    std::span<const LegalMove> All() const { return moves_; }
    // The long form without " +": "Ng1-f3", " e7xd8 =Q", " e5xd6 e.p.", " O-O".
    std::string LongFormWithoutCheck(std::size_t index) const;

  private:
    void Generate();
    void GenerateFrom(bitboard::Bitboard froms, int to);

    std::vector<LegalMove> moves_;
    std::vector<std::uint8_t> flagKnown_;
    std::optional<bitboard::BitboardPosition> board_;  // none when every flag is known
    Colour side_ = Colour::White;
};

// RecogniseMoveToken over the moves of a MoveChoice; the index is that of the move there.
TokenOutcome MatchMoveToken(MoveChoice& moves, std::string_view token,
                            std::string_view promotionSuffix, MoveLanguage language, bool yahoo);

// The same over the legal moves of a board, which `moves` holds afterwards (for At and
// ShortFormAmong; the index is that of the move there). A token that names its piece and its
// to-square can match only such moves, and only they are generated for it.
TokenOutcome MatchMoveTokenOn(const bitboard::BitboardPosition& board, MoveChoice& moves,
                              std::string_view token, std::string_view promotionSuffix,
                              MoveLanguage language, bool yahoo);

// The short form of moves.At(index), disambiguated against the other moves as ShortFromLong
// does against the list: "Nbd7", " exd5", " e8 =Q +", " O-O".
std::string ShortFormAmong(MoveChoice& moves, std::size_t index);
// The same for one of the legal moves of a position, against all of them (the check flags of
// the others are not read).
std::string ShortFormAmong(const LegalMove& legal, std::span<const LegalMove> moves);

// The short form of a legal move of the position, as the LegalMoveList writes it; empty when
// the move is not legal there.
std::string ShortFormIn(const WorkingPosition& position, const Move& move);

}  // namespace qor
