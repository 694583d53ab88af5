/*
 * Cuts PGN text into tokens, from one block of bytes or from pieces that follow each other. Next
 * has Scan pass over blanks and "%" lines and choose a reader by the first character; the readers
 * set the token's kind and end in Finish, the one place that moves past a token. When a token
 * touches the end of a piece that is not the last, Finish gives NeedMore and leaves the position
 * at the token's start, and the caller then calls Continue with bytes that begin there. Tokens
 * hold views into the caller's bytes, and moves are told by their shape, not checked as chess.
 */
#include "interchange/pgn_tokenizer.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace qor {

namespace {

constexpr std::size_t kNumberDigits = 9;  // a longer run is no move number of any game

// Bits, since a character can have several classes: a digit also runs on a symbol, as in "e4".
enum CharClass : std::uint8_t {
    kBlank = 1,      // control characters and the space
    kSymbol = 2,     // runs on a move symbol
    kDigit = 4,      //
    kLetter = 8,     //
    kDelimiter = 16  // starts a token of its own, so ends an invalid run
};

// Bytes from 128 up and characters such as "/" or the quote get no class, so outside comments and
// tags they start an invalid token. "!" and "?" are delimiters and not symbols, which lets "e4!"
// split into the move "e4" and the glyph "!".
constexpr std::array<std::uint8_t, 256> MakeClasses() {
    std::array<std::uint8_t, 256> classes{};
    for (int c = 0; c <= 32; ++c)
        classes[c] = kBlank;
    classes[127] = kBlank;
    for (int c = '0'; c <= '9'; ++c)
        classes[c] = kDigit | kSymbol;
    for (int c = 'a'; c <= 'z'; ++c)
        classes[c] = kLetter | kSymbol;
    for (int c = 'A'; c <= 'Z'; ++c)
        classes[c] = kLetter | kSymbol;
    for (const char c : {'-', '=', '+', '#', ':', '_'})
        classes[static_cast<unsigned char>(c)] |= kSymbol;
    for (const char c : {'[', ']', '{', '}', ';', '(', ')', '$', '!', '?', '*', '.'})
        classes[static_cast<unsigned char>(c)] |= kDelimiter;
    return classes;
}

constexpr std::array<std::uint8_t, 256> kClasses = MakeClasses();

bool Is(char c, std::uint8_t cls) {
    return (kClasses[static_cast<unsigned char>(c)] & cls) != 0;
}

struct Glyph {
    std::string_view text;
    int code;
};

// The glyphs written as text, the longest first so that a longer one wins.
constexpr Glyph kGlyphs[] = {
    {"+/-", 16}, {"-/+", 17}, {"!!", 3},  {"??", 4}, {"!?", 5}, {"?!", 6}, {"+=", 14},
    {"=+", 15},  {"+-", 18},  {"-+", 19}, {"!", 1},  {"?", 2},  {"=", 10},
};

}  // namespace

// No glyph has the code 0, so 0 means that the text is not in the table.
int GlyphCode(std::string_view glyph) {
    for (const Glyph& g : kGlyphs) {
        if (g.text == glyph) return g.code;
    }
    return 0;
}

// Adds to `out` without clearing it. A backslash before anything but a quote or a backslash stays
// as written.
void AppendTagValue(std::string_view written, std::string& out) {
    for (std::size_t i = 0; i < written.size(); ++i) {
        if (written[i] == '\\' && i + 1 < written.size() &&
            (written[i + 1] == '"' || written[i + 1] == '\\'))
            ++i;
        out += written[i];
    }
}

PgnTokenizer::PgnTokenizer(std::string_view bytes, bool last, std::size_t offset)
    : bytes_(bytes), base_(offset), last_(last), lineOffset_(offset) {}

// The old bytes must still be alive here: the line count and the byte before the new piece are
// taken from them. Both steps, and the new at_, also use the old base_, so they come before the
// assignments. The new bytes must begin at `offset`, which lies no further than the current
// position.
void PgnTokenizer::Continue(std::string_view bytes, bool last, std::size_t offset) {
    if (offset > lineOffset_) {
        // The lines of the bytes no longer held are counted now.
        LineOf(offset);
    }
    if (offset > base_) before_ = bytes_[offset - base_ - 1];
    at_ = Position() - offset;
    bytes_ = bytes;
    base_ = offset;
    last_ = last;
}

