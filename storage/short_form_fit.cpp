/*
 * Compares two notations of one move without a position. PartsOf splits each into core, promotion
 * and check sign; ShortFormFits compares the last two directly, then strips the short core from
 * both ends until only the disambiguation or a pawn's from-file is left.
 */
#include "storage/short_form_fit.h"

#include <string>

namespace qor {

namespace {

struct Parts {
    std::string core;       // the move without the suffixes below
    std::string promotion;  // "=Q", or empty
    bool check = false;
};

// Blanks and " e.p." dropped, the check sign and the promotion taken off.
Parts PartsOf(std::string_view text) {
    std::string token;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Skips three characters here and the fourth through the loop's own step.
        if (text.substr(i, 4) == "e.p.") {
            i += 3;
            continue;
        }
        if (text[i] != ' ') token += text[i];
    }
    Parts parts;
    // The check sign goes first, as it stands last: "c7xb8 =N +" becomes "c7xb8=N+", then core
    // "c7xb8" and promotion "=N".
    if (!token.empty() && (token.back() == '+' || token.back() == '#')) {
        parts.check = true;
        token.pop_back();
    }
    if (const std::size_t at = token.find('='); at != std::string::npos) {
        parts.promotion = token.substr(at);
        token.erase(at);
    }
    parts.core = std::move(token);
    return parts;
}

bool IsPiece(char c) {
    return c == 'K' || c == 'Q' || c == 'R' || c == 'B' || c == 'N';
}

}  // namespace

bool ShortFormFits(std::string_view shortForm, std::string_view longForm) {
    const Parts full = PartsOf(longForm);
    const Parts brief = PartsOf(shortForm);
    if (full.check != brief.check || full.promotion != brief.promotion) return false;
    // Also covers "O-O-O"; the cores must be identical, so the two castlings never match each
    // other.
    if (full.core.starts_with("O-O")) return brief.core == full.core;

    // The long form: piece letter or none, from-square, "-" or "x", to-square.
    const bool piece = !full.core.empty() && IsPiece(full.core[0]);
    const std::string_view move = std::string_view(full.core).substr(piece ? 1 : 0);
    // Five characters, as in "e2-e4"; this also keeps the fixed positions below in range.
    if (move.size() != 5) return false;
    const std::string_view from = move.substr(0, 2);
    const bool capture = move[2] == 'x';
    const std::string_view to = move.substr(3, 2);

    std::string_view rest = brief.core;
    if (piece) {
        if (rest.empty() || rest[0] != full.core[0]) return false;
        rest.remove_prefix(1);
    }
    if (!rest.ends_with(to)) return false;
    rest.remove_suffix(2);
    if (capture != rest.ends_with('x')) return false;
    if (capture) rest.remove_suffix(1);
    // For "exd6" against "e5xd6", "e" is left and must equal the from-file; a plain pawn move
    // leaves nothing.
    if (!piece) return capture ? rest == from.substr(0, 1) : rest.empty();
    return rest.empty() || rest == from || rest == from.substr(0, 1) || rest == from.substr(1, 1);
}

}  // namespace qor
