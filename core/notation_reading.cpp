// Reading move texts back: a displayed list item into a pattern over its long entry, and a
// move token from outside text into an entry of the LegalMoveList.
#include <algorithm>

#include "core/notation.h"
#include "core/notation_chars.h"

namespace qor {

using notation_chars::CharAt;
using notation_chars::Contains;
using notation_chars::IsFileLetter;
using notation_chars::IsRankDigit;

namespace {

constexpr std::string_view kForeignPieceLetters = "TRACKFLCDS";

bool IsKingSideCastling(std::string_view candidate) {
    return candidate == " O-O" || candidate == " O-O +" || candidate == " O-O #";
}
bool IsQueenSideCastling(std::string_view candidate) {
    return candidate.starts_with(" O-O-O");
}

// Characters 3 to 14 of an entry: its long form.
std::string_view Candidate(std::string_view entry) {
    if (entry.size() <= 2) return {};
    return entry.substr(2, 12);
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

TokenMatch Refuse(const Session& session, std::string message) {
    session.platform.ShowMessage(message);
    return {std::nullopt, std::move(message)};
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

TokenMatch RecogniseMoveToken(const Session& session, std::string_view tokenText,
                              std::string_view promotionSuffix) {
    std::string token(tokenText);
    if (token == " 0-0-0" || token == " o-o-o") {
        token = " O-O-O";
    } else if (token == " 0-0" || token == " o-o") {
        token = " O-O";
    }
    const bool kingSideCastling = token == " O-O";

    // Squares run together (Ng1f3, e2e4) get their hyphen. Such a token does not say whether
    // the move captures, so its separator matches "-" and "x" alike: e4d5 finds e4xd5.
    std::optional<std::size_t> insertedSeparator;
    if (!Contains(token, 'x') && !Contains(token, '-')) {
        for (std::size_t i = 2; i < token.size(); ++i) {
            if (!IsRankDigit(token[i])) continue;
            if (i + 2 < token.size()) {
                token.insert(i + 1, 1, '-');
                insertedSeparator = i + 1;
            }
            break;
        }
    }

    const std::string shown = token + std::string(promotionSuffix);
    const std::string notRecognised = "This move (" + shown + ") not recognised";
    if (token.empty()) return Refuse(session, notRecognised);

    if (token.size() < 6 && CharAt(token, 1) != 'O') {
        token = ShortTokenPattern(token);
    } else if (insertedSeparator) {
        token[*insertedSeparator] = '~';
    }
    token += promotionSuffix;

    if (session.app.moveLanguage != MoveLanguage::English) {
        for (char& c : token) {
            if (c < 'A' || c > 'Z') continue;
            if (Contains(kForeignPieceLetters, c)) {
                c = EnglishLetter(c);
            } else if (c != 'O') {
                return Refuse(session, std::string("Unknown piece letter : ") + c);
            }
        }
    }

    // Yahoo games name moves by their squares alone.
    if (session.app.yahooNotation) token[0] = '~';

    const std::vector<std::string>& entries = session.app.legalMoves.longList;
    std::optional<std::size_t> match;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string_view candidate = Candidate(entries[i]);
        if (kingSideCastling) {
            // O-O is a prefix of O-O-O; it must never stand for the queen-side castling.
            if (IsKingSideCastling(candidate)) {
                match = i;
                break;
            }
            if (IsQueenSideCastling(candidate)) continue;
        }
        if (!MatchPattern(token, candidate)) continue;
        if (match) return Refuse(session, shown + " is ambiguous");
        match = i;
    }
    if (!match) return Refuse(session, notRecognised);
    return {match, {}};
}

}  // namespace qor