// Counts the line ends since the last offset asked for, so that each stretch is counted once.
// Offsets must therefore be asked in rising order: an earlier one gets the line already reached.
std::size_t PgnTokenizer::LineOf(std::size_t offset) {
    if (offset <= lineOffset_) return line_;
    const std::size_t from = lineOffset_ - base_;
    const std::size_t to = std::min(offset - base_, bytes_.size());
    line_ += static_cast<std::size_t>(std::count(bytes_.data() + from, bytes_.data() + to, '\n'));
    lineOffset_ = base_ + to;
    return line_;
}

// The first byte of a piece has its predecessor in before_, without which a "%" line starting a
// piece would not be known.
bool PgnTokenizer::AtLineStart(std::size_t i) const {
    return (i == 0 ? before_ : bytes_[i - 1]) == '\n';
}

// The kind, name and problem set by a reader are wiped on NeedMore, so a reader that touches the
// token after this call must look at its kind again. Even a lone "(" at the end of a piece waits
// for the next one.
void PgnTokenizer::Finish(PgnToken& token, std::size_t end) {
    // A token that reaches the end of a piece may go on in the next one.
    if (!last_ && end >= bytes_.size()) {
        token = PgnToken{};
        token.kind = PgnTokenKind::NeedMore;
        token.offset = base_ + at_;
        return;
    }
    token.offset = base_ + at_;
    token.text = bytes_.substr(at_, end - at_);
    at_ = end;
}

PgnToken PgnTokenizer::Next() {
    // One token filled in place: returned through the calls, it would be copied at each.
    PgnToken token;
    Scan(token);
    return token;
}

void PgnTokenizer::Scan(PgnToken& token) {
    const std::size_t size = bytes_.size();
    const char* const data = bytes_.data();
    while (true) {
        // Blanks are passed for good even if no token follows, so none of them are kept for the
        // next piece.
        while (at_ < size && Is(data[at_], kBlank))
            ++at_;
        if (at_ == size) {
            token.kind = last_ ? PgnTokenKind::End : PgnTokenKind::NeedMore;
            token.offset = base_ + at_;
            return;
        }
        const char c = data[at_];
        if (c == '%' && AtLineStart(at_)) {
            const void* end = std::memchr(data + at_, '\n', size - at_);
            if (end == nullptr) {
                // at_ still stands on the "%", so the line is met again from its start once more
                // bytes are there.
                if (!last_) return Finish(token, size);
                at_ = size;
            } else {
                at_ = static_cast<std::size_t>(static_cast<const char*>(end) - data) + 1;
            }
            continue;
        }
        switch (c) {
            case '[':
                return ReadTag(token, at_);
            case '{': {
                token.kind = PgnTokenKind::Comment;
                // Comments do not nest: the first "}" ends one, whatever "{" came before it.
                // Without a "}" the comment takes the rest of the text and carries a problem.
                const void* close = std::memchr(data + at_ + 1, '}', size - at_ - 1);
                if (close == nullptr) {
                    token.name = bytes_.substr(at_ + 1);
                    token.problem = "comment not closed";
                    return Finish(token, size);
                }
                const std::size_t end =
                    static_cast<std::size_t>(static_cast<const char*>(close) - data);
                token.name = bytes_.substr(at_ + 1, end - at_ - 1);
                return Finish(token, end + 1);
            }
            case ';': {
                token.kind = PgnTokenKind::LineComment;
                const void* close = std::memchr(data + at_ + 1, '\n', size - at_ - 1);
                std::size_t end =
                    close == nullptr
                        ? size
                        : static_cast<std::size_t>(static_cast<const char*>(close) - data);
                // The token ends before the line feed, which the next scan passes as a blank. A
                // carriage return is part of the token's text but not of the comment.
                const std::size_t past = end;
                if (end > at_ + 1 && data[end - 1] == '\r') --end;
                token.name = bytes_.substr(at_ + 1, end - at_ - 1);
                return Finish(token, past);
            }
            case '(':
                token.kind = PgnTokenKind::VariationStart;
                return Finish(token, at_ + 1);
            case ')':
                token.kind = PgnTokenKind::VariationEnd;
                return Finish(token, at_ + 1);
            case '*':
                token.kind = PgnTokenKind::Result;
                return Finish(token, at_ + 1);
            case '$': {
                std::size_t end = at_ + 1;
                long code = 0;
                while (end < size && Is(data[end], kDigit)) {
                    // The digits are all read, but the value stops growing at seven of them:
                    // "$12345678" gives 1234567. It stays below 10,000,000 and fits an int.
                    if (code < 1'000'000) code = code * 10 + (data[end] - '0');
                    ++end;
                }
                // A "$" that merely ends a piece comes here as well, and Finish makes it NeedMore.
                if (end == at_ + 1) return ReadInvalid(token, at_, "NAG without a number");
                token.kind = PgnTokenKind::Nag;
                token.number = code;
                return Finish(token, end);
            }
            case '!':
            case '?':
            case '+':
            case '=':
                return ReadGlyph(token, at_);
            case '-':
                // "--" is read as a move; a single "-" can only begin a glyph such as "-+".
                if (at_ + 1 < size && data[at_ + 1] == '-') return ReadSymbol(token, at_);
                return ReadGlyph(token, at_);
            default:
                break;
        }
        if (Is(c, kDigit)) return ReadNumberOrResult(token, at_);
        if (Is(c, kLetter)) return ReadSymbol(token, at_);
        return ReadInvalid(token, at_, "no PGN token");
    }
}

