// The part of recognising a move token that does not depend on how the legal moves are held:
// the token turned into a pattern over the long forms, and the search through the candidates
// in list order. RecogniseMoveToken runs it over entry texts, MatchMoveToken over generated
// moves; both therefore give the same outcome for every token.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "core/notation.h"
#include "core/types.h"

namespace qor::token_pattern {

// A candidate is the long form as far as characters 3 to 14 of its entry reach.
inline constexpr std::size_t kCandidateWidth = 12;

struct TokenPattern {
    std::string pattern;  // over a candidate long form, "~" for any character
    std::string shown;    // the token as written, with its suffix, for the messages
    // The token is exactly " O-O": it takes the king-side castling at once and never the
    // queen-side one, of which it is a prefix.
    bool kingSideCastling = false;
    // With the Yahoo option, the king's squares of a castling of the side to move (e1g1,
    // e8c8): CastleKingSide or CastleQueenSide; Plain otherwise.
    MoveKind castlingBySquares = MoveKind::Plain;
};

// The pattern, or the outcome when the token is refused before any search.
std::variant<TokenPattern, TokenOutcome> Prepare(std::string_view token,
                                                 std::string_view promotionSuffix,
                                                 MoveLanguage language, bool yahoo, Colour side);

bool IsKingSideCastling(std::string_view candidate);
bool IsQueenSideCastling(std::string_view candidate);

// Whether the candidate long form is a match for the pattern (the king-side rule apart).
bool Accepts(const TokenPattern& pattern, std::string_view candidate);

// The search: candidateAt(i) gives the long form of entry i, or an empty view for an entry
// that cannot match (a caller that knows so without its text).
template <class CandidateAt>
TokenOutcome Search(const TokenPattern& pattern, std::size_t count, CandidateAt candidateAt) {
    bool found = false;
    std::size_t match = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view candidate = candidateAt(i);
        if (candidate.empty()) continue;
        if (pattern.kingSideCastling) {
            if (IsKingSideCastling(candidate)) return {TokenVerdict::Found, i, {}};
            if (IsQueenSideCastling(candidate)) continue;
        }
        if (!Accepts(pattern, candidate)) continue;
        if (found) return {TokenVerdict::Ambiguous, 0, pattern.shown};
        found = true;
        match = i;
    }
    if (!found) return {TokenVerdict::NotRecognised, 0, pattern.shown};
    return {TokenVerdict::Found, match, {}};
}

}  // namespace qor::token_pattern
