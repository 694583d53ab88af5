/*
 * Gives each position a 64-bit key for looking it up, and carries moves between text, 16-bit and
 * board form. A FEN goes through PositionFromFen and then FastPosition, which drops castling
 * claims the board contradicts, before PositionKey sees it. A move's text becomes a legal move in
 * DecodeMoveText and a stored number through ToReference and PackMove; UnpackMove, FindLegal and
 * SanText lead back. Packed moves hold only squares and promotion, so they have a meaning only
 * beside the position they were made in.
 */
#include "reference/position_key.h"

#include <array>

#include "core/legal_generator.h"
#include "core/ordered_moves.h"
#include "core/position_codes.h"

namespace qor::reference {

namespace {

using bitboard::Bit;
using bitboard::Bitboard;
namespace type = bitboard::type;

constexpr std::uint64_t SplitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

struct KeyNumbers {
    std::array<std::array<std::uint64_t, 64>, 13> piece{};  // [PieceCode][square]
    std::uint64_t blackToMove = 0;
    std::array<std::uint64_t, 16> castling{};  // [rights as four bits]
    std::array<std::uint64_t, 9> enPassant{};  // [file], 0 unused
};

// The seed and the order of drawing fix every key. Changing either, or adding a draw in the
// middle, would leave keys already stored without a match. The entries for no piece, no castling
// right and no en passant stay 0 and so leave a key as it is.
constexpr KeyNumbers MakeKeyNumbers() {
    KeyNumbers n;
    std::uint64_t state = 0x51D7E0C4A3B2F196ULL;
    for (int p = 1; p <= 12; ++p)
        for (int s = 0; s < 64; ++s)
            n.piece[p][s] = SplitMix(state);
    n.blackToMove = SplitMix(state);
    for (int r = 1; r < 16; ++r)
        n.castling[r] = SplitMix(state);
    for (int f = 1; f <= 8; ++f)
        n.enPassant[f] = SplitMix(state);
    return n;
}

constexpr KeyNumbers kKeys = MakeKeyNumbers();

// Rights as four bits: white king side, white queen side, black king side, black queen side.
int CastlingRights(std::uint32_t state) {
    // The flags record what is lost, so a right stands only while both of its flags are clear.
    // State 0 gives 15; WhiteKingMoved alone takes both White rights and gives 12.
    int rights = 0;
    if ((state & (castling::WhiteKingMoved | castling::WhiteKingRookGone)) == 0) rights |= 1;
    if ((state & (castling::WhiteKingMoved | castling::WhiteQueenRookGone)) == 0) rights |= 2;
    if ((state & (castling::BlackKingMoved | castling::BlackKingRookGone)) == 0) rights |= 4;
    if ((state & (castling::BlackKingMoved | castling::BlackQueenRookGone)) == 0) rights |= 8;
    return rights;
}

template <class Visit>
void LegalTo(const BitboardPosition& p, Bitboard froms, int to, Visit visit) {
    const auto& t = bitboard::Tables();
    bitboard::OrderedMoves<Visit> sink(p, t, visit);
    bitboard::GenerateLegalTo(p, t, froms, to, sink);
}

template <class Visit>
void LegalFrom(const BitboardPosition& p, Bitboard froms, Visit visit) {
    const auto& t = bitboard::Tables();
    bitboard::OrderedMoves<Visit> sink(p, t, visit);
    bitboard::GenerateLegalFromSquares(p, t, froms, sink);
}

int PromotionOf(MoveKind kind) {
    return PromotedType(kind);
}

bool HasLegalMove(const BitboardPosition& p) {
    bool any = false;
    auto visit = [&any](int, int, MoveKind) { any = true; };
    LegalFrom(p, p.OfColour(p.sideToMove), visit);
    return any;
}

constexpr char kPieceLetters[] = " PRNBQK";

// Capitals only: a small b is the file in "bxc4", not a bishop.
int PieceTypeOfLetter(char c) {
    switch (c) {
        case 'R':
            return type::Rook;
        case 'N':
            return type::Knight;
        case 'B':
            return type::Bishop;
        case 'Q':
            return type::Queen;
        case 'K':
            return type::King;
        default:
            return 0;
    }
}

int PromotionOfLetter(char c) {
    switch (c) {
        case 'Q':
        case 'q':
            return type::Queen;
        case 'R':
        case 'r':
            return type::Rook;
        case 'B':
        case 'b':
            return type::Bishop;
        case 'N':
        case 'n':
            return type::Knight;
        default:
            return 0;
    }
}

bool IsFile(char c) {
    return c >= 'a' && c <= 'h';
}
bool IsRank(char c) {
    return c >= '1' && c <= '8';
}

// Taken from the generated king moves, so castling that is not legal now gives nothing.
std::optional<FastMove> Castling(const BitboardPosition& p, bool kingSide) {
    const MoveKind wanted = kingSide ? MoveKind::CastleKingSide : MoveKind::CastleQueenSide;
    std::optional<FastMove> found;
    auto visit = [&](int from, int to, MoveKind kind) {
        if (kind == wanted)
            found = FastMove{static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to), kind};
    };
    LegalFrom(p, p.Pieces(p.sideToMove, type::King), visit);
    return found;
}

}  // namespace

