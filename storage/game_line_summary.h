// A quick look at a game file for the correspondence desk: who plays, which side I have,
// whether the game is over, and the last move of the game line with its dates, without
// building the game tree.
//
// The node lines stand in post-order with the root last, so the game line cannot be read
// from the front; instead each node line is read up to its move flag, and only the last
// game move is read in full.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/game_records.h"
#include "core/session.h"

namespace qor {

struct GameLineSummary {
    // Header texts as stored (Windows-1252), cut to the widths the game details keep.
    std::string white;
    std::string black;
    std::string tournament;
    GameResult result = GameResult::Unknown;
    PlayedAs played = PlayedAs::Neither;
    MoveLanguage language = MoveLanguage::English;  // from the flag line
    bool whiteStarts = true;  // false for a set-up position with Black to move
    int plies = 0;            // game moves from the start to the last one
    // The last game move; all empty when the game line has no move yet.
    std::string received;
    std::string sent;
    std::string longMove;  // as stored, with its leading blank for a pawn move
    // Empty in a file written before short forms were stored, and where the stored one says
    // another move than the long form (a damaged file).
    std::string shortMove;

    // The side to move after the last game move.
    bool WhiteToMove() const { return whiteStarts == (plies % 2 == 0); }
};

// The summary of a game file's bytes; nullopt when the text is not a readable game file
// (missing separators or lines, a bad node line, a game line that leads to an Id no line
// has, a damaged compressed line).
std::optional<GameLineSummary> ReadGameLineSummary(std::string_view bytes);

// The same for many files in a row: its work tables keep their room from one file to the
// next.
class GameLineReader {
  public:
    GameLineReader();
    ~GameLineReader();
    GameLineReader(const GameLineReader&) = delete;
    GameLineReader& operator=(const GameLineReader&) = delete;

    std::optional<GameLineSummary> Read(std::string_view bytes);

  private:
    struct Tables;
    std::unique_ptr<Tables> tables_;
};

}  // namespace qor
