// The records of one game: its move nodes, the tree's counters and the game details.
// The tree operations live in game/; the records sit here because the move list of the
// current position reads the children of the current node.
#pragma once

#include <cstdint>

#include "core/fixed_text.h"
#include "core/long_text.h"
#include "core/move.h"
#include "core/move_marks.h"
#include "core/node_pool.h"

namespace qor {

// One move of the game tree. The children of a node form a ring through NextSibling:
// the last points back to the first, a lone child points to itself. Its move is its
// identity; LongMove and ShortMove are that move's texts, kept as the files and formats write
// them. Nodes come from the node pool: new and delete of a MoveNode go there.
struct MoveNode {
    static void* operator new(std::size_t size) { return node_pool::Take(size); }
    static void operator delete(void* block, std::size_t size) noexcept {
        node_pool::Give(block, size);
    }

    MoveNode* Parent = nullptr;
    MoveNode* FirstChild = nullptr;
    MoveNode* NextSibling = nullptr;
    std::int32_t Id = 0;
    std::int16_t DaysTaken = -1;   // -1: not recorded
    std::int16_t BranchIndex = 0;  // work fields of the analysis document; never saved
    std::int16_t VariationSpan = 0;
    std::int16_t DocRow = 0;
    std::uint8_t IsMate = 0;      // found checkmate when shown; never saved
    std::uint8_t IsGameMove = 0;  // 1 game move, 0 variation move
    std::uint8_t CastlingState = 0;
    // The move from the parent's position; unset (Move{}) in the root and in a node made from
    // its texts alone (the file reader's, until its check of the tree sets it), whose move is
    // then read from LongMove where it is needed.
    Move Played;
    FixedText<14> LongMove;
    FixedText<14> ShortMove;
    FixedText<15> Received;
    FixedText<15> Sent;
    LongText<kLongTextWidth> Comment;
    MoveMarks Marks;  // glyphs, arrows and coloured squares
};

// Event, site and round of an imported game, each a long text, with two blanks between.
inline constexpr std::size_t kTournamentWidth = 3 * kLongTextWidth + 4;

struct GameTree {
    std::int32_t HighestId = 0;
    std::int32_t NodeCount = 0;
    bool SetUpStart = false;
};

enum class GameResult : std::uint8_t { WhiteWin = 0, BlackWin = 1, Draw = 2, Unknown = 3 };
enum class PlayedAs : std::uint8_t { White = 0, Black = 1, Neither = 2 };

struct GameHeader {
    LongText<kLongTextWidth> White;
    LongText<kLongTextWidth> Black;
    // Event, site and round, each up to a long text, joined by two blanks.
    LongText<kTournamentWidth> Tournament;
    FixedText<15> StartDate;
    FixedText<15> AdjDate;
    FixedText<64> MyRef;
    LongText<kLongTextWidth> Comment;
    GameResult Result = GameResult::Unknown;
    PlayedAs IPlayed = PlayedAs::Neither;
    std::uint8_t ExcludedFromLibrary = 0;
};

}  // namespace qor
