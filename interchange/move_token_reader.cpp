#include "interchange/move_token_reader.h"

namespace qor {

namespace {

bool IsFileLetter(char c) {
    return c >= 'a' && c <= 'h';
}
bool IsRankDigit(char c) {
    return c >= '1' && c <= '8';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsUpper(char c) {
    return c >= 'A' && c <= 'Z';
}
bool IsPromotionLower(char c) {
    return c == 'q' || c == 'r' || c == 'b' || c == 'n';
}
char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string PromotionSuffix(char letter) {
    std::string suffix = " =";
    suffix += Upper(letter);
    return suffix;
}

// The characters a token runs on with after its first: squares, separators, castling.
bool ContinuesToken(char c) {
    return c == '-' || (c >= '0' && c <= '8') || c == 'O' || IsFileLetter(c) || c == 'o' ||
           c == 'x' || c == '*';
}

class Cursor {
  public:
    Cursor(std::string_view text, std::size_t at) : text_(text), at_(at) {}
    // The character at the cursor (plus ahead), control characters as blanks, '\0' at the end.
    char Peek(std::size_t ahead = 0) const {
        if (at_ + ahead >= text_.size()) return '\0';
        const char c = text_[at_ + ahead];
        return static_cast<unsigned char>(c) < 32 ? ' ' : c;
    }
    void Advance(std::size_t by = 1) { at_ = at_ + by < text_.size() ? at_ + by : text_.size(); }
    std::size_t At() const { return at_; }

  private:
    std::string_view text_;
    std::size_t at_;
};

// A lower-case b after the rank of a last rank is a promotion letter, not a file: e8b, a7a8b.
bool EndsBeforeBishop(const std::string& token, const Cursor& in) {
    const char last = token.back();
    return token[0] == ' ' && (last == '8' || last == '1') && in.Peek() == 'b' &&
           !IsRankDigit(in.Peek(1));
}

}  // namespace

MoveTokenText ReadMoveToken(std::string_view text, std::size_t at) {
    Cursor in(text, at);
    while (in.Peek() == ' ')
        in.Advance();
    MoveTokenText result;
    std::string& token = result.token;

    const char first = in.Peek();
    if (first == '\0') {
        result.next = in.At();
        return result;
    }
    if (first == '0' || first == 'O' || first == 'o' || IsFileLetter(first)) {
        token.assign(1, ' ');
    } else {
        token.assign(1, first);
        in.Advance();
    }
    // The first character after the piece letter is taken whatever it is; then the token
    // runs on over square and separator characters, five in all.
    if (in.Peek() != '\0') {
        token += in.Peek() == '*' ? 'x' : in.Peek();
        in.Advance();
        for (int taken = 1; taken < 5 && ContinuesToken(in.Peek()); ++taken) {
            // "e.p." written against the square (exd6e.p.) is no part of the squares.
            if (in.Peek() == 'e' && IsDigit(token.back()) &&
                (in.Peek(1) == '.' || in.Peek(1) == 'p'))
                break;
            if (EndsBeforeBishop(token, in)) break;
            token += in.Peek() == '*' ? 'x' : in.Peek();
            in.Advance();
        }
    }

    // Promotion: "=Q", "Q", " =Q"; the letter in either case.
    if (in.Peek() == '=' && in.Peek(1) != '\0') {
        result.suffix = PromotionSuffix(in.Peek(1));
        in.Advance(2);
    } else if (in.Peek() == ' ' && in.Peek(1) == '=' && in.Peek(2) != '\0') {
        result.suffix = PromotionSuffix(in.Peek(2));
        in.Advance(3);
    } else if (IsUpper(in.Peek())) {
        result.suffix = PromotionSuffix(in.Peek());
        in.Advance();
    } else if (token[0] == ' ' && (token.back() == '8' || token.back() == '1') &&
               IsPromotionLower(in.Peek()) && !IsDigit(in.Peek(1)) && !IsFileLetter(in.Peek(1))) {
        result.suffix = PromotionSuffix(in.Peek());
        in.Advance();
    }

    // One blank, then an "e.p." (or "ep") is passed over; anything else is read again as
    // the start of what follows.
    Cursor after = in;
    if (after.Peek() == ' ') after.Advance();
    if (after.Peek() == 'e' && (after.Peek(1) == '.' || after.Peek(1) == 'p')) {
        after.Advance();
        while (after.Peek() == '.' || after.Peek() == 'p')
            after.Advance();
        in = after;
    }
    result.next = in.At();
    return result;
}

bool IsSquaresOnly(std::string_view token) {
    if (token.size() != 5 && token.size() != 6) return false;
    if (token[0] != ' ') return false;
    const std::size_t to = token.size() - 2;
    if (token.size() == 6 && token[3] != '-' && token[3] != 'x') return false;
    return IsFileLetter(token[1]) && IsRankDigit(token[2]) && IsFileLetter(token[to]) &&
           IsRankDigit(token[to + 1]);
}

}  // namespace qor
