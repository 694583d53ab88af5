// Reading what a UCI engine says about its search: "info" lines and "bestmove". Both readers
// are pure functions of one line and take any text: an engine is outside input, and a line
// that makes no sense gives nothing rather than a guess.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/types.h"

namespace qor::engine {

// An evaluation as the engine reports it: from the side to move's point of view.
struct EngineScore {
    enum class Unit : std::uint8_t { Centipawns, MateIn };
    enum class Bound : std::uint8_t { Exact, Lower, Upper };
    Unit unit = Unit::Centipawns;
    // Centipawns, or moves to mate: positive when the side to move mates, negative when it
    // is mated (0 for a position that is mate already).
    int value = 0;
    Bound bound = Bound::Exact;
    bool operator==(const EngineScore&) const = default;
};

// The same score seen from White's side: negated (bounds swapped) when Black is to move.
EngineScore FromWhitesSide(const EngineScore& score, Colour sideToMove);

// "+0.35", "-1.20", "0.00", "#3" (White mates), "#-2" (Black mates); a bound is written in
// front: ">=+0.35", "<=-1.00".
std::string ScoreText(const EngineScore& whiteScore);

// The fields of one "info" line that analysis uses; a field the line does not give (or gives
// in a form that cannot be read) stays empty.
struct InfoLine {
    std::optional<int> depth;
    std::optional<int> selectiveDepth;
    std::optional<int> multiPv;  // 1 for the best line
    std::optional<EngineScore> score;
    std::optional<std::uint64_t> nodes;
    std::optional<std::uint64_t> nodesPerSecond;
    std::optional<std::uint64_t> timeMs;
    std::vector<std::string> pv;  // moves in the engine's long algebraic form, e.g. "e7e8q"
    std::string text;             // what follows "string", for the user to read
    bool operator==(const InfoLine&) const = default;
};

// The longest pv kept; an engine that sends more is cut there.
inline constexpr std::size_t kMaxPvMoves = 128;

// The fields of an "info" line; nullopt when the line is not one. Unknown keywords and their
// values are passed over.
std::optional<InfoLine> ParseInfoLine(std::string_view line);

struct BestMove {
    std::string move;    // "(none)" or "0000" when the position has no move
    std::string ponder;  // empty when not given
    bool operator==(const BestMove&) const = default;
};

// "bestmove MOVE [ponder MOVE]"; nullopt for any other line, or a bestmove without a move.
std::optional<BestMove> ParseBestMoveLine(std::string_view line);

// A word that has the shape of a move in the engine's notation: from-square, to-square and
// an optional promotion letter, e.g. "g1f3", "e7e8q".
bool LooksLikeUciMove(std::string_view word);

// The words of a line, separated by blanks and tabs.
std::vector<std::string_view> Words(std::string_view line);

}  // namespace qor::engine