std::uint64_t PositionKey(const BitboardPosition& p) {
    std::uint64_t key = 0;
    for (Bitboard occupied = p.Occupied(); occupied != 0;) {
        const int square = bitboard::PopLowest(occupied);
        // XOR makes the order irrelevant: the same pieces on the same squares give the same number
        // by whatever moves they came there.
        key ^= kKeys.piece[p.squares[square]][square];
    }
    if (p.sideToMove == Colour::Black) key ^= kKeys.blackToMove;
    key ^= kKeys.castling[CastlingRights(p.castlingState)];
    // The file counts only when a capture is legal. Otherwise a pawn's two-step that nobody can
    // take would split one position into two keys.
    if (p.enPassantFile != 0 && EnPassantCapturePossible(p))
        key ^= kKeys.enPassant[p.enPassantFile];
    return key;
}

bool EnPassantCapturePossible(const BitboardPosition& p) {
    if (p.enPassantFile < 1 || p.enPassantFile > 8) return false;
    const bool white = p.sideToMove == Colour::White;
    // The capturing pawn lands behind the pawn that made the two-step: rank 6 for White, rank 3
    // for Black, as on e3 after e2-e4.
    const int target = bitboard::SquareOf(p.enPassantFile, white ? 6 : 3);
    bool possible = false;
    auto visit = [&possible](int, int, MoveKind kind) {
        if (kind == MoveKind::EnPassant) possible = true;
    };
    LegalTo(p, p.Pieces(p.sideToMove, type::Pawn), target, visit);
    return possible;
}

// Works on a copy and only adds flags for lost rights, never clears one. With no white king on e1
// both White rights go, so a claim the board contradicts does not change the key.
std::optional<BitboardPosition> FastPosition(const Position& given) {
    Position position = given;
    std::uint32_t& state = position.CastlingState;
    if (position.At(5, 1) != piece::WhiteKing) state |= castling::WhiteKingMoved;
    if (position.At(1, 1) != piece::WhiteRook) state |= castling::WhiteQueenRookGone;
    if (position.At(8, 1) != piece::WhiteRook) state |= castling::WhiteKingRookGone;
    if (position.At(5, 8) != piece::BlackKing) state |= castling::BlackKingMoved;
    if (position.At(1, 8) != piece::BlackRook) state |= castling::BlackQueenRookGone;
    if (position.At(8, 8) != piece::BlackRook) state |= castling::BlackKingRookGone;
    if (position.EnPassantFile != 0)
        position.EnPassantFile =
            PossibleEnPassantFile(position, position.SideToMove(), position.EnPassantFile);
    return bitboard::ToBitboardPosition(position);
}

std::optional<Position> PositionFromFen(std::string_view fen) {
    const FenReading reading = ParseFen(fen);
    if (reading.outcome != FenOutcome::Read || reading.squareCount != 64) return std::nullopt;
    Position position;
    ClearBoard(position);
    // FEN squares run from a8 to h1: i = 0 is file 1, rank 8, and i = 63 is file 8, rank 1.
    for (int i = 0; i < 64; ++i)
        position.Put(i % 8 + 1, 8 - i / 8, reading.squares[i]);
    // PlyCount carries just the side to move, 0 for White and 1 for Black; the FEN's move number
    // is not kept.
    position.PlyCount = reading.whiteMove ? 0 : 1;
    std::uint32_t state = 0;
    // Each missing right is marked on its rook, since the king's flag would take both rights of
    // that side.
    if (!reading.whiteOO) state |= castling::WhiteKingRookGone;
    if (!reading.whiteOOO) state |= castling::WhiteQueenRookGone;
    if (!reading.blackOO) state |= castling::BlackKingRookGone;
    if (!reading.blackOOO) state |= castling::BlackQueenRookGone;
    position.CastlingState = state;
    position.EnPassantFile = reading.enPassantFile;
    return position;
}