// Offsets in [Event "A"] from its bracket: the name is 1 to 6, the value 8 to 9, and the token
// ends at 11. The value keeps its escapes, which AppendTagValue undoes.
void PgnTokenizer::ReadTag(PgnToken& token, std::size_t start) {
    const std::size_t size = bytes_.size();
    const char* const data = bytes_.data();
    auto blanks = [&](std::size_t i) {
        while (i < size && (data[i] == ' ' || data[i] == '\t'))
            ++i;
        return i;
    };
    std::size_t i = blanks(start + 1);
    const std::size_t nameStart = i;
    while (i < size && !Is(data[i], kBlank) && data[i] != '"' && data[i] != ']' && data[i] != '[')
        ++i;
    const std::size_t nameEnd = i;
    // A tag cut off by the end of a piece is read again whole with the next one.
    auto cut = [&]() {
        if (last_) return ReadInvalid(token, start, "tag not closed");
        Finish(token, size);
    };
    i = blanks(i);
    if (i >= size) return cut();
    if (data[i] != '"') return ReadInvalid(token, start, "tag without a value");
    if (nameEnd == nameStart) return ReadInvalid(token, start, "tag without a name");
    const std::size_t valueStart = i + 1;
    for (i = valueStart; i < size && data[i] != '"'; ++i) {
        // A value must close on its own line, or a forgotten quote would swallow the tags after
        // it.
        if (data[i] == '\n' || data[i] == '\r')
            return ReadInvalid(token, start, "tag value not closed");
        // Steps over an escaped quote, so that it does not end the value.
        if (data[i] == '\\' && i + 1 < size && (data[i + 1] == '"' || data[i + 1] == '\\')) ++i;
    }
    if (i >= size) return cut();
    const std::size_t valueEnd = i;
    i = blanks(i + 1);
    if (i >= size) return cut();
    if (data[i] != ']') return ReadInvalid(token, start, "tag not closed");
    token.kind = PgnTokenKind::Tag;
    token.name = bytes_.substr(nameStart, nameEnd - nameStart);
    token.value = bytes_.substr(valueStart, valueEnd - valueStart);
    return Finish(token, i + 1);
}

