// Reading a PGN file for the index: where each game starts, and what the index keeps of a game
// (its tags and the positions of its first half-moves with the move played in each).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "reference/reference_types.h"

namespace qor::reference {

// Finds where games start in a PGN fed in pieces: at a tag line ("[" at the start of a line,
// outside a comment) that follows a game's moves. The first game starts where the feeding
// starts. Counts the lines on the way.
class GameSplitter {
  public:
    // Feeds the next bytes; appends to `starts` the offsets (from the start of the feeding)
    // at which a new game starts, and to `lines` the line each starts on (1 = first line).
    void Feed(const char* data, std::size_t size, std::vector<std::uint64_t>& starts,
              std::vector<std::uint64_t>& lines);
    std::uint64_t Lines() const { return lineEnds_; }

  private:
    enum class State : std::uint8_t { LineStart, Text, RestOfLine, Comment };
    State state_ = State::LineStart;
    bool seenMoves_ = false;
    std::uint64_t offset_ = 0;
    std::uint64_t lineEnds_ = 0;
};

// Set in a stored packed move when Black is to move in its position.
inline constexpr std::uint16_t kBlackMoves = 0x8000;

struct ParsedGame {
    std::uint64_t offset = 0;  // of its first byte that is not blank
    std::uint64_t line = 0;
    bool empty = true;                // only blanks: not a game
    std::string white, black, event;  // Windows-1252
    int year = 0;
    int whiteElo = 0;
    int blackElo = 0;
    GameResult result = GameResult::Unknown;
    bool setUp = false;
    bool ended = false;   // its text ends with a result
    std::string problem;  // why it cannot be read; empty when it can
    // Key and packed move of each position stored, in the order played, kBlackMoves set in
    // the move where Black is to move; the move otherwise 0 where the game ends before the
    // depth.
    std::vector<std::uint64_t> keys;
    std::vector<std::uint16_t> moves;
};

// Reads the games of a text that starts at `offset` of the PGN on `line` (the games that
// GameSplitter delimits, one or many), through the shared PGN reader, appending to `games`
// what the index keeps of each: its tags and the positions before half-moves 1 to depth, each
// once (the first time the game reaches it). A game that cannot be read keeps its tags and a
// problem, no positions.
void ParseGames(std::string_view text, std::uint64_t offset, std::uint64_t line, int depth,
                std::vector<ParsedGame>& games);

// The first game of the text as ParseGames reads it (an empty one when there is none).
void ParseGame(std::string_view text, std::uint64_t offset, std::uint64_t line, int depth,
               ParsedGame& game);

// The half-move at which the game's text reaches the position with that key, within `depth`;
// -1 when it does not.
int PlyOfKey(std::string_view text, std::uint64_t key, int depth);

}  // namespace qor::reference
