// The tokens of PGN text: tags, move numbers, moves, glyphs and NAGs, comments, variations,
// results. Tokens are views into the bytes given, so reading allocates nothing; CR LF and LF
// line ends are both read, and lines that start with "%" are escape lines, passed over.
//
// The bytes may come whole (a file in memory, clipboard text) or in pieces (a stream): given
// a piece that is not the last, the tokenizer answers NeedMore where a token might run on past
// its end, and the caller hands it the rest (PgnReader does this for a stream).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qor {

enum class PgnTokenKind : std::uint8_t {
    Tag,             // [Name "value"]: name, value as written (escapes still in)
    MoveNumber,      // "12", "12.", "12...": number, dots
    Move,            // a symbol that may be a move: "e4", "Nbd7", "exd8=Q+", "O-O", "--"
    Nag,             // "$14" or a glyph after a move ("!", "?", "!!", "??", "!?", "?!"): number
    Comment,         // "{...}": text inside the braces
    LineComment,     // ";..." to the line end: text after the ";", without the line end
    VariationStart,  // "("
    VariationEnd,    // ")"
    Result,          // "1-0", "0-1", "1/2-1/2", "*"
    Invalid,         // bytes that are no token, or a broken tag: text and problem say which
    End,             // no more bytes
    NeedMore,        // the piece ends where a token might go on: give the tokenizer more
};

struct PgnToken {
    PgnTokenKind kind = PgnTokenKind::End;
    std::string_view text;   // the whole token as written ("[White \"Tal\"]", "12...", "{x}")
    std::string_view name;   // Tag: the name; Comment, LineComment: the text inside
    std::string_view value;  // Tag: the value between the quotes, escapes still in
    std::size_t offset = 0;  // of the token's first byte, counted from the first byte read
    long number = 0;         // MoveNumber: the number (-1 when too long); Nag: the code
    int dots = 0;            // MoveNumber: the dots after it
    // Why the token is Invalid, or why a Comment is not whole ("comment not closed").
    const char* problem = nullptr;
};

class PgnTokenizer {
  public:
    // `bytes` starts at `offset` of the whole text; `last` says no bytes follow them.
    explicit PgnTokenizer(std::string_view bytes, bool last = true, std::size_t offset = 0);

    PgnToken Next();

    // The line (from 1) of an offset at or after the last one asked for and within the bytes
    // held. Counted once over the bytes, however often it is asked.
    std::size_t LineOf(std::size_t offset);

    // Where the next token is looked for: every byte before it has been read.
    std::size_t Position() const { return base_ + at_; }

    // Goes on with the next piece: `bytes` starts at `offset`, which lies at or before
    // Position() and no earlier than the bytes still held (so they may repeat the unread tail
    // of the piece before), and `last` says whether more follow. The bytes held until now are
    // read once more during the call, so they must still be there.
    void Continue(std::string_view bytes, bool last, std::size_t offset);

  private:
    void Scan(PgnToken& token);
    void Finish(PgnToken& token, std::size_t end);
    void ReadTag(PgnToken& token, std::size_t start);
    void ReadNumberOrResult(PgnToken& token, std::size_t start);
    void ReadSymbol(PgnToken& token, std::size_t start);
    void ReadGlyph(PgnToken& token, std::size_t start);
    void ReadInvalid(PgnToken& token, std::size_t start, const char* problem);
    bool AtLineStart(std::size_t i) const;

    std::string_view bytes_;
    std::size_t base_ = 0;  // offset of bytes_[0]
    std::size_t at_ = 0;    // index in bytes_ of the next byte to read
    bool last_ = true;
    char before_ = '\n';  // the byte before bytes_[0] ('\n' at the start of the text)
    // Line counting: the line of lineOffset_, an absolute offset.
    std::size_t line_ = 1;
    std::size_t lineOffset_ = 0;
};

// A tag value with its escapes ("\"" and "\\") undone, appended to `out`.
void AppendTagValue(std::string_view written, std::string& out);

// The glyph's NAG code ("!" 1, "?" 2, "!!" 3, "??" 4, "!?" 5, "?!" 6), 0 for none.
int GlyphCode(std::string_view glyph);

}  // namespace qor