const BitboardPosition& InitialFastPosition() {
    static const BitboardPosition initial = *bitboard::ToBitboardPosition(InitialPosition());
    return initial;
}

ReferenceMove ToReference(const FastMove& move) {
    return ReferenceMove{move.from, move.to, static_cast<std::uint8_t>(PromotionOf(move.kind))};
}

// The from square takes bits 0 to 5, the to square bits 6 to 11, the promotion bits 12 to 14; bit
// 15 stays free for kBlackMoves. From 12 to 28 without promotion gives 12 + 28 * 64 = 1804.
std::uint16_t PackMove(ReferenceMove move) {
    return static_cast<std::uint16_t>((move.from & 63) | (move.to & 63) << 6 |
                                      (move.promotion & 7) << 12);
}

// The last mask drops bit 15, so 1804 and 1804 + kBlackMoves unpack alike.
ReferenceMove UnpackMove(std::uint16_t packed) {
    return ReferenceMove{static_cast<std::uint8_t>(packed & 63),
                         static_cast<std::uint8_t>((packed >> 6) & 63),
                         static_cast<std::uint8_t>((packed >> 12) & 7)};
}

// The promotion must match as well as the squares, because a pawn's step onto the last rank is
// four different moves. A stored move of 0 starts and ends on one square and so finds nothing.
std::optional<FastMove> FindLegal(const BitboardPosition& p, ReferenceMove move) {
    if (move.from > 63 || move.to > 63) return std::nullopt;
    std::optional<FastMove> found;
    auto visit = [&](int from, int to, MoveKind kind) {
        if (to == move.to && PromotionOf(kind) == move.promotion)
            found = FastMove{static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to), kind};
    };
    LegalFrom(p, Bit(move.from) & p.OfColour(p.sideToMove), visit);
    return found;
}

std::optional<FastMove> DecodeMoveText(const BitboardPosition& p, std::string_view text) {
    while (!text.empty() &&
           (text.back() == '+' || text.back() == '#' || text.back() == '!' || text.back() == '?'))
        text.remove_suffix(1);
    // The upper limit also keeps the copy below within the 12 places of chars.
    if (text.size() < 2 || text.size() > 12) return std::nullopt;
    if (text[0] == 'O' || text[0] == '0') {
        if (text == "O-O" || text == "0-0" || text == "OO") return Castling(p, true);
        if (text == "O-O-O" || text == "0-0-0" || text == "OOO") return Castling(p, false);
        return std::nullopt;
    }
    // The text without capture marks and dashes.
    char chars[12];
    std::size_t n = 0;
    for (char c : text)
        if (c != 'x' && c != '-' && c != ':') chars[n++] = c;
    int promotion = 0;
    // "exd8=N" is by now "ed8=N": the knight is noted, the letter and the "=" go, and "ed8" is
    // left for the squares.
    if (n >= 3 && PromotionOfLetter(chars[n - 1]) != 0 &&
        (chars[n - 2] == '=' || IsRank(chars[n - 2]))) {
        promotion = PromotionOfLetter(chars[n - 1]);
        --n;
        if (chars[n - 1] == '=') --n;
    }
    if (n < 2 || !IsFile(chars[n - 2]) || !IsRank(chars[n - 1])) return std::nullopt;
    const int to = bitboard::SquareOf(chars[n - 2] - 'a' + 1, chars[n - 1] - '0');
    std::size_t i = 0;
    int pieceType = PieceTypeOfLetter(chars[0]);
    if (pieceType != 0) ++i;
    int fromFile = 0;
    int fromRank = 0;
    // Between piece letter and target may stand a file, a rank, or a file and then a rank: "Nbd2"
    // gives file 2, "R1e2" rank 1, "e2e4" both. Anything else refuses the text.
    for (; i < n - 2; ++i) {
        if (IsFile(chars[i]) && fromFile == 0 && fromRank == 0) {
            fromFile = chars[i] - 'a' + 1;
        } else if (IsRank(chars[i]) && fromRank == 0) {
            fromRank = chars[i] - '0';
        } else {
            return std::nullopt;
        }
    }
    const Colour us = p.sideToMove;
    Bitboard froms = p.OfColour(us);
    const bool squareGiven = fromFile != 0 && fromRank != 0;
    // Without a letter the mover is a pawn, unless both file and rank are given: "g1f3" may then
    // be a knight.
    if (pieceType != 0) {
        froms &= p.byType[pieceType];
    } else if (!squareGiven) {
        froms &= p.byType[type::Pawn];
    }
    if (fromFile != 0) froms &= bitboard::FileMask(fromFile);
    if (fromRank != 0) froms &= bitboard::RankMask(fromRank);
    // A king's two-step given by squares is castling.
    if (squareGiven && (froms & p.byType[type::King]) != 0) {
        const int from = bitboard::LowestSquare(froms);
        // Neighbouring files lie 8 apart in the square numbers, so e1 to g1 is +16, king side, and
        // e1 to c1 is -16, queen side.
        const int step = to - from;
        if (step == 16 || step == -16) return Castling(p, step > 0);
    }
    std::optional<FastMove> found;
    int matches = 0;
    auto visit = [&](int from, int target, MoveKind kind) {
        if (PromotionOf(kind) != promotion) return;
        ++matches;
        found = FastMove{static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(target), kind};
    };
    LegalTo(p, froms, to, visit);
    // Exactly one legal move must fit. Two knights that can both go to d2 make "Nd2" unreadable,
    // while a pinned one does not count.
    if (matches != 1) return std::nullopt;
    return found;
}

