// Walks PGN text, in memory or from a stream, and tells a PgnVisitor what it finds.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

#include "interchange/pgn_tokenizer.h"
#include "interchange/pgn_visitor.h"

namespace qor {

// Walks PGN text and tells a visitor what it finds.
class PgnReader {
  public:
    explicit PgnReader(PgnVisitor& visitor) : visitor_(visitor) {}

    // All of a text in memory. Offsets count from its first byte.
    void Read(std::string_view bytes);
    // A stream to its end, in pieces of about `piece` bytes (a token longer than a piece is
    // read whole); memory stays within a few pieces whatever the length. False when the
    // stream failed before its end (what was read is told all the same).
    bool Read(std::istream& in, std::size_t piece = 1 << 20);

  private:
    // The tokens of the tokenizer's bytes; false when it needs more.
    bool Drain(PgnTokenizer& tokens);
    void Take(PgnTokenizer& tokens, const PgnToken& token);
    void Open(PgnTokenizer& tokens, const PgnToken& token);
    void StartMoves();
    void Close(std::size_t end);
    void Fault(PgnTokenizer& tokens, std::string_view reason, const PgnToken& token);

    PgnVisitor& visitor_;
    std::string value_;  // a tag value with its escapes undone, reused
    PgnGamePlace place_;
    std::size_t games_ = 0;
    std::size_t lastEnd_ = 0;  // past the last token of the open game
    bool open_ = false;        // a game is open
    bool inMoves_ = false;     // its tags are over
    bool skipping_ = false;    // the visitor passes over the rest of it
    int depth_ = 0;            // variations open
    long number_ = 0;          // a move number waiting for its move
    int dots_ = 0;
};

}  // namespace qor
