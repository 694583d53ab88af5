// Short algebraic form, piece letters of the move languages and the display of move texts.
#include "core/notation.h"

#include <array>

#include "core/fatal_error.h"
#include "core/notation_chars.h"
#include "core/short_form_ladder.h"

namespace qor {

using notation_chars::CharAt;
using notation_chars::Contains;

namespace {

// Piece letters in the order K, Q, R, B, N, P for each language.
constexpr std::string_view kEnglishLetters = "KQRBNP";
constexpr std::array<std::string_view, 4> kLanguageLetters = {"KQRBNP", "RDTACP", "RDTFCP",
                                                              "KDTLSB"};

// Characters 3 to 8 of an entry: the long form's piece letter, squares and separator.
std::string_view MoveCharacters(std::string_view entry) {
    if (entry.size() <= 2) return {};
    return entry.substr(2, 6);
}

}  // namespace

char DisplayLetter(MoveLanguage language, char englishLetter) {
    const auto index = static_cast<std::size_t>(language);
    if (index >= kLanguageLetters.size()) return englishLetter;
    const std::size_t at = kEnglishLetters.find(englishLetter);
    if (at == std::string_view::npos) return englishLetter;
    return kLanguageLetters[index][at];
}

char EnglishLetter(char displayLetter) {
    switch (displayLetter) {
        case 'A':
        case 'F':
        case 'L':
            return 'B';
        case 'C':
        case 'S':
            return 'N';
        case 'D':
            return 'Q';
        case 'K':
        case 'R':
            return 'K';
        case 'T':
            return 'R';
        case ' ':
        case '.':
            return displayLetter;
        default:
            throw FatalError(std::string("Invalid notation \"") + displayLetter + "\"");
    }
}

std::string Translate(const Session& session, std::string_view text) {
    std::string result(text);
    const MoveLanguage language = session.app.moveLanguage;
    if (language == MoveLanguage::English) return result;
    for (char& c : result)
        c = DisplayLetter(language, c);
    return result;
}

bool MatchPattern(std::string_view pattern, std::string_view candidate) {
    // A "~" stands for one character, so it does not match past the candidate's end.
    if (pattern.size() > candidate.size()) return false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '~' && pattern[i] != candidate[i]) return false;
    }
    return true;
}

int CountMatches(const Session& session, std::string_view pattern) {
    int count = 0;
    for (const std::string& entry : session.app.legalMoves.longList) {
        if (MatchPattern(pattern, MoveCharacters(entry))) ++count;
    }
    return count;
}

std::string ShortFromLong(const Session& session, std::string_view text, std::size_t p) {
    std::string result(text);
    // Castling keeps its long form.
    if (CharAt(text, p + 1) == 'O') return result;
    // Anything shorter than piece letter, two squares and separator is not a long form.
    if (text.size() < p + 6) return result;

    if (Contains(result, '=')) {
        // A promotion names the pawn only by its to-square, or its file when it captures.
        result[p + 2] = '~';
        if (!Contains(result, 'x')) {
            result[p + 1] = '~';
            result[p + 3] = '~';
        }
    } else {
        const std::string full = result.substr(p, 6);
        const bool pawnCapture = full[0] == ' ' && full[3] == 'x';
        // The pattern of a rung: the from-square characters it leaves out become "~".
        auto patternOf = [&full](int rung) {
            std::string pattern = full;
            if (!short_form::KeepsFile(rung)) pattern[1] = '~';
            if (!short_form::KeepsRank(rung)) pattern[2] = '~';
            return pattern;
        };
        std::string chosen = patternOf(short_form::Rung(
            pawnCapture, [&](int rung) { return CountMatches(session, patternOf(rung)); }));
        if (chosen[3] == '-') chosen[3] = '~';
        result.replace(p, 6, chosen);
    }
    std::erase(result, '~');
    return result;
}

std::string ShortFormOf(const Session& session, std::string_view longForm) {
    const LegalMoveList& list = session.app.legalMoves;
    for (std::size_t i = 0; i < list.longList.size(); ++i) {
        const std::string& entry = list.longList[i];
        if (entry.size() < 2 || std::string_view(entry).substr(2) != longForm) continue;
        // Bulk jobs leave the short list as it was; then the form is worked out afresh.
        const bool shortListKept = !session.app.refreshSuspended || session.app.importRunning;
        if (shortListKept && list.shortList.size() == list.longList.size()) {
            const std::string& shortEntry = list.shortList[i];
            return shortEntry.size() > 2 ? shortEntry.substr(2) : std::string();
        }
        return ShortFromLong(session, entry, 2).substr(2);
    }
    throw FatalError("No short form of " + std::string(longForm));
}

std::string DisplayText(const Session& session, const MoveNode& node) {
    const std::string_view stored =
        session.settings.shortAlgebraic ? node.ShortMove.View() : node.LongMove.View();
    return Translate(session, stored);
}

std::string DisplayFromStored(const Session& session, std::string_view text, std::size_t p,
                              bool translate) {
    std::string shown =
        session.settings.shortAlgebraic ? ShortFromLong(session, text, p) : std::string(text);
    return translate ? Translate(session, shown) : shown;
}

std::string MovePrefix(const MoveNode& node) {
    int ply = 0;
    for (const MoveNode* at = &node; at->Parent != nullptr; at = at->Parent)
        ++ply;
    if (ply % 2 == 1) return std::to_string(ply / 2 + 1) + ". ";
    return "    ";
}

}  // namespace qor
