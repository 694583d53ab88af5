#include "storage/short_form_fit.h"

#include <string>

namespace qor {

namespace {

// A move text with its blanks and " e.p." dropped, the check sign and the promotion taken
// off; the parts are views of the squeezed text, kept in the object itself for the short
// texts of game files.
class Parts {
  public:
    explicit Parts(std::string_view text) {
        char* out = local_;
        if (text.size() > sizeof local_) {
            spill_.resize(text.size());
            out = spill_.data();
        }
        std::size_t size = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == 'e' && text.substr(i, 4) == "e.p.") {
                i += 3;
                continue;
            }
            if (text[i] != ' ') out[size++] = text[i];
        }
        std::string_view token(out, size);
        if (!token.empty() && (token.back() == '+' || token.back() == '#')) {
            check = true;
            token.remove_suffix(1);
        }
        if (const std::size_t at = token.find('='); at != std::string_view::npos) {
            promotion = token.substr(at);
            token = token.substr(0, at);
        }
        core = token;
    }
    Parts(const Parts&) = delete;
    Parts& operator=(const Parts&) = delete;

    std::string_view core;       // the move without the suffixes below
    std::string_view promotion;  // "=Q", or empty
    bool check = false;

  private:
    char local_[32];
    std::string spill_;
};

bool IsPiece(char c) {
    return c == 'K' || c == 'Q' || c == 'R' || c == 'B' || c == 'N';
}

}  // namespace

bool ShortFormFits(std::string_view shortForm, std::string_view longForm) {
    const Parts full(longForm);
    const Parts brief(shortForm);
    if (full.check != brief.check || full.promotion != brief.promotion) return false;
    if (full.core.starts_with("O-O")) return brief.core == full.core;

    // The long form: piece letter or none, from-square, "-" or "x", to-square.
    const bool piece = !full.core.empty() && IsPiece(full.core[0]);
    const std::string_view move = full.core.substr(piece ? 1 : 0);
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
    if (!piece) return capture ? rest == from.substr(0, 1) : rest.empty();
    return rest.empty() || rest == from || rest == from.substr(0, 1) || rest == from.substr(1, 1);
}

}  // namespace qor
