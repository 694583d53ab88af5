/*
 * Builds the lookup tables that give piece attacks and square geometry on a 64-bit board. The
 * constructor first fills the tables for knights, kings, pawns and rays by stepping over the
 * board, then derives from the rays which squares lie between two others. Sliding attacks come
 * last: for each square FindMagics stores the attack sets of the relevant occupancies in one
 * shared vector, rooks first and bishops after them. The Magic entries point into that vector, so
 * its size is fixed before they are filled. Tables() runs all this once, on its first call.
 */
#include "core/bitboard.h"

namespace qor::bitboard {

namespace {

bool OnBoard(int file, int rank) {
    return file >= 1 && file <= 8 && rank >= 1 && rank <= 8;
}

// Attacks along the given rays, each ray ending at the first occupied square.
Bitboard SlowSlidingAttacks(int square, Bitboard occupied, const int (&directions)[4]) {
    Bitboard attacks = 0;
    for (int d : directions) {
        const auto [df, dr] = kDirections[d];
        for (int f = FileOf(square) + df, r = RankOf(square) + dr; OnBoard(f, r);
             f += df, r += dr) {
            // Added before the test for a piece, so the blocking square counts as attacked
            // whatever its colour; a caller has to take out its own pieces.
            attacks |= Bit(SquareOf(f, r));
            if (occupied & Bit(SquareOf(f, r))) break;
        }
    }
    return attacks;
}

// The squares whose occupancy matters: the rays without their last square.
Bitboard RelevantMask(int square, const int (&directions)[4]) {
    Bitboard mask = 0;
    for (int d : directions) {
        const auto [df, dr] = kDirections[d];
        // Tests the square after the current one, which leaves out the last square of each ray: a
        // piece there cannot shorten the ray any further. A rook on a1 gets a2 to a7 and b1 to g1,
        // 12 squares instead of 14.
        for (int f = FileOf(square) + df, r = RankOf(square) + dr; OnBoard(f + df, r + dr);
             f += df, r += dr) {
            mask |= Bit(SquareOf(f, r));
        }
    }
    return mask;
}

// xorshift64*: a fixed seed keeps the multipliers, and the start-up time, the same every run.
class Random {
  public:
    Bitboard Next() {
        // These steps turn a nonzero state into another nonzero one, while 0 would stay 0 for
        // good, so the seed must not be 0.
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545F4914F6CDD1DULL;
    }
    // A bit survives three draws with a chance of one in eight, which leaves about 8 of the 64
    // set.
    Bitboard Sparse() { return Next() & Next() & Next(); }

