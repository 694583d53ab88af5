// A long form back into a Move, and the international numeric notation.
#include <optional>

#include "core/fatal_error.h"
#include "core/notation.h"
#include "core/notation_chars.h"

namespace qor {

using notation_chars::CharAt;
using notation_chars::IsFileLetter;
using notation_chars::IsRankDigit;

namespace {

// The capturing promotions are reached by adding 4 to the plain ones, so MoveKind must keep both
// groups in the same piece order, four apart. Any letter but these four gives nullopt, which the
// caller reports as a fault.
std::optional<MoveKind> PromotionKind(char letter, bool capture) {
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
            return std::nullopt;
    }
    return static_cast<MoveKind>(capture ? kind + 4 : kind);
}

// The digit of a file letter ("a" 1 .. "h" 8); other characters stay as they are.
char FileNumber(char c) {
    // For example 'c' gives '1' + 2 = '3'. A rank digit passes through unchanged, so one call
    // serves both halves of a square.
    return IsFileLetter(c) ? static_cast<char>('1' + (c - 'a')) : c;
}

}  // namespace

// Works by fixed columns: from-square at 1 and 2, separator at 3, to-square at 4 and 5, suffix
// from 7. Castling has no squares in its text, so it is answered first, with the king's squares on
// the side's home rank.
LongFormReading ReadLongForm(std::string_view longForm, Colour side) {
    const std::uint8_t homeRank = side == Colour::White ? 1 : 8;
    // Queen side must be tested first, since "O-O-O" also begins with "O-O" and would otherwise be
    // read as king side.
    if (longForm.size() >= 6 && longForm.substr(1, 5) == "O-O-O")
        return {{MoveKind::CastleQueenSide, 5, homeRank, 3, homeRank}};
    if (longForm.size() >= 4 && longForm.substr(1, 3) == "O-O")
        return {{MoveKind::CastleKingSide, 5, homeRank, 7, homeRank}};

    const char fromFile = CharAt(longForm, 1);
    const char fromRank = CharAt(longForm, 2);
    const char toFile = CharAt(longForm, 4);
    const char toRank = CharAt(longForm, 5);
    // A square off the board would make ApplyMove write outside the board.
    if (!IsFileLetter(fromFile) || !IsRankDigit(fromRank) || !IsFileLetter(toFile) ||
        !IsRankDigit(toRank))
        return {{}, LongFormFault::SquareOffBoard};

    Move move;
    // The square checks above guarantee six characters, so a separator is present here. Anything
    // other than "-" counts as a capture.
    const bool capture = CharAt(longForm, 3) != '-';
    move.Kind = capture ? MoveKind::Capture : MoveKind::Plain;
    // Nine characters is the length of " e7xd8 =Q", the shortest form with a full promotion
    // suffix. "Ng1-f3 +" has eight and keeps its plain kind; a longer text whose suffix starts
    // with neither "=" nor "e" keeps its kind too.
    if (longForm.size() >= 9) {
        if (longForm[7] == '=') {
            const std::optional<MoveKind> kind = PromotionKind(longForm[8], capture);
            if (!kind) return {{}, LongFormFault::UnknownPromotion};
            move.Kind = *kind;
        } else if (longForm[7] == 'e') {
            move.Kind = MoveKind::EnPassant;
        }
    }
    // Files and ranks in a Move count from 1, so "e7" becomes file 5, rank 7.
    move.FromFile = static_cast<std::uint8_t>(fromFile - 'a' + 1);
    move.FromRank = static_cast<std::uint8_t>(fromRank - '0');
    move.ToFile = static_cast<std::uint8_t>(toFile - 'a' + 1);
    move.ToRank = static_cast<std::uint8_t>(toRank - '0');
    return {move};
}

Move DecodeLongForm(std::string_view longForm, Colour side) {
    const LongFormReading reading = ReadLongForm(longForm, side);
    switch (reading.fault) {
        case LongFormFault::SquareOffBoard:
            throw FatalError("Invalid move " + std::string(longForm));
        case LongFormFault::UnknownPromotion:
            throw FatalError("Invalid promotion");
        default:
            return reading.move;
    }
}

Move DecodeLongMove(const Session& session, std::string_view entry) {
    return DecodeLongMoveIn(session.position, entry);
}

// An entry of two characters or fewer is read as an empty long form, which has no squares and so
// ends in the "Invalid move " error. The position must be the one before the move, as its side to
// move picks the castling rank.
Move DecodeLongMoveIn(const Position& position, std::string_view entry) {
    return DecodeLongForm(entry.size() > 2 ? entry.substr(2) : std::string_view{},
                          position.SideToMove());
}

std::string International(const Session& session, std::string_view longForm, bool byBlack) {
    if (!session.app.internationalAsWell) return {};
    return " (" + InternationalDigits(longForm, byBlack) + ")";
}

// Builds the code from the text alone, without checking it: characters beyond the end are left out
// and unknown ones are copied. " e7xd8 =Q" gives 5, 7, 4, 8 and then 1 for the queen: "57481".
// Castling is written as the king's move, so byBlack matters only there.
std::string InternationalDigits(std::string_view longForm, bool byBlack) {
    std::string digits;
    if (longForm.starts_with(" O-O-O")) {
        digits = byBlack ? "5838" : "5131";
    } else if (longForm.starts_with(" O-O")) {
        digits = byBlack ? "5878" : "5171";
    } else {
        // Index 3 is skipped because it holds the separator.
        for (std::size_t i : {1, 2, 4, 5}) {
            if (i < longForm.size()) digits += FileNumber(longForm[i]);
        }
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
