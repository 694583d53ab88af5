// Move texts: the short algebraic form derived from the long form, display in the move
// language, international numeric notation, and reading texts back into moves.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/session.h"

namespace qor {

// Returns the text with the long form whose piece letter stands at index p (0-based, so
// p = 2 for a LegalMoveList entry, p = 0 for a bare long form) replaced by its short form,
// disambiguated against the current LegalMoveList.
std::string ShortFromLong(const Session& session, std::string_view text, std::size_t p);

// The short form (English letters) of a long form, by lookup in the current LegalMoveList.
// FatalError "No short form of " + long form when the move is not in the list.
std::string ShortFormOf(const Session& session, std::string_view longForm);

// The text with its piece letters in the move language.
std::string Translate(const Session& session, std::string_view text);

// The English piece letter for a display letter; FatalError "Invalid notation \"c\"".
char EnglishLetter(char displayLetter);
// The display letter of an English piece letter in a language (its P row included).
char DisplayLetter(MoveLanguage language, char englishLetter);

// The node's move as shown: ShortMove or LongMove by the Short Algebraic option, translated.
std::string DisplayText(const Session& session, const MoveNode& node);

// ShortFromLong when Short Algebraic is on, else the text; translated if asked.
std::string DisplayFromStored(const Session& session, std::string_view text, std::size_t p,
                              bool translate);

// A displayed entry (short or long, in the move language, piece letter at index p) back into
// a pattern over the English long form, with "~" for unknown characters. With Short Algebraic
// on, the first long entry MatchPattern accepts is the move; otherwise the entry equal to the
// result. FatalError "Invalid notation" for a piece letter of no language.
std::string PatternFromDisplay(const Session& session, std::string_view text, std::size_t p);

// Prefix match: every pattern character is "~" or equals the candidate's character there.
// A "~" stands for one character, so a pattern longer than the candidate never matches.
bool MatchPattern(std::string_view pattern, std::string_view candidate);

// The number of long-list entries whose characters 3 to 8 match the pattern.
int CountMatches(const Session& session, std::string_view pattern);

// The Move of a LegalMoveList entry (or any text with two characters before the piece letter).
// Castling goes to the rank of the side to move in session.position. FatalError "Invalid
// promotion" for "=" followed by another letter than Q, R, B, N, and "Invalid move " + the
// long form when a square is not on the board.
Move DecodeLongMove(const Session& session, std::string_view entry);
// The same for a move made in the given position (its side to move gives the castling rank).
Move DecodeLongMoveIn(const Position& position, std::string_view entry);

// " (7163)" style numeric notation when "International (as well)" is on, else empty.
std::string International(const Session& session, std::string_view longForm, bool byBlack);
// The numeric code alone ("5254", five digits for a promotion), whatever the menu item says.
std::string InternationalDigits(std::string_view longForm, bool byBlack);

// By the node's ply n from the root: n div 2 + 1 and ". " when n is odd, four blanks when even.
std::string MovePrefix(const MoveNode& node);

// Reading a move token cut from outside text: character 0 the piece letter or a blank, then
// the squares with "x" or "-" as written; the promotion suffix (" =Q") apart. `index` is the
// entry of the LegalMoveList that matches; otherwise the message ("Unknown piece letter : ",
// " is ambiguous", "not recognised") has been shown through the platform (the import then
// stops) and is also returned in `message`. Any text is safe to give.
struct TokenMatch {
    std::optional<std::size_t> index;
    std::string message;
};
TokenMatch RecogniseMoveToken(const Session& session, std::string_view token,
                              std::string_view promotionSuffix);

}  // namespace qor
