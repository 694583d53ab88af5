// What a reader of PGN is told, game by game, as it goes through the text: the visitor that
// the builders of games, listings and indexes implement (PgnReader walks the text and calls it).
//
// Every view handed to a visitor lies in the reader's bytes and is valid only during the call.
// A game opens at its first tag or move and closes at its result; a tag after moves without
// a result starts the next game (the one before is closed with an error), and so does the end
// of the text. Variations are balanced: each BeginVariation gets its EndVariation, those left
// open are closed before the result. Errors never stop the reading.
#pragma once

#include <cstddef>
#include <string_view>

namespace qor {

// Where a game lies in the text: bytes [offset, end) and the line of its first byte.
struct PgnGamePlace {
    std::size_t number = 0;  // from 1
    std::size_t offset = 0;
    std::size_t line = 0;
    std::size_t end = 0;  // in EndGame: past its last token
};

struct PgnMove {
    std::string_view san;  // as written: "Nf3", "exd8=Q+", "0-0", "--"
    long number = 0;       // the move number written before it, 0 for none, -1 when too long
    int dots = 0;          // after that number: 1 for "12.", 3 for "12..."
    std::size_t offset = 0;
};

struct PgnError {
    std::string_view reason;  // "comment not closed", "no PGN token", ...
    std::string_view text;    // the bytes at fault
    std::size_t offset = 0;
    std::size_t line = 0;
};

enum class PgnCommentKind { Braces, ToLineEnd };

class PgnVisitor {
  public:
    virtual ~PgnVisitor() = default;

    virtual void BeginGame(const PgnGamePlace& /*place*/) {}
    // The value with its escapes undone.
    virtual void Tag(std::string_view /*name*/, std::string_view /*value*/) {}
    // Before the first move, comment or variation of the game (and before its result when it
    // has none). False passes over the rest of the game: only EndGame follows.
    virtual bool EndTags() { return true; }
    // False passes over the rest of the game, as EndTags does.
    virtual bool Move(const PgnMove& /*move*/) { return true; }
    virtual void Comment(std::string_view /*text*/, PgnCommentKind /*kind*/) {}
    virtual void Nag(int /*code*/) {}
    virtual void BeginVariation() {}
    virtual void EndVariation() {}
    // "1-0", "0-1", "1/2-1/2" or "*".
    virtual void Result(std::string_view /*result*/) {}
    virtual void EndGame(const PgnGamePlace& /*place*/) {}
    virtual void Error(const PgnError& /*error*/) {}
};

}  // namespace qor