// Tells results and zero castling from move numbers by the character after the digits: "1-0" is a
// result, "1..." the number 1 with three dots, and "1e4" the number 1 followed by the move "e4".
void PgnTokenizer::ReadNumberOrResult(PgnToken& token, std::size_t start) {
    const std::size_t size = bytes_.size();
    const char* const data = bytes_.data();
    std::size_t i = start;
    while (i < size && Is(data[i], kDigit))
        ++i;
    if (i < size && (data[i] == '-' || data[i] == '/')) {
        // A result, or castling written with zeros.
        std::size_t end = i;
        while (end < size && (Is(data[end], kSymbol) || data[end] == '/'))
            ++end;
        const std::string_view word = bytes_.substr(start, end - start);
        if (word == "1-0" || word == "0-1" || word == "1/2-1/2") {
            token.kind = PgnTokenKind::Result;
            return Finish(token, end);
        }
        // The sign of check or mate is cut off only for the comparison; in "0-0+" the token's text
        // keeps the "+".
        const std::string_view castling = word.substr(0, word.find_first_of("+#"));
        if (castling == "0-0" || castling == "0-0-0") {
            token.kind = PgnTokenKind::Move;
            return Finish(token, end);
        }
        return ReadInvalid(token, start, "no PGN token");
    }
    token.kind = PgnTokenKind::MoveNumber;
    // Nine digits give at most 999,999,999, which fits a 32-bit long; longer runs become -1
    // instead of overflowing.
    if (i - start > kNumberDigits) {
        token.number = -1;
    } else {
        for (std::size_t d = start; d < i; ++d)
            token.number = token.number * 10 + (data[d] - '0');
    }
    while (i < size && data[i] == '.') {
        ++i;
        ++token.dots;
    }
    return Finish(token, i);
}

// Takes any run of symbol characters as a move. In "exd6e.p." the run stops at the second "e",
// because a digit is before it and a dot after it; the token ends after "e.p." but its text is
// "exd6". In "e2e4" no dot follows, so the run goes on.
void PgnTokenizer::ReadSymbol(PgnToken& token, std::size_t start) {
    const std::size_t size = bytes_.size();
    const char* const data = bytes_.data();
    std::size_t i = start;
    while (i < size && Is(data[i], kSymbol)) {
        // "e.p." against the square (exd6e.p.) is no part of the move.
        if (data[i] == 'e' && i > start && Is(data[i - 1], kDigit) && i + 1 < size &&
            data[i + 1] == '.')
            break;
        ++i;
    }
    token.kind = PgnTokenKind::Move;
    const std::size_t symbolEnd = i;
    // An "e.p." after the move, against it or after one blank, is passed over.
    std::size_t after = i < size && data[i] == ' ' ? i + 1 : i;
    if (after + 3 < size && bytes_.substr(after, 4) == "e.p.") {
        // When fewer than four bytes follow in this piece, an "e.p." might still be coming, so the
        // move waits for more. In the last piece the move ends with its symbol.
        i = after + 4;
    } else if (!last_ && after + 4 > size) {
        return Finish(token, size);
    }
    Finish(token, i);
    // On NeedMore the text must stay empty, hence the test.
    if (token.kind == PgnTokenKind::Move) token.text = bytes_.substr(start, symbolEnd - start);
}

void PgnTokenizer::ReadGlyph(PgnToken& token, std::size_t start) {
    const std::string_view rest = bytes_.substr(start, 3);
    for (const Glyph& g : kGlyphs) {
        if (rest.starts_with(g.text)) {
            // A glyph cut off by the piece's end may be the start of a longer one.
            if (!last_ && rest.size() < 3) return Finish(token, bytes_.size());
            token.kind = PgnTokenKind::Nag;
            token.number = g.code;
            return Finish(token, start + g.text.size());
        }
    }
    return ReadInvalid(token, start, "no PGN token");
}

// Takes at least the byte at `start`, so that scanning always moves on.
void PgnTokenizer::ReadInvalid(PgnToken& token, std::size_t start, const char* problem) {
    const std::size_t size = bytes_.size();
    const char* const data = bytes_.data();
    std::size_t i = start + 1;
    if (data[start] == '[') {
        // A broken tag is passed over to its "]" or its line end.
        while (i < size && data[i] != ']' && data[i] != '\n')
            ++i;
        if (i < size && data[i] == ']') ++i;
    } else {
        // The test of the byte before matters at the first step: a delimiter stands alone, so
        // "]e4" gives an invalid "]" and then the move "e4". Other runs go on to a blank or a
        // delimiter.
        while (i < size && !Is(data[i], kBlank | kDelimiter) && !Is(data[i - 1], kDelimiter))
            ++i;
    }
    token.kind = PgnTokenKind::Invalid;
    token.problem = problem;
    return Finish(token, i);
}

}  // namespace qor
