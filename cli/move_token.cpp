/*
 * Turns a typed move into the token and promotion suffix that the move-text importer reads,
 * without checking that the move is legal. The text is first stripped of blanks and trailing
 * signs, then of its promotion letter, and what remains is sorted into castling, no move, squares
 * only or ordinary notation. The position is consulted only for the squares-only form. The order
 * matters, as each test expects the earlier parts to be gone.
 */
#include "cli/move_token.h"

#include <cctype>

namespace qor::cli {

namespace {

bool IsFileLetter(char c) {
    return c >= 'a' && c <= 'h';
}
bool IsRankDigit(char c) {
    return c >= '1' && c <= '8';
}
// King and pawn are left out, as no pawn becomes one. Small letters are accepted for forms such as
// "e7e8q".
bool IsPromotionLetter(char c) {
    switch (c) {
        case 'Q':
        case 'R':
        case 'B':
        case 'N':
        case 'q':
        case 'r':
        case 'b':
        case 'n':
            return true;
        default:
            return false;
    }
}
// The cast is needed because std::toupper is undefined for negative values, which a plain char
// above 127 can be.
char Upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Takes off check and mate signs, annotation marks and an "e.p." in any order.
std::string_view StripDecorations(std::string_view text) {
    // Repeats until a round removes nothing, since one ending can hide another: "exd6 e.p.+" loses
    // "+", then "e.p.", and the blank in the next round.
    for (bool changed = true; changed;) {
        changed = false;
        while (!text.empty() && (text.back() == '+' || text.back() == '#' || text.back() == '!' ||
                                 text.back() == '?' || text.back() == ' ')) {
            text.remove_suffix(1);
            changed = true;
        }
        if (EndsWith(text, "e.p.")) {
            text.remove_suffix(4);
            changed = true;
        }
    }
    return text;
}

bool IsCastling(std::string_view text) {
    return text == "O-O" || text == "0-0" || text == "o-o" || text == "O-O-O" || text == "0-0-0" ||
           text == "o-o-o";
}

bool NamesASquare(std::string_view text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (IsFileLetter(text[i]) && IsRankDigit(text[i + 1])) return true;
    }
    return false;
}

// from-square, optional "-" or "x", to-square: "g1f3", "e2-e4", "e4xd5".
bool IsSquaresOnly(std::string_view text) {
    if (text.size() != 4 && text.size() != 5) return false;
    // The target square starts at index 2 in "g1f3" and at 3 in "e2-e4".
    const std::size_t to = text.size() - 2;
    if (text.size() == 5 && text[2] != '-' && text[2] != 'x') return false;
    return IsFileLetter(text[0]) && IsRankDigit(text[1]) && IsFileLetter(text[to]) &&
           IsRankDigit(text[to + 1]);
}

MoveToken FromSquares(const Position& position, std::string_view text, std::string suffix) {
    // Files and ranks count from 1, so "e2" is 5 and 2. The fixed indexes rely on IsSquaresOnly
    // having passed the text.
    const int fromFile = text[0] - 'a' + 1;
    const int fromRank = text[1] - '0';
    const int toFile = text[text.size() - 2] - 'a' + 1;
    const int toRank = text[text.size() - 1] - '0';
    const PieceCode moving = position.At(fromFile, fromRank);

    // A king's step of two files from the e-file is how square notation writes castling.
    if (PieceType(moving) == PieceType(piece::WhiteKing) && fromFile == 5 && fromRank == toRank &&
        (toFile == 7 || toFile == 3) && suffix.empty()) {
        return {toFile == 7 ? " O-O" : " O-O-O", "", false, false};
    }
    // A pawn taking en passant lands on an empty square, so occupancy alone would give "e5-d6";
    // the change of file makes it " e5xd6".
    const bool pawnChangesFile =
        PieceType(moving) == PieceType(piece::WhitePawn) && fromFile != toFile;
    const bool capture = position.At(toFile, toRank) != piece::Empty || pawnChangesFile;
    // The blank stands where a piece letter would. A sign the user typed is dropped in favour of
    // the one the position calls for.
    std::string token = " ";
    token += text.substr(0, 2);
    token += capture ? 'x' : '-';
    token += text.substr(text.size() - 2);
    return {std::move(token), std::move(suffix), true, false};
}

}  // namespace

MoveToken MoveTokenFromText(const Position& position, std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    text = StripDecorations(text);

    std::string suffix;
    if (text.size() >= 3 && text[text.size() - 2] == '=' && IsPromotionLetter(text.back())) {
        suffix = std::string(" =") + Upper(text.back());
        text.remove_suffix(2);
    } else if (text.size() >= 3 && IsPromotionLetter(text.back()) &&
               (text[text.size() - 2] == '8' || text[text.size() - 2] == '1')) {
        // Without "=" the letter counts only behind rank 8 or 1: "e7e8q" becomes "e7e8" and " =Q".
        suffix = std::string(" =") + Upper(text.back());
        text.remove_suffix(1);
    }

    // Must come before the square test, which castling would fail and so be marked as no move.
    if (IsCastling(text) && suffix.empty()) return {" " + std::string(text), "", false, false};
    if (!NamesASquare(text)) return {std::string(text), std::move(suffix), false, true};
    if (IsSquaresOnly(text)) return FromSquares(position, text, std::move(suffix));

    const char first = text.front();
    // A first letter from a to h means a pawn move and gets the blank: "exd5" becomes " exd5",
    // while "Nf3" stays. A small "b" is thus the file, not a bishop.
    const bool startsWithFile = IsFileLetter(first) || first == 'O' || first == 'o' || first == '0';
    return {(startsWithFile ? " " : "") + std::string(text), std::move(suffix), false, false};
}

}  // namespace qor::cli