std::string SanText(const BitboardPosition& p, const FastMove& move) {
    std::string text;
    const int pieceType = PieceType(p.squares[move.from]);
    if (move.kind == MoveKind::CastleKingSide) {
        text = "O-O";
    } else if (move.kind == MoveKind::CastleQueenSide) {
        text = "O-O-O";
    } else {
        // En passant lands on an empty square, so the board alone would miss that capture.
        const bool capture = IsCaptureKind(move.kind) || p.squares[move.to] != piece::Empty;
        if (pieceType == type::Pawn) {
            if (capture) {
                text += static_cast<char>('a' + bitboard::FileOf(move.from) - 1);
                text += 'x';
            }
        } else {
            text += kPieceLetters[pieceType];
            // Other pieces of the kind that may go there too.
            bool sameFile = false;
            bool sameRank = false;
            bool others = false;
            auto visit = [&](int from, int, MoveKind) {
                if (from == move.from) return;
                others = true;
                if (bitboard::FileOf(from) == bitboard::FileOf(move.from)) sameFile = true;
                if (bitboard::RankOf(from) == bitboard::RankOf(move.from)) sameRank = true;
            };
            // A side has one king, so it needs no telling apart. For the other pieces only legal
            // moves count, so a pinned one adds no letter.
            if (pieceType != type::King)
                LegalTo(p, p.Pieces(p.sideToMove, pieceType), move.to, visit);
            if (others) {
                // The file is preferred, then the rank, then both: knights on b1 and f3 give
                // "Nbd2", rooks on a1 and a5 give "R1a3".
                if (!sameFile) {
                    text += static_cast<char>('a' + bitboard::FileOf(move.from) - 1);
                } else if (!sameRank) {
                    text += static_cast<char>('0' + bitboard::RankOf(move.from));
                } else {
                    text += static_cast<char>('a' + bitboard::FileOf(move.from) - 1);
                    text += static_cast<char>('0' + bitboard::RankOf(move.from));
                }
            }
            if (capture) text += 'x';
        }
        text += static_cast<char>('a' + bitboard::FileOf(move.to) - 1);
        text += static_cast<char>('0' + bitboard::RankOf(move.to));
        if (IsPromotion(move.kind)) {
            text += '=';
            text += kPieceLetters[PromotedType(move.kind)];
        }
    }
    BitboardPosition after = p;
    bitboard::MakeMove(after, move.from, move.to, move.kind);
    // The other side is now to move, so check without a legal reply is mate. Replies are generated
    // only when there is check.
    if (bitboard::InCheck(after, bitboard::Tables())) text += HasLegalMove(after) ? '+' : '#';
    return text;
}

}  // namespace qor::reference