  private:
    Bitboard state_ = 0x9E3779B97F4A7C15ULL;
};

// Multipliers found by the search below from its fixed seed, so that start-up needs one trial a
// square instead of a search. Each is checked as it is used, and the search takes over should
// one not fit.
constexpr Bitboard kRookMultipliers[64] = {
    0x1080004008801020ULL, 0x0840092002C03000ULL, 0x1900200010400900ULL, 0x0880100008000480ULL,
    0x4200100420080200ULL, 0x8100020100080400ULL, 0x0200040110886200ULL, 0x0200008040220411ULL,
    0x0404800084400220ULL, 0x0000401000402000ULL, 0x0086001081220440ULL, 0x0408800800100280ULL,
    0x000A001201040820ULL, 0x8848800200840080ULL, 0x4001000100040200ULL, 0x0442000102105084ULL,
    0x9080010020804100ULL, 0x0040404000201009ULL, 0x0000808010002009ULL, 0x2200090021D00100ULL,
    0x0008008008040080ULL, 0x0004004002010040ULL, 0x0011040008015042ULL, 0x00000A0001768104ULL,
    0x0000800080204009ULL, 0x2010004140002001ULL, 0x9800200280100080ULL, 0x1000100080080080ULL,
    0x0442000A00049020ULL, 0x2100040080020080ULL, 0x0800120400900148ULL, 0x0010040A00128541ULL,
    0x2800804000800030ULL, 0x1010002000400041ULL, 0x4000200011004100ULL, 0x0610008410800800ULL,
    0x0400802402800800ULL, 0xC100020080800400ULL, 0x0002000802000401ULL, 0x0182085882000401ULL,
    0x0220204000808000ULL, 0x2860100040024022ULL, 0x0001002004110040ULL, 0x99101042000A0020ULL,
    0x0004080004008080ULL, 0x0010040002008080ULL, 0x2012004881020004ULL, 0x8300842444820011ULL,
    0x0088403882010200ULL, 0x0820400080210100ULL, 0x0110910040A00300ULL, 0x0801100280080480ULL,
    0x0242009008200600ULL, 0x1002000489500200ULL, 0x0040800200010080ULL, 0x0091800041000080ULL,
    0x0000209300488001ULL, 0x04C1002414824001ULL, 0x020020000B001041ULL, 0x7000100004200901ULL,
    0x8002002004100802ULL, 0x30010002084C0007ULL, 0x0888221800813004ULL, 0x4000002840840112ULL,
};
constexpr Bitboard kBishopMultipliers[64] = {
    0xA010041108003100ULL, 0x006082020A002900ULL, 0x6810010619200000ULL, 0x08281A0520000408ULL,
    0x0001104001000400ULL, 0x0018901008048400ULL, 0x00040A0210245280ULL, 0x000200210808A402ULL,
    0x9140048410821200ULL, 0x0800091010820041ULL, 0x20504804832202C0ULL, 0x0100091401081000ULL,
    0x8021011140000012ULL, 0x0810020804450400ULL, 0x208B0542109008A2ULL, 0x0080084A08040204ULL,
    0x0040E2A80811244CULL, 0x2505022008008108ULL, 0x0430220100420040ULL, 0x010A040420220040ULL,
    0x1105000290400000ULL, 0x0093001200822120ULL, 0x4000A62048043004ULL, 0x280120048A015004ULL,
    0x006090002A020814ULL, 0x44042000240800D0ULL, 0x01102800040A4400ULL, 0x1004080080220040ULL,
    0x0001001011004024ULL, 0x0010044000805040ULL, 0x0914041200820100ULL, 0x0004821012821480ULL,
    0x0024040500C05021ULL, 0x0088611002080200ULL, 0x0116080A00040020ULL, 0x4000020080080080ULL,
    0x2450450140840040ULL, 0x0000880201484100ULL, 0x0222020404020092ULL, 0x8081110600002E00ULL,
    0x2842101105000801ULL, 0x1100809008001025ULL, 0x00020202221C0400ULL, 0x0422014022009020ULL,
    0x0210046102100C00ULL, 0xC004008082029102ULL, 0x00AA461801101200ULL, 0x0404080080201108ULL,
    0x020542108C205002ULL, 0x0410544804100100ULL, 0x0040910841100000ULL, 0x0400200042021100ULL,
    0x00004204850400C0ULL, 0x0200100410A42102ULL, 0x1040020801210102ULL, 0x0805040410420000ULL,
    0x2884804130100200ULL, 0x800C262201242000ULL, 0x1058000194108800ULL, 0x0014221054420204ULL,
    0x0104000012A02200ULL, 0x0200881003300100ULL, 0x0140400202840100ULL, 0x0402020801010201ULL,
};

constexpr int kRookDirections[4] = {1, 3, 4, 6};
constexpr int kBishopDirections[4] = {0, 2, 5, 7};

// Finds a multiplier for every square and fills its part of `storage` from `offset` on.
void FindMagics(std::array<Magic, 64>& magics, const int (&directions)[4],
                const Bitboard (&known)[64], std::vector<Bitboard>& storage, std::size_t offset,
                Random& random) {
    std::vector<Bitboard> occupancies;
    std::vector<Bitboard> references;
    std::vector<int> epoch;
    // Not reset between squares and raised before use, so its values start at 1 and differ from
    // the 0 that epoch is cleared to.
    int attempt = 0;
    for (int square = 0; square < 64; ++square) {
        Magic& magic = magics[square];
        magic.mask = RelevantMask(square, directions);
        const int bits = Count(magic.mask);
        // The index is the top `bits` bits of the product. A rook on a1 has 12 mask bits, so shift
        // is 52 and the square owns 4096 entries.
        magic.shift = static_cast<unsigned>(64 - bits);
        magic.attacks = storage.data() + offset;
        const std::size_t size = std::size_t{1} << bits;

        occupancies.clear();
        references.clear();
        Bitboard subset = 0;
        do {
            occupancies.push_back(subset);
            references.push_back(SlowSlidingAttacks(square, subset, directions));
            // Steps through the subsets of the mask in rising order and comes back to 0 after the
            // full mask. With mask 5 the values are 0, 1, 4, 5.
            subset = (subset - magic.mask) & magic.mask;
        } while (subset != 0);

        epoch.assign(size, 0);
        Bitboard* table = storage.data() + offset;
        for (bool first = true;; first = false) {
            magic.multiplier = first ? known[square] : random.Sparse();
            // A cheap filter before the full test: the index is read from the top bits, so a
            // multiplier that sets fewer than 6 of the top 8 for the full mask is passed over.
            if (Count((magic.mask * magic.multiplier) >> 56) < 6) continue;
            ++attempt;
            bool fits = true;
            for (std::size_t i = 0; i < occupancies.size() && fits; ++i) {
                const std::size_t index =
                    ((occupancies[i] & magic.mask) * magic.multiplier) >> magic.shift;
                // An entry marked by an earlier attempt counts as empty, which saves clearing the
                // table after each failure. Two occupancies may share an entry when their attack
                // sets are equal; only differing sets reject the multiplier.
                if (epoch[index] != attempt) {
                    epoch[index] = attempt;
                    table[index] = references[i];
                } else if (table[index] != references[i]) {
                    fits = false;
                }
            }
            if (fits) break;
        }
        offset += size;
    }
}

// Must add up the same sizes by which FindMagics advances its offset. Rooks need 102400 entries: 4
// corners of 4096, 24 other edge squares of 2048 and 36 inner ones of 1024.
std::size_t TableSize(const int (&directions)[4]) {
    std::size_t size = 0;
    for (int square = 0; square < 64; ++square)
        size += std::size_t{1} << Count(RelevantMask(square, directions));
    return size;
}

}  // namespace

AttackTables::AttackTables() {
    for (int square = 0; square < 64; ++square) {
        const int f = FileOf(square);
        const int r = RankOf(square);
        auto add = [&](Bitboard& set, int df, int dr) {
            if (OnBoard(f + df, r + dr)) set |= Bit(SquareOf(f + df, r + dr));
        };
        for (auto [df, dr] :
             {std::pair{-2, -1}, {-2, 1}, {-1, -2}, {-1, 2}, {1, -2}, {1, 2}, {2, -1}, {2, 1}})
            add(knight[square], df, dr);
        for (int df = -1; df <= 1; ++df)
            for (int dr = -1; dr <= 1; ++dr)
                if (df != 0 || dr != 0) add(king[square], df, dr);
        // Colour 0 attacks towards higher ranks, colour 1 towards lower ones: from e4 (35), colour
        // 0 attacks d5 (28) and f5 (44).
        add(pawn[0][square], -1, 1);
        add(pawn[0][square], 1, 1);
        add(pawn[1][square], -1, -1);
        add(pawn[1][square], 1, -1);
        for (int d = 0; d < 8; ++d) {
            for (int tf = f + kDirections[d].fileStep, tr = r + kDirections[d].rankStep;
                 OnBoard(tf, tr); tf += kDirections[d].fileStep, tr += kDirections[d].rankStep)
                ray[d][square] |= Bit(SquareOf(tf, tr));
        }
        rookReach[square] = SlowSlidingAttacks(square, 0, kRookDirections);
        bishopReach[square] = SlowSlidingAttacks(square, 0, kBishopDirections);
    }
    for (int a = 0; a < 64; ++a) {
        for (int d = 0; d < 8; ++d) {
            const int opposite = 7 - d;  // the list is symmetric: direction 7 - d reverses d
            Bitboard passed = 0;
            for (Bitboard along = ray[d][a]; along != 0;) {
                // Takes the squares nearest to a first, whichever way the indices run, so passed
                // holds just what lies between a and b when b is reached. From a1 to c3 that is
                // b2. Pairs that share no line keep 0 in both tables.
                const int b = RayFalls(d) ? HighestSquare(along) : LowestSquare(along);
                along ^= Bit(b);
                between[a][b] = passed;
                line[a][b] = ray[d][a] | ray[opposite][a] | Bit(a);
                passed |= Bit(b);
            }
        }
    }

    const std::size_t rookSize = TableSize(kRookDirections);
    // Must reach its full size here: FindMagics keeps raw pointers into the vector, and a later
    // reallocation would leave them dangling.
    slidingAttacks.assign(rookSize + TableSize(kBishopDirections), 0);
    Random random;
    FindMagics(rook, kRookDirections, kRookMultipliers, slidingAttacks, 0, random);
    FindMagics(bishop, kBishopDirections, kBishopMultipliers, slidingAttacks, rookSize, random);
}

const AttackTables& Tables() {
    // Later calls return the same object, so a reference may be kept until static objects are
    // destroyed at exit.
    static const AttackTables tables;
    return tables;
}

}  // namespace qor::bitboard
