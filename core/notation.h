// Move texts: the short algebraic form derived from the long form, display in the move
// language, international numeric notation, and reading texts back into moves.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The one reader of a stored long form ("Ng1-f3", " e7xd8 =Q +", " e5xd6 e.p.", " O-O-O"):
// the move it names where `side` is to move (castling goes to that side's rank). The piece
// letter and a check or mate sign are not read: whether the text is the long form of a legal
// move is for the legal moves of the position to say. A fault names what could not be read.
enum class LongFormFault : std::uint8_t { None, SquareOffBoard, UnknownPromotion };
struct LongFormReading {
    Move move;
    LongFormFault fault = LongFormFault::None;
};
LongFormReading ReadLongForm(std::string_view longForm, Colour side);
// The same with its faults as FatalError "Invalid move " + the long form and "Invalid
// promotion".
Move DecodeLongForm(std::string_view longForm, Colour side);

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
// the squares with "x" or "-" as written; the promotion suffix (" =Q") apart. The outcome
// names the entry of the LegalMoveList that matches, or why none does; the caller shows its
// Message() (the window and the importer as the program's own text, qor in its own words).
// Any text is safe to give. With the Yahoo option a move written by its squares alone also
// finds a castling by the king's squares (e1g1), and its separator need not say "x".
enum class TokenVerdict : std::uint8_t { Found, Ambiguous, NotRecognised, UnknownPieceLetter };

struct TokenOutcome {
    TokenVerdict verdict = TokenVerdict::NotRecognised;
    std::size_t index = 0;  // with Found: the matching entry
    // The token as written with its suffix ("M"), or the unknown piece letter.
    std::string text;

    bool Found() const { return verdict == TokenVerdict::Found; }
    // "This move (M) not recognised", "M is ambiguous", "Unknown piece letter : X"; empty
    // when found.
    std::string Message() const;
    bool operator==(const TokenOutcome&) const = default;
};

// Over the long list of the session's LegalMoveList, in its move language and Yahoo option.
TokenOutcome RecogniseMoveToken(const Session& session, std::string_view token,
                                std::string_view promotionSuffix);

// The same over any list of entries (marker, blank, long form) of a position whose side to
// move is `side`.
TokenOutcome RecogniseMoveToken(const std::vector<std::string>& entries, Colour side,
                                std::string_view token, std::string_view promotionSuffix,
                                MoveLanguage language, bool yahoo);

}  // namespace qor
