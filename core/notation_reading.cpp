// Reading move texts back: a displayed list item into a pattern over its long entry, and a
// move token from outside text into an entry of the LegalMoveList.
#include <algorithm>
#include <optional>

#include "core/notation.h"
#include "core/notation_chars.h"
#include "core/token_pattern.h"

namespace qor {

using notation_chars::CharAt;
using notation_chars::Contains;
using notation_chars::IsFileLetter;
using notation_chars::IsRankDigit;

namespace {

constexpr std::string_view kForeignPieceLetters = "TRACKFLCDS";

// Characters 3 to 14 of an entry: its long form.
std::string_view Candidate(std::string_view entry) {
    if (entry.size() <= 2) return {};
    return entry.substr(2, token_pattern::kCandidateWidth);
}

// Short notation (piece letter, then squares as written) into the pattern piece letter,
// from-file, from-rank, separator, to-file, to-rank with "~" for what the token leaves out.
std::string ShortTokenPattern(std::string_view token) {
    char fromFile = '~', fromRank = '~', separator = '~', toFile = '~', toRank = '~';
    for (std::size_t i = 1; i < token.size(); ++i) {
        const char c = token[i];
        if (IsRankDigit(c)) {
            if (toRank != '~') fromRank = toRank;
            toRank = c;
        } else if (IsFileLetter(c)) {
            if (toFile != '~') fromFile = toFile;
            toFile = c;
        } else if (c == 'x') {
            separator = c;
        }
    }
    return {token[0], fromFile, fromRank, separator, toFile, toRank};
}

}  // namespace

std::string PatternFromDisplay(const Session& session, std::string_view text, std::size_t p) {
    std::string result(text);
    if (session.settings.shortAlgebraic && !Contains(result, 'O') && p < result.size()) {
        // The move ends at the first blank after its piece letter (from the fourth
        // character on, which keeps a list item's marker and blank out of it).
        const std::size_t searchFrom = std::max<std::size_t>(3, p + 1);
        std::size_t end = result.find(' ', searchFrom);
        if (end == std::string::npos) end = result.size();
        const std::string token = result.substr(p, end - p);
        // Fewer than piece letter and to-square is no short move; the text stays.
        if (token.size() >= 3) {
            std::string pattern = {
                token[0], '~', '~', '-', token[token.size() - 2], token[token.size() - 1]};
            std::size_t length = token.size();
            if (Contains(token, 'x')) {
                pattern[3] = 'x';
                --length;  // the "x" adds no from-square information
            }
            if (length == 5) {
                pattern[1] = token[1];
                pattern[2] = token[2];
            } else if (length == 4) {
                if (IsFileLetter(token[1])) {
                    pattern[1] = token[1];
                } else {
                    pattern[2] = token[1];
                }
            }
            result.replace(p, token.size(), pattern);
        }
    }
    if (session.app.moveLanguage != MoveLanguage::English) {
        if (p < result.size()) result[p] = EnglishLetter(result[p]);
        if (result.size() > p + 8) result[p + 8] = EnglishLetter(result[p + 8]);
    }
    return result;
}

std::string TokenOutcome::Message() const {
    switch (verdict) {
        case TokenVerdict::Found:
            return {};
        case TokenVerdict::Ambiguous:
            return text + " is ambiguous";
        case TokenVerdict::NotRecognised:
            return "This move (" + text + ") not recognised";
        case TokenVerdict::UnknownPieceLetter:
            return "Unknown piece letter : " + text;
    }
    return {};
}

namespace token_pattern {

bool IsKingSideCastling(std::string_view candidate) {
    return candidate == " O-O" || candidate == " O-O +" || candidate == " O-O #";
}
bool IsQueenSideCastling(std::string_view candidate) {
    return candidate.starts_with(" O-O-O");
}

namespace {

// Yahoo games write a castling as the king's move: e1g1, e8-c8.
MoveKind CastlingBySquares(std::string_view pattern, Colour side) {
    if (pattern.size() < 6) return MoveKind::Plain;
    const char home = side == Colour::White ? '1' : '8';
    if (pattern[1] != 'e' || pattern[2] != home || pattern[5] != home) return MoveKind::Plain;
    if (pattern.size() > 6) return MoveKind::Plain;  // a promotion suffix names no castling
    if (pattern[4] == 'g') return MoveKind::CastleKingSide;
    if (pattern[4] == 'c') return MoveKind::CastleQueenSide;
    return MoveKind::Plain;
}

}  // namespace

std::variant<TokenPattern, TokenOutcome> Prepare(std::string_view tokenText,
                                                 std::string_view promotionSuffix,
                                                 MoveLanguage language, bool yahoo, Colour side) {
    using std::string_view_literals::operator""sv;
    // Compared as views: their lengths first, no text compared for most tokens.
    std::string token(tokenText);
    if (tokenText == " 0-0-0"sv || tokenText == " o-o-o"sv) {
        token = " O-O-O";
    } else if (tokenText == " 0-0"sv || tokenText == " o-o"sv) {
        token = " O-O";
    }
    TokenPattern result;
    result.kingSideCastling = std::string_view(token) == " O-O"sv;

    // Squares run together (Ng1f3, e2e4) get their hyphen. Such a token does not say whether
    // the move captures, so its separator matches "-" and "x" alike: e4d5 finds e4xd5.
    std::optional<std::size_t> separator;
    if (!Contains(token, 'x') && !Contains(token, '-')) {
        for (std::size_t i = 2; i < token.size(); ++i) {
            if (!IsRankDigit(token[i])) continue;
            if (i + 2 < token.size()) {
                token.insert(i + 1, 1, '-');
                separator = i + 1;
            }
            break;
        }
    }

    result.shown = token + std::string(promotionSuffix);
    if (token.empty()) return TokenOutcome{TokenVerdict::NotRecognised, 0, result.shown};

    const bool shortNotation = token.size() < 6 && CharAt(token, 1) != 'O';
    if (shortNotation) {
        token = ShortTokenPattern(token);
    } else if (separator) {
        token[*separator] = '~';
    }
    token += promotionSuffix;

    if (language != MoveLanguage::English) {
        for (char& c : token) {
            if (c < 'A' || c > 'Z') continue;
            if (Contains(kForeignPieceLetters, c)) {
                c = EnglishLetter(c);
            } else if (c != 'O') {
                return TokenOutcome{TokenVerdict::UnknownPieceLetter, 0, std::string(1, c)};
            }
        }
    }

    if (yahoo) {
        // Yahoo games name moves by their squares alone: the piece letter is ignored, and so
        // is the separator of a move written with both squares.
        token[0] = '~';
        if (!shortNotation && token.size() >= 6 && IsFileLetter(token[1]) &&
            IsRankDigit(token[2]) && (token[3] == '-' || token[3] == 'x' || token[3] == '~') &&
            IsFileLetter(token[4]) && IsRankDigit(token[5])) {
            token[3] = '~';
            result.castlingBySquares = CastlingBySquares(token, side);
        }
    }
    result.pattern = std::move(token);
    return result;
}

bool Accepts(const TokenPattern& pattern, std::string_view candidate) {
    if (pattern.castlingBySquares == MoveKind::CastleKingSide && IsKingSideCastling(candidate))
        return true;
    if (pattern.castlingBySquares == MoveKind::CastleQueenSide && IsQueenSideCastling(candidate))
        return true;
    return MatchPattern(pattern.pattern, candidate);
}

}  // namespace token_pattern

TokenOutcome RecogniseMoveToken(const std::vector<std::string>& entries, Colour side,
                                std::string_view token, std::string_view promotionSuffix,
                                MoveLanguage language, bool yahoo) {
    auto prepared = token_pattern::Prepare(token, promotionSuffix, language, yahoo, side);
    if (auto* refused = std::get_if<TokenOutcome>(&prepared)) return std::move(*refused);
    const auto& pattern = std::get<token_pattern::TokenPattern>(prepared);
    return token_pattern::Search(pattern, entries.size(),
                                 [&entries](std::size_t i) { return Candidate(entries[i]); });
}

TokenOutcome RecogniseMoveToken(const Session& session, std::string_view token,
                                std::string_view promotionSuffix) {
    return RecogniseMoveToken(session.app.legalMoves.longList, session.position.SideToMove(), token,
                              promotionSuffix, session.app.moveLanguage, session.app.yahooNotation);
}

}  // namespace qor
