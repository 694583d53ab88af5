// A long form back into a Move, and the international numeric notation.
#include "core/fatal_error.h"
#include "core/notation.h"
#include "core/notation_chars.h"

namespace qor {

using notation_chars::CharAt;
using notation_chars::IsFileLetter;
using notation_chars::IsRankDigit;

namespace {

MoveKind PromotionKind(char letter, bool capture) {
    int kind = 0;
    switch (letter) {
        case 'Q':
            kind = static_cast<int>(MoveKind::PromoteQueen);
            break;
        case 'R':
            kind = static_cast<int>(MoveKind::PromoteRook);
            break;
        case 'B':
            kind = static_cast<int>(MoveKind::PromoteBishop);
            break;
        case 'N':
            kind = static_cast<int>(MoveKind::PromoteKnight);
            break;
        default:
            throw FatalError("Invalid promotion");
    }
    // Relies on MoveKind keeping the four capturing promotions exactly four values after their
    // plain counterparts, in the same order. Reordering that enum would break this sum.
    return static_cast<MoveKind>(capture ? kind + 4 : kind);
}

// The digit of a file letter ("a" 1 .. "h" 8); other characters stay as they are.
char FileNumber(char c) {
    return IsFileLetter(c) ? static_cast<char>('1' + (c - 'a')) : c;
}

}  // namespace

// Of the session only its position matters here, and of that only whose turn it is, for castling.
Move DecodeLongMove(const Session& session, std::string_view entry) {
    return DecodeLongMoveIn(session.position, entry);
}

Move DecodeLongMoveIn(const Position& position, std::string_view entry) {
    Move move;
    // An even ply count means White is to move. The castling text names no rank, so it has to come
    // from here.
    const std::uint8_t homeRank = position.PlyCount % 2 == 0 ? 1 : 8;
    // The long castling is tested first because its text also begins with "O-O". Both must precede
    // the square checks, which would reject the letter O.
    if (entry.size() >= 8 && entry.substr(3, 5) == "O-O-O") {
        return {MoveKind::CastleQueenSide, 5, homeRank, 3, homeRank};
    }
    if (entry.size() >= 6 && entry.substr(3, 3) == "O-O") {
        return {MoveKind::CastleKingSide, 5, homeRank, 7, homeRank};
    }

    // Indexes count the two leading characters and the piece letter: in "  Ng1-f3" the squares
    // stand at 3-4 and 6-7, with the separator at 5. A text that is too short yields '\0', which
    // fails the checks below.
    const char fromFile = CharAt(entry, 3);
    const char fromRank = CharAt(entry, 4);
    const char toFile = CharAt(entry, 6);
    const char toRank = CharAt(entry, 7);
    // A square off the board would make ApplyMove write outside the board.
    if (!IsFileLetter(fromFile) || !IsRankDigit(fromRank) || !IsFileLetter(toFile) ||
        !IsRankDigit(toRank)) {
        throw FatalError("Invalid move " + std::string(entry.size() > 2 ? entry.substr(2) : ""));
    }

    // Any separator other than a hyphen counts as a capture.
    const bool capture = CharAt(entry, 5) != '-';
    move.Kind = capture ? MoveKind::Capture : MoveKind::Plain;
    // The suffix follows a blank, so "   e7-e8 =Q" has "=" at 9 and its letter at 10. An "e" at 9
    // marks en passant and replaces the capture kind set above.
    if (entry.size() >= 11) {
        if (entry[9] == '=') {
            move.Kind = PromotionKind(entry[10], capture);
        } else if (entry[9] == 'e') {
            move.Kind = MoveKind::EnPassant;
        }
    }
    // Files and ranks count from 1, so "e" becomes 5.
    move.FromFile = static_cast<std::uint8_t>(fromFile - 'a' + 1);
    move.FromRank = static_cast<std::uint8_t>(fromRank - '0');
    move.ToFile = static_cast<std::uint8_t>(toFile - 'a' + 1);
    move.ToRank = static_cast<std::uint8_t>(toRank - '0');
    return move;
}

std::string International(const Session& session, std::string_view longForm, bool byBlack) {
    if (!session.app.internationalAsWell) return {};
    return " (" + InternationalDigits(longForm, byBlack) + ")";
}

// Takes the bare long form, so indexes are two lower than in a list entry. Castling is written as
// the king's squares, with byBlack choosing the rank.
std::string InternationalDigits(std::string_view longForm, bool byBlack) {
    std::string digits;
    if (longForm.starts_with(" O-O-O")) {
        digits = byBlack ? "5838" : "5131";
    } else if (longForm.starts_with(" O-O")) {
        digits = byBlack ? "5878" : "5171";
    } else {
        // Skips the piece letter at 0 and the separator at 3: " e2-e4" gives 5254. A short text
        // simply gives fewer digits.
        for (std::size_t i : {1, 2, 4, 5}) {
            if (i < longForm.size()) digits += FileNumber(longForm[i]);
        }
        // The promotion digit comes last, so " e7-e8 =Q" gives 57581. Another letter adds no digit
        // here, whereas PromotionKind throws.
        if (longForm.size() >= 9 && longForm[7] == '=') {
            switch (longForm[8]) {
                case 'Q':
                    digits += '1';
                    break;
                case 'R':
                    digits += '2';
                    break;
                case 'B':
                    digits += '3';
                    break;
                case 'N':
                    digits += '4';
                    break;
                default:
                    break;
            }
        }
    }
    return digits;
}

}  // namespace qor
