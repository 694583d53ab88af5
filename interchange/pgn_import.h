// The move-text import: a game written as PGN or as a plain move list, read into a game of
// its own. Tags fill the header, move numbers are checked, every move is matched against
// the legal moves of its position and played, comments between the moves become the comment
// of the move before them, and so do variations unless they are asked for as variations.
// The times of "%ccsnt" and "%clk" in comments become the move's Sent date and days taken.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "interchange/separate_game.h"

namespace qor {

struct ImportOptions {
    MoveLanguage language = MoveLanguage::English;  // of the piece letters in the text
    bool yahoo = false;                             // "Yahoo notation?": moves by squares
    // Parenthesised variations become variation moves of the tree instead of comment text.
    bool variations = false;
};

struct ImportOutcome {
    std::unique_ptr<SeparateGame> game;  // never null; what was read, however far
    // The program's messages, in order: a Result tag it cannot read, and the one that stopped
    // the import ("Move numbers out of sync", "This move (...) not recognised", ...).
    std::vector<std::string> messages;
    // The import stopped at a fault before the end of the text: the game is not whole.
    bool stopped = false;
    int plies = 0;  // moves played
};

// Reads one game text (Windows-1252 bytes, of any length). A text before its first "1." or
// "1 " holds only tags, comments and other text; a text without one imports no move; the
// comments after the last tag become the start position's comment. A game with the tags
// SetUp "1" (or none) and FEN starts from that position, its move numbers from its first
// move's number. Texts longer than their fields are cut with a message naming what was cut.
// `folded` lists, in order, the offsets in the text of characters folded to Windows-1252 on
// reading (PgnFile::FoldedIn): the messages then say how many names and comments hold one.
ImportOutcome ImportMoveText(std::string_view text, const ImportOptions& options,
                             std::span<const std::size_t> folded = {});

}  // namespace qor
