// The bitboard move generator against the make-and-test oracle: the same moves in the same
// order with the same check flags, and the same FatalError where the oracle stops.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/fatal_error.h"
#include "core/movegen.h"
#include "core/refresh.h"
#include "support/fen_position.h"
#include "support/reference_movegen.h"
#include "support/sample_game_moves.h"

namespace qor {
namespace {

// Moves or the text of the FatalError that stopped the generator.
struct Outcome {
    // Left empty when the generator stopped. An empty list together with an empty error means it
    // finished and found no legal move, as in mate or stalemate.
    std::vector<LegalMove> moves;
    // Empty when the generator ran to its end, so callers test this before they look at the moves.
    std::string error;
};

// Takes the generator as a parameter so that the fast one and the reference run under the same
// handler. A FatalError becomes data that can be compared, and moves found before it are dropped.
// Other exceptions pass through and fail the test.
template <class Generate>
Outcome Attempt(Generate generate, const Position& position) {
    try {
        return {generate(position), ""};
    } catch (const FatalError& e) {
        return {{}, e.Text()};
    }
}

// Keeps the order of the moves, since the tests compare order too. A pawn entry starts with a
// space where a piece has its letter, as in " a2-a3" beside "Nb1-a3".
std::vector<std::string> Texts(const std::vector<LegalMove>& moves) {
    std::vector<std::string> texts;
    for (const LegalMove& m : moves)
        texts.push_back(LongForm(m));
    return texts;
}

// The brackets keep the leading space of pawn and castling entries visible in a failure message:
// two pawn moves read "[ a2-a3][ a2-a4]". An empty list gives an empty string.
std::string Join(const std::vector<std::string>& texts) {
    std::string joined;
    for (const std::string& t : texts)
        joined += "[" + t + "]";
    return joined;
}

// The board as FEN placement, then side, lost-right bits and en-passant file as numbers.
std::string Describe(const Position& p) {
    // Indexed by piece code: 0 is the empty square, 1 to 6 are White's pawn, rook, knight, bishop,
    // queen and king, and 7 to 12 are Black's in the same order. A change to the codes has to be
    // repeated here.
    static const char kLetters[] = ".PRNBQKprnbqk";
    std::string text;
    for (int rank = 8; rank >= 1; --rank) {
        for (int file = 1; file <= 8; ++file) {
            // A code above 12 would index past the letters, so it prints as '#'. Empty squares
            // stay single dots instead of being counted into digits as real FEN does.
            const PieceCode code = p.At(file, rank);
            text += code <= 12 ? kLetters[code] : '#';
        }
        if (rank > 1) text += '/';
    }
    // The number after "lost=" has a bit set for a right that is gone, the reverse of FEN's
    // castling letters: 0 means that nothing is lost. The en-passant number is a file, so 3 is the
    // c-file.
    return text + (p.SideToMove() == Colour::White ? " w" : " b") +
           " lost=" + std::to_string(p.CastlingState) + " ep=" + std::to_string(p.EnPassantFile);
}

::testing::AssertionResult SameAsReference(const Position& position) {
    // Both sides go through Attempt, so two generators that stop with the same error text count as
    // agreeing, with two empty move lists.
    const Outcome fast = Attempt(GenerateLegalMoves, position);
    const Outcome reference = Attempt(testing::ReferenceLegalMoves, position);
    // Errors are compared first: when just one side stopped, its move list is empty and a
    // move-by-move report would hide the cause.
    if (fast.error != reference.error) {
        return ::testing::AssertionFailure() << Describe(position) << ": error \"" << fast.error
                                             << "\", reference \"" << reference.error << "\"";
    }
    // Vector equality is order-sensitive, so the same moves in another order fail here as well.
    if (fast.moves != reference.moves) {
        return ::testing::AssertionFailure()
               << Describe(position) << ":\n  fast      " << Join(Texts(fast.moves))
               << "\n  reference " << Join(Texts(reference.moves));
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult SamePerftAsReference(const Position& position, int depth) {
    // Each result is held as text, either the node count or the error message, so one comparison
    // covers both. An error anywhere in the tree replaces the whole count.
    std::string fast, reference;
    try {
        fast = std::to_string(Perft(position, depth));
    } catch (const FatalError& e) {
        fast = e.Text();
    }
    // A separate try block, so that the reference still runs after the fast count has stopped and
    // the two errors can be compared.
    try {
        reference = std::to_string(testing::ReferencePerft(position, depth));
    } catch (const FatalError& e) {
        reference = e.Text();
    }
    if (fast == reference) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Describe(position) << ": perft " << depth << " " << fast
                                         << ", reference " << reference;
}

// From-squares go file by file and, within a file, from the first rank up. That is why Nb1 comes
// after the a-pawn and before the b-pawn, and why Ng1 comes before the g-pawn. A pawn's single
// step precedes its double step.
TEST(MoveGenerator, InitialPositionInFileAndRankOrder) {
    const std::vector<std::string> expected = {" a2-a3", " a2-a4", "Nb1-a3", "Nb1-c3", " b2-b3",
                                               " b2-b4", " c2-c3", " c2-c4", " d2-d3", " d2-d4",
                                               " e2-e3", " e2-e4", " f2-f3", " f2-f4", "Ng1-f3",
                                               "Ng1-h3", " g2-g3", " g2-g4", " h2-h3", " h2-h4"};
    EXPECT_EQ(Texts(GenerateLegalMoves(InitialPosition())), expected);
}

// The pawn on e7 has an empty square ahead and a rook on either side, so it has three targets with
// four pieces each, twelve entries in all. Within a target the order is queen, rook, bishop,
// knight. The black king on a1 is out of reach of all of them, so no entry carries a check sign.
TEST(MoveGenerator, PromotionsStraightThenLowerFileThenHigherFile) {
    const Position position = testing::PositionFromFen("3r1r2/4P3/8/8/8/8/8/k3K3 w - -");
    std::vector<std::string> pawnMoves;
    for (const std::string& text : Texts(GenerateLegalMoves(position)))
        if (text.starts_with(" e7")) pawnMoves.push_back(text);
    const std::vector<std::string> expected = {" e7-e8 =Q", " e7-e8 =R", " e7-e8 =B", " e7-e8 =N",
                                               " e7xd8 =Q", " e7xd8 =R", " e7xd8 =B", " e7xd8 =N",
                                               " e7xf8 =Q", " e7xf8 =R", " e7xf8 =B", " e7xf8 =N"};
    EXPECT_EQ(pawnMoves, expected);
}

TEST(MoveGenerator, SlidersGoRayByRayNearestFirst) {
    // Queen on d4 alone with the kings: rays (-1,-1), (-1,0), (-1,+1), (0,-1), (0,+1),
    // (+1,-1), (+1,0), (+1,+1).
    const Position position = testing::PositionFromFen("8/7k/8/8/3Q4/8/8/K7 w - -");
    // Just the target squares are kept: in "Qd4-c3" the two characters from index 4 are "c3". The
    // first ray ends at b2 because the white king stands on a1; the others run to the edge, which
    // makes 26 squares.
    std::vector<std::string> queenMoves;
    for (const std::string& text : Texts(GenerateLegalMoves(position)))
        if (text[0] == 'Q') queenMoves.push_back(text.substr(4, 2));
    const std::vector<std::string> expected = {"c3", "b2", "c4", "b4", "a4", "c5", "b6", "a7", "d3",
                                               "d2", "d1", "d5", "d6", "d7", "d8", "e3", "f2", "g1",
                                               "e4", "f4", "g4", "h4", "e5", "f6", "g7", "h8"};
    EXPECT_EQ(queenMoves, expected);
}

// Has and Lacks compare a whole entry, check sign included, so " O-O" and " O-O +" are different
// texts. NoMovesFrom compares the start of each entry, and Fails compares the error message.
enum class Expect { Has, Lacks, NoMovesFrom, Fails };

// One row of the table below. The meaning of the text depends on the expectation beside it, so the
// two have to be changed together.
struct TargetedCase {
    // Shown as the trace of a failing row, so it should say which rule the position is about.
    const char* quirk;
    const char* fen;
    Expect expect;
    const char* text;  // an entry, a from-square prefix or the error text
};

// Positions chosen for one rule each; every one is also compared with the oracle in full.
const TargetedCase kTargeted[] = {
    {"en passant would bare the king along the rank", "8/8/8/KPp4r/8/8/8/7k w - c6", Expect::Lacks,
     " b5xc6 e.p."},
    {"the pinned pawn still steps along its file", "8/8/8/KPp4r/8/8/8/7k w - c6", Expect::Has,
     " b5-b6"},
    {"en passant uncovering a rook gives check", "8/8/8/1k1pP2R/8/8/8/4K3 w - d6", Expect::Has,
     " e5xd6 e.p. +"},
    {"en passant takes the pawn that gives check", "8/8/8/2k5/3Pp3/8/8/4K3 b - d3", Expect::Has,
     " e4xd3 e.p."},
    {"en passant for Black from the fourth rank", "4k3/8/8/8/pP6/8/8/4K3 b - b3", Expect::Has,
     " a4xb3 e.p."},
    {"castling across an attacked f-square", "4k3/8/8/8/8/8/5r2/R3K2R w KQ -", Expect::Lacks,
     " O-O"},
    {"queen-side castling beside it", "4k3/8/8/8/8/8/5r2/R3K2R w KQ -", Expect::Has, " O-O-O"},
    {"castling onto an attacked g-square", "4k3/8/8/8/8/8/6r1/R3K2R w KQ -", Expect::Lacks, " O-O"},
    {"queen-side castling with only the b-square attacked", "4k3/8/8/8/8/8/1r6/R3K2R w KQ -",
     Expect::Has, " O-O-O"},
    {"queen-side castling across an attacked d-square", "4k3/8/8/8/8/8/3r4/R3K2R w KQ -",
     Expect::Lacks, " O-O-O"},
    {"no castling out of check", "4k3/8/8/8/8/8/4r3/R3K2R w KQ -", Expect::Lacks, " O-O-O"},
    {"castling that checks with the rook", "5k2/8/8/8/8/8/8/4K2R w K -", Expect::Has, " O-O +"},
    {"Black castles on its own rank", "r3k2r/8/8/8/8/8/8/4K3 b kq -", Expect::Has, " O-O-O"},
    {"a lost right stays lost", "r3k2r/8/8/8/8/8/8/4K3 b q -", Expect::Lacks, " O-O"},
    {"promotion capture that checks", "3r2k1/4P3/8/8/8/8/8/4K3 w - -", Expect::Has, " e7xd8 =Q +"},
    {"knight promotion capture that does not check", "3r2k1/4P3/8/8/8/8/8/4K3 w - -", Expect::Has,
     " e7xd8 =N"},
    {"black promotion onto the first rank", "4k3/8/8/8/8/8/p7/4K3 b - -", Expect::Has,
     " a2-a1 =Q +"},
    {"a rook pinned on the file slides along it", "4k3/4r3/8/8/8/8/4R3/4K3 w - -", Expect::Has,
     "Re2xe7 +"},
    {"but not off it", "4k3/4r3/8/8/8/8/4R3/4K3 w - -", Expect::Lacks, "Re2-d2"},
    {"a pinned knight stays", "4k3/4r3/8/8/8/8/4N3/4K3 w - -", Expect::NoMovesFrom, "Ne2"},
    {"in double check only the king moves", "4k3/8/8/8/8/5n2/4r3/R3K3 w - -", Expect::NoMovesFrom,
     "Ra1"},
    {"a discovered check is marked", "4k3/8/8/8/8/8/4N3/4R1K1 w - -", Expect::Has, "Ne2-c3 +"},
    {"a white pawn on the first rank does not move", "4k3/8/8/8/8/8/8/P3K3 w - -",
     Expect::NoMovesFrom, " a1"},
    {"a white pawn on the last rank does not move", "P3k3/8/8/8/8/8/8/4K3 w - -",
     Expect::NoMovesFrom, " a8"},
    {"a pawn on the first rank still attacks", "8/8/8/8/8/2k5/8/P3K3 b - -", Expect::Lacks,
     "Kc3-b2"},
    {"a black pawn on its first rank does not move", "p3k3/8/8/8/8/8/8/4K3 b - -",
     Expect::NoMovesFrom, " a8"},
    {"a black pawn on the last rank does not move", "4k3/8/8/8/8/8/8/p3K3 b - -",
     Expect::NoMovesFrom, " a1"},
    {"the first king found counts", "4k3/4r3/8/8/8/8/8/K3K3 w - -", Expect::Has, "Ka1-a2"},
    {"two kings of each side", "k3k3/8/8/8/8/8/8/K3K3 w - -", Expect::Has, "Ke1-e2"},
    {"no white king", "4k3/8/8/8/8/8/4P3/8 w - -", Expect::Fails, "No White King"},
    {"no black king", "8/8/8/8/8/8/8/4K3 w - -", Expect::Fails, "No Black King"},
    {"a king-side right without its rook", "4k3/8/8/8/8/8/8/4K3 w K -", Expect::Fails,
     "No KR to castle with"},
    {"a queen-side right without its rook", "4k3/8/8/8/8/8/8/4K3 w Q -", Expect::Fails,
     "No QR to castle with"},
    {"a black right without its rook", "4k3/8/8/8/8/8/8/4K3 b k -", Expect::Fails,
     "No KR to castle with"},
    {"the king of the side not to move can be taken", "4k3/8/8/8/8/8/4R3/4K3 w - -", Expect::Fails,
     "No Black King"},
    {"taking that king would bare one's own", "4k3/8/8/8/K3R2r/8/8/8 w - -", Expect::Lacks,
     "Re4xe8"},
};

TEST(MoveGenerator, TargetedPositions) {
    for (const TargetedCase& c : kTargeted) {
        SCOPED_TRACE(c.quirk);
        const Position position = testing::PositionFromFen(c.fen);
        // An EXPECT, so a mismatch with the oracle still lets the row's own expectation be
        // checked. The oracle alone could share a mistake with the generator; the expected text is
        // written by hand and does not depend on either.
        EXPECT_TRUE(SameAsReference(position));
        const Outcome outcome = Attempt(GenerateLegalMoves, position);
        // A stopped generator has no moves to search, so the error text settles the row. It must
        // match exactly.
        if (c.expect == Expect::Fails) {
            EXPECT_EQ(outcome.error, c.text);
            continue;
        }
        // Unlike the checks above, this one ends the whole test, because the move checks below
        // mean nothing after an unexpected error.
        ASSERT_EQ(outcome.error, "");
        const std::vector<std::string> texts = Texts(outcome.moves);
        // Both flags are collected in one pass. For the text "Ne2", an entry "Ne2-c3 +" sets the
        // prefix flag but not the exact one.
        bool has = false, fromSquare = false;
        for (const std::string& text : texts) {
            has = has || text == c.text;
            fromSquare = fromSquare || text.starts_with(c.text);
        }
        switch (c.expect) {
            case Expect::Has:
                EXPECT_TRUE(has) << Join(texts);
                break;
            case Expect::Lacks:
                EXPECT_FALSE(has) << Join(texts);
                break;
            case Expect::NoMovesFrom:
                EXPECT_FALSE(fromSquare) << Join(texts);
                // Without this an empty list would satisfy the expectation trivially. The position
                // must have moves, just none from the named square.
                EXPECT_FALSE(texts.empty());
                break;
            // Not reached, since such rows have already continued; the label keeps the switch
            // complete over the enumeration.
            case Expect::Fails:
                break;
        }
    }
}

// Board states no game reaches, set directly: the generator must still do what making and
// testing each candidate does.
TEST(MoveGenerator, ImpossibleBoardStatesFollowTheReference) {
    // White pawns on b5 and d5 both stand beside the c-file, so each could attempt the capture.
    // The file is set by hand because the FEN names no en-passant square.
    Position strayEnPassant = testing::PositionFromFen("4k3/8/8/1P1P4/8/8/8/4K3 w - -");
    strayEnPassant.EnPassantFile = 3;  // no black pawn on c5
    EXPECT_TRUE(SameAsReference(strayEnPassant));

    // A black knight stands on c6, the square the b5 pawn would land on en passant, so an ordinary
    // capture there is possible as well.
    Position coveredPassage = testing::PositionFromFen("4k3/8/2n5/1Pp5/8/8/8/4K3 w - -");
    coveredPassage.EnPassantFile = 3;  // the square behind the pawn is occupied
    EXPECT_TRUE(SameAsReference(coveredPassage));

    // The corner is not empty here: h1 holds a black rook, which also gives check along the rank,
    // while White still claims the king-side right.
    Position enemyRookInCorner = testing::PositionFromFen("4k3/8/8/8/8/8/8/4K2r w K -");
    EXPECT_TRUE(SameAsReference(enemyRookInCorner));

    // Both rooks are at home and both rights are claimed, but the king stands on f1.
    Position kingOffItsSquare = testing::PositionFromFen("4k3/8/8/8/8/8/8/R4K1R w KQ -");
    EXPECT_TRUE(SameAsReference(kingOffItsSquare));
}

// Random placements: any number of kings, pawns on every rank, castling bits that fit the
// board or not, en-passant files that fit or not; half of each kind is the usual sort.
Position RandomPlacement(std::mt19937& rng) {
    Position p;
    ClearBoard(p);
    auto square = [&] {
        // The braces make the file be drawn before the rank, so a seed gives the same board under
        // any compiler. In a plain call the order of the two draws would be unspecified.
        return std::pair{static_cast<int>(rng() % 8) + 1, static_cast<int>(rng() % 8) + 1};
    };
    // Draws squares until one is empty. At most 25 pieces are ever placed (six at home and 19
    // others), so the loop always finds room among the 64.
    auto place = [&](PieceCode code) {
        for (;;) {
            const auto [f, r] = square();
            if (p.At(f, r) == piece::Empty) {
                p.Put(f, r, code);
                return;
            }
        }
    };
    // Nine times in ten each side has one king. Otherwise each side gets none, one or two, which
    // reaches the missing-king errors and the boards with several kings.
    const bool usualKings = rng() % 10 != 0;
    const int whiteKings = usualKings ? 1 : static_cast<int>(rng() % 3);
    const int blackKings = usualKings ? 1 : static_cast<int>(rng() % 3);
    // In this branch the counts drawn above are not used: each side has exactly one king, on its
    // e-file square.
    if (rng() % 2 == 0) {  // kings and rooks at home, so castling comes into play
        p.Put(5, 1, piece::WhiteKing);
        p.Put(5, 8, piece::BlackKing);
        for (int file : {1, 8}) {
            // Each rook is left out one time in four, so a castling right can meet an empty corner
            // and the error that goes with it.
            if (rng() % 4 != 0) p.Put(file, 1, piece::WhiteRook);
            if (rng() % 4 != 0) p.Put(file, 8, piece::BlackRook);
        }
    } else {
        for (int i = 0; i < whiteKings; ++i)
            place(piece::WhiteKing);
        for (int i = 0; i < blackKings; ++i)
            place(piece::BlackKing);
    }
    const int others = static_cast<int>(rng() % 20);
    for (int i = 0; i < others; ++i) {
        const bool pawn = rng() % 2 == 0;
        // Codes 2 to 5 are rook, knight, bishop and queen, and adding 6 gives Black's piece: a
        // white knight is 3 and a black one 9. Kings are never drawn here, so the number of kings
        // decided above stands.
        const PieceCode white = pawn ? piece::WhitePawn : static_cast<PieceCode>(2 + rng() % 4);
        place(rng() % 2 == 0 ? white : static_cast<PieceCode>(white + 6));
    }
    // Two ply counts are enough to vary the side to move.
    p.PlyCount = static_cast<std::int32_t>(rng() % 2);
    // A third of the boards get an arbitrary pattern of the six bits. The rest split evenly
    // between 0, nothing lost, and 63, everything lost.
    p.CastlingState = rng() % 3 == 0 ? rng() % 64 : (rng() % 2 == 0 ? 0u : 63u);
    // Values run from 0 to 8, where 0 names no file. The pawns are not consulted, so the file
    // often has no pawn to take.
    if (rng() % 3 == 0) p.EnPassantFile = static_cast<std::int32_t>(rng() % 9);
    return p;
}

TEST(MoveGenerator, RandomPlacementsMatchTheReference) {
    // A fixed seed makes the run repeatable. Each placement consumes a varying number of draws, so
    // reproducing number i means generating those before it too.
    std::mt19937 rng(20240611);
    for (int i = 0; i < 10000; ++i) {
        const Position position = RandomPlacement(rng);
        ASSERT_TRUE(SameAsReference(position)) << "placement " << i;
        const Outcome listed = Attempt(GenerateLegalMoves, position);
        // Perft is called here without a handler, so boards on which the generator stopped are
        // passed over. For the sampled boards, SamePerftAsReference below compares errors as well.
        if (listed.error.empty()) {
            ASSERT_EQ(Perft(position, 1), listed.moves.size()) << Describe(position);
        }
        // Depth 2 also counts the replies to each move, which costs far more, so one placement in
        // ten is taken.
        if (i % 10 == 0) {
            ASSERT_TRUE(SamePerftAsReference(position, 2)) << "placement " << i;
        }
    }
}

// The moves between two squares are the list's entries for them, check flags included, on
// boards of either form; every square of the side to move is tried against every square.
TEST(MoveGenerator, MovesBetweenTwoSquaresAreTheListsEntriesForThem) {
    std::mt19937 rng(99);
    for (int i = 0; i < 300; ++i) {
        const Position position = RandomPlacement(rng);
        const Outcome listed = Attempt(GenerateLegalMoves, position);
        // A board that stops the generator has no list to pick entries from.
        if (!listed.error.empty()) continue;
        for (int fromFile = 1; fromFile <= 8; ++fromFile) {
            for (int fromRank = 1; fromRank <= 8; ++fromRank) {
                const PieceCode piece = position.At(fromFile, fromRank);
                const bool own = position.SideToMove() == Colour::White ? IsWhitePiece(piece)
                                                                        : IsBlackPiece(piece);
                if (!own) continue;
                // Targets are numbered file by file: 20 is 20 / 8 + 1 = 3 and 20 % 8 + 1 = 5,
                // which is c5. The from-square itself and unreachable squares are included, and
                // for those the expected result is an empty list.
                for (int to = 0; to < 64; ++to) {
                    const int toFile = to / 8 + 1;
                    const int toRank = to % 8 + 1;
                    // More than one entry can fit a pair of squares: a pawn going from e7 to e8
                    // has four, one for each promotion piece. They are collected in list order,
                    // and the comparison below requires that order.
                    std::vector<LegalMove> expected;
                    for (const LegalMove& legal : listed.moves) {
                        const Move& m = legal.move;
                        if (m.FromFile == fromFile && m.FromRank == fromRank &&
                            m.ToFile == toFile && m.ToRank == toRank)
                            expected.push_back(legal);
                    }
                    ASSERT_EQ(LegalMovesBetween(position, fromFile, fromRank, toFile, toRank),
                              expected)
                        << Describe(position) << " from " << SquareName(fromFile, fromRank)
                        << " to " << SquareName(toFile, toRank);
                }
            }
        }
    }
}

// Random games from the standard test positions, compared at every ply.
TEST(MoveGenerator, RandomGamesMatchTheReference) {
    const char* const starts[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -",
        "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ -",
        "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - -",
        "4k3/pppppppp/8/8/8/8/PPPPPPPP/4K3 w - -",  // pawns only: promotions and en passant
    };
    // One generator serves all the games, so the 25 games from a start differ from each other, and
    // changing the starts or the counts changes the games that follow.
    std::mt19937 rng(7);
    for (const char* fen : starts) {
        for (int game = 0; game < 25; ++game) {
            Position position = testing::PositionFromFen(fen);
            // The limit ends games that would otherwise shuffle pieces on; no draw rule is applied
            // here.
            for (int ply = 0; ply < 250; ++ply) {
                ASSERT_TRUE(SameAsReference(position)) << fen << " game " << game << " ply " << ply;
                const std::vector<LegalMove> moves = GenerateLegalMoves(position);
                // Perft counts the moves where the list spells them out: the two must agree.
                ASSERT_EQ(Perft(position, 1), moves.size()) << Describe(position);
                // Mate or stalemate. Leaving the loop here also protects the next line, where the
                // remainder by a size of zero would be undefined.
                if (moves.empty()) break;
                ApplyMove(position, moves[rng() % moves.size()].move, 0);
            }
        }
    }
}

// --- The games of the benchmark file, replayed from their move texts ---

using test_support::FileGame;
using test_support::GamesOf;
using test_support::MatchToken;

TEST(MoveGenerator, SampleGamesMatchTheReference_Deep) {
    std::ifstream in(QOR_SAMPLE_GAMES, std::ios::binary);
    ASSERT_TRUE(in) << "no sample games at " << QOR_SAMPLE_GAMES
                    << ": build the target sample_games";
    const auto games = GamesOf(in);
    // Guards against a truncated or misread file, with which the loop below would pass after
    // checking little or nothing.
    ASSERT_GT(games.size(), 1000u);
    int castlings = 0, enPassants = 0, underPromotions = 0, setUps = 0;
    for (std::size_t g = 0; g < games.size(); ++g) {
        // A game without a FEN starts from the initial position.
        Position position =
            games[g].fen.empty() ? InitialPosition() : testing::PositionFromFen(games[g].fen);
        setUps += !games[g].fen.empty();
        const std::vector<std::string>& moves = games[g].moves;
        for (std::size_t ply = 0; ply < moves.size(); ++ply) {
            ASSERT_TRUE(SameAsReference(position)) << "game " << g + 1 << " ply " << ply;
            // The move is looked up in the fast generator's own list, so a token it cannot find
            // ends the test: the rest of the game could not be replayed.
            const auto move = MatchToken(GenerateLegalMoves(position), moves[ply]);
            ASSERT_TRUE(move.has_value()) << "game " << g + 1 << ": " << moves[ply];
            const MoveKind kind = move->move.Kind;
            castlings += kind == MoveKind::CastleKingSide || kind == MoveKind::CastleQueenSide;
            enPassants += kind == MoveKind::EnPassant;
            // Code 5 is the queen, so this counts promotions to rook, bishop or knight. The first
            // test short-circuits, so the promoted type is asked of promotions alone.
            underPromotions += IsPromotion(kind) && PromotedType(kind) != 5;
            ApplyMove(position, move->move, 0);
        }
        // The loop compares the position before each move, so the one after the last move needs
        // its own check. Games often end there in mate, where the list is empty.
        ASSERT_TRUE(SameAsReference(position)) << "game " << g + 1 << " final position";
    }
    // The replay has met every special move many times, and games from set-up boards.
    EXPECT_GT(castlings, 500);
    EXPECT_GT(enPassants, 100);
    EXPECT_GT(underPromotions, 100);
    EXPECT_GT(setUps, 100);
}

}  // namespace
}  // namespace qor
