// The opening tree against an independent count: the games of a small collection are played
// with core's make-and-test generator, and the next moves of every position are counted here
// (each game once per position, the first time it gets there), positions told apart by their
// board, side to move, castling rights and an en-passant square only where a capture is
// legal. The collection has transpositions, a set-up game that meets a moved one, repeated
// positions and games shorter than the depth.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "reference/collection.h"
#include "reference/reference_index.h"
#include "reference_test_support.h"

namespace qor {
namespace {

using namespace reference;
using namespace reference_test;

// What the count keeps of one position.
struct Counted {
    // One position that has this key, kept so that the test can ask the index about it.
    Position position;
    std::int64_t games = 0;  // games that reached it, also those that ended there
    struct Figures {
        // White wins, draws and Black wins may add up to less than `games`, as "*" counts in none
        // of them. The years are kept as a sum, so the comparison is between whole numbers.
        std::int64_t games = 0, white = 0, draws = 0, black = 0, lastYear = 0, yearSum = 0;
    };
    std::map<std::string, Figures> moves;
};

// Spells out what makes two positions the same: 64 characters for the board, one for the side to
// move, four for castling and, where it applies, the en-passant square. Nothing is hashed, so
// different positions cannot share a key by chance.
std::string PlainKey(const Position& p) {
    std::string key;
    for (int file = 1; file <= 8; ++file)
        for (int rank = 1; rank <= 8; ++rank)
            key += static_cast<char>('a' + p.At(file, rank));
    key += p.SideToMove() == Colour::White ? 'w' : 'b';
    // The state's bits tell what has moved or gone, so a right exists while its bits are clear.
    // King and rook must also stand on their home squares.
    const std::uint32_t s = p.CastlingState;
    const bool wk = p.At(5, 1) == piece::WhiteKing, bk = p.At(5, 8) == piece::BlackKing;
    key += (wk && p.At(8, 1) == piece::WhiteRook &&
            !(s & (castling::WhiteKingMoved | castling::WhiteKingRookGone)))
               ? 'K'
               : '-';
    key += (wk && p.At(1, 1) == piece::WhiteRook &&
            !(s & (castling::WhiteKingMoved | castling::WhiteQueenRookGone)))
               ? 'Q'
               : '-';
    key += (bk && p.At(8, 8) == piece::BlackRook &&
            !(s & (castling::BlackKingMoved | castling::BlackKingRookGone)))
               ? 'k'
               : '-';
    key += (bk && p.At(1, 8) == piece::BlackRook &&
            !(s & (castling::BlackKingMoved | castling::BlackQueenRookGone)))
               ? 'q'
               : '-';
    // Going through the legal moves leaves out a square that no pawn can take on. After 1. Nf3 d5
    // 2. d4 nothing is added, so the key equals that of 1. d4 d5 2. Nf3; after 1. e4 d5 2. e5 f5
    // it gains "f6".
    for (const auto& m : TrialLegalMoves(p))
        if (m.move.Kind == MoveKind::EnPassant) key += SquareText(m.move.ToFile, m.move.ToRank);
    return key;
}

Position StartOf(const TestGame& g) {
    if (g.fen.empty()) return InitialPosition();
    const auto p = PositionFromFen(g.fen);
    // ASSERT cannot be used in a function that returns a value, so a bad FEN is recorded as a
    // failure and the initial position stands in.
    EXPECT_TRUE(p) << g.fen;
    return p ? *p : InitialPosition();
}

// Replays each game and enters its positions under their `PlainKey`. This is the expected side of
// the comparison and uses nothing of the index.
std::map<std::string, Counted> CountMoves(const std::vector<TestGame>& games, int depth) {
    std::map<std::string, Counted> counted;
    for (const auto& g : games) {
        Position p = StartOf(g);
        // Made anew for each game, as repetition matters within one game and not between games.
        std::set<std::string> seen;
        const int year = std::stoi(g.date.substr(0, 4));
        std::size_t ply = 0;
        // Positions from ply 0 to depth - 1 are counted. At depth 12 the twelfth move is still
        // entered, but the position after it is not.
        for (; ply < static_cast<std::size_t>(depth); ++ply) {
            const std::string key = PlainKey(p);
            const bool first = seen.insert(key).second;
            auto& c = counted[key];
            c.position = p;
            // The end of the game comes before any use of `moves[ply]`, which would read past the
            // list. The last position gets the game but no next move.
            if (ply == g.moves.size()) {
                if (first) ++c.games;
                break;
            }
            // A second visit adds nothing, not even a different move. In the knight game of
            // `Collection` the start position occurs at plies 0, 4 and 8; its Nf3 counts once and
            // the final e4 not at all.
            if (first) {
                ++c.games;
                auto& f = c.moves[g.moves[ply]];
                ++f.games;
                // The comparison adds 1 or 0.
                f.white += g.result == "1-0";
                f.draws += g.result == "1/2-1/2";
                f.black += g.result == "0-1";
                f.lastYear = std::max<std::int64_t>(f.lastYear, year);
                f.yearSum += year;
            }
            p = Played(p, {g.moves[ply]});
        }
    }
    return counted;
}

std::vector<TestGame> Collection() {
    // A fixed seed gives the same games in each run, since the standard defines the output of
    // `mt19937`. Adding or reordering a call to `random` changes all games after it.
    std::mt19937 random(20270104);
    const char* results[] = {"1-0", "0-1", "1/2-1/2", "*"};
    std::vector<TestGame> games;
    auto add = [&](std::vector<std::string> opening, const std::string& fen = {}) {
        TestGame g;
        g.fen = fen;
        g.moves = opening;
        // The opening has to be playable from the game's own start, the FEN if there is one; the
        // random moves go on from there.
        const Position after = Played(StartOf(g), opening);
        // From 0 to 49 further half-moves, so some games end within the opening and others run
        // past both tested depths.
        const auto more = RandomMoves(after, static_cast<int>(random() % 50), random);
        g.moves.insert(g.moves.end(), more.begin(), more.end());
        g.result = results[random() % 4];
        // Years run from 1990 to 2024, always four digits, as `CountMoves` needs.
        g.date = std::to_string(1990 + random() % 35) + ".03.04";
        g.white = "Player" + std::to_string(random() % 9) + ", A.";
        g.black = "Player" + std::to_string(random() % 9) + ", B.";
        games.push_back(g);
    };
    // The first six form three pairs that reach one position by different move orders. The seventh
    // leads to the board of `enPassant` below, and the empty one leaves the whole game to chance.
    const std::vector<std::vector<std::string>> openings = {{"Nf3", "d5", "d4"},
                                                            {"d4", "d5", "Nf3"},
                                                            {"d4", "Nf6", "c4", "e6"},
                                                            {"c4", "e6", "d4", "Nf6"},
                                                            {"e4", "c5", "Nf3", "d6"},
                                                            {"Nf3", "d6", "e4", "c5"},
                                                            {"e4", "d5", "e5", "f5"},
                                                            {"e4", "e5"},
                                                            {}};
    for (int i = 0; i < 160; ++i)
        add(openings[random() % openings.size()]);
    // Set up where 1. e4 d5 2. e5 f5 leads: exf6 is legal, so the square counts.
    const std::string enPassant = "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3";
    for (int i = 0; i < 6; ++i)
        add({}, enPassant);
    // Both sides may still castle either way and Black moves first, which also tries the "1..."
    // numbering.
    for (int i = 0; i < 5; ++i)
        add({}, "r3k2r/ppp2ppp/8/8/8/8/PPP2PPP/R3K2R b KQkq - 0 1");
    add({"Kd7"}, "8/8/4k3/8/2P5/8/4K3/8 b - - 0 1");
    // Knights out and back: the start position and the one after 1. Nf3 come again.
    add({"Nf3", "Nf6", "Ng1", "Ng8", "Nf3", "Nf6", "Ng1", "Ng8", "e4"});
    TestGame shortDraw;
    // Mate after five half-moves: the game ends well before either depth.
    shortDraw.moves = {"e4", "e5", "Qh5", "Ke7", "Qxe5#"};
    shortDraw.result = "1-0";
    games.push_back(shortDraw);
    return games;
}

class TreeCount : public ::testing::TestWithParam<int> {};

TEST_P(TreeCount, EveryPositionsMovesEqualTheIndependentCount) {
    const int depth = GetParam();
    Scratch scratch;
    const auto games = Collection();
    std::string pgn;
    for (const auto& g : games)
        pgn += PgnOf(g);
    WriteFile(scratch / "games.pgn", pgn);
    BuildRequest request;
    request.pgn = scratch / "games.pgn";
    request.indexFolder = scratch / "index";
    request.depth = depth;
    // More than one thread, so the figures must also come out right when the work is shared.
    request.threads = 3;
    const BuildOutcome built = BuildIndex(request);
    ASSERT_TRUE(built.outcome.ok) << ::testing::PrintToString(built.outcome.reasons);
    ASSERT_TRUE(built.unreadable.empty()) << UnreadableText(built.unreadable[0]);
    EXPECT_EQ(built.games, static_cast<std::int64_t>(games.size()));
    OpenAnswer opened = ReferenceIndex::Open(request.indexFolder);
    ASSERT_TRUE(opened.index) << ::testing::PrintToString(opened.outcome.reasons);

    const auto counted = CountMoves(games, depth);
    std::int64_t positionsStored = 0;
    for (const auto& [key, c] : counted) {
        // Each game adds one for each different position it reaches within the depth; the sum is
        // compared with `built.positions` at the end.
        positionsStored += c.games;
        const TreeAnswer tree = opened.index->Tree(c.position);
        ASSERT_TRUE(tree.outcome.ok);
        EXPECT_EQ(tree.total.games, c.games) << key;
        std::map<std::string, Counted::Figures> found;
        for (const auto& row : tree.rows) {
            auto& f = found[row.san];
            f.games = row.games;
            f.white = row.whiteWins;
            f.draws = row.draws;
            f.black = row.blackWins;
            f.lastYear = row.lastYear;
            // Turns the average back into the sum; rounding removes the floating-point error. Two
            // games of 1990 and 1995 average 1992.5, and times 2 that is 3985. This holds because
            // every game here has a year.
            f.yearSum = std::llround(row.averageYear * static_cast<double>(row.games));
        }
        // With equal sizes, finding each counted move in the answer is enough to show that the
        // index has no extra ones.
        ASSERT_EQ(found.size(), c.moves.size()) << key;
        for (const auto& [san, f] : c.moves) {
            ASSERT_TRUE(found.count(san)) << key << " lacks " << san;
            const auto& g = found[san];
            EXPECT_EQ(g.games, f.games) << key << " " << san;
            EXPECT_EQ(g.white, f.white) << key << " " << san;
            EXPECT_EQ(g.draws, f.draws) << key << " " << san;
            EXPECT_EQ(g.black, f.black) << key << " " << san;
            EXPECT_EQ(g.lastYear, f.lastYear) << key << " " << san;
            EXPECT_EQ(g.yearSum, f.yearSum) << key << " " << san;
        }
        // The limit lies well above the 174 games of the collection, so the list is never cut and
        // its length must equal the total.
        const GameListAnswer list = opened.index->Games(c.position, {}, 1000);
        EXPECT_EQ(list.total, c.games) << key;
        EXPECT_EQ(static_cast<std::int64_t>(list.rows.size()), c.games) << key;
    }
    EXPECT_EQ(built.positions, positionsStored);
}

// Depth 12 cuts most of the longer games, while 40 lets more of them reach their end inside the
// index.
INSTANTIATE_TEST_SUITE_P(Depths, TreeCount, ::testing::Values(12, 40),
                         [](const ::testing::TestParamInfo<int>& depth) {
                             // GoogleTest allows just letters, digits and underscores here. The
                             // full test name still holds a "/", which `Scratch` replaces.
                             return "Depth" + std::to_string(depth.param);
                         });

TEST(TreeCountFixtures, TheSetUpGameAndTheMovedOneMeetInOnePosition) {
    Scratch scratch;
    TestGame moved;
    // After the fourth half-move this game stands in the position of `setUp`, with exf6 possible.
    moved.moves = {"e4", "d5", "e5", "f5", "exf6"};
    TestGame setUp;
    setUp.fen = "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3";
    setUp.moves = {"Nf3"};
    // The same board without the capture: f5 was played before, so no en-passant square.
    TestGame noCapture;
    // The same FEN as above except for "-" in place of "f6".
    noCapture.fen = "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq - 0 3";
    noCapture.moves = {"d4"};
    WriteFile(scratch / "g.pgn", PgnOf(moved) + PgnOf(setUp) + PgnOf(noCapture));
    BuildRequest request;
    request.pgn = scratch / "g.pgn";
    request.indexFolder = scratch / "index";
    ASSERT_TRUE(BuildIndex(request).outcome.ok);
    auto opened = ReferenceIndex::Open(request.indexFolder);
    ASSERT_TRUE(opened.index);
    const auto tree = opened.index->Tree(*PositionFromFen(setUp.fen));
    ASSERT_EQ(tree.rows.size(), 2u);
    // One game plays exf6 and the other Nf3. The sum is checked rather than the order, as neither
    // row has more games than the other.
    EXPECT_EQ(tree.rows[0].games + tree.rows[1].games, 2);
    EXPECT_EQ(tree.total.games, 2);
    const auto other = opened.index->Tree(*PositionFromFen(noCapture.fen));
    // The game with d4 stays on its own: the same pieces without the right to take on f6 are
    // another position.
    ASSERT_EQ(other.rows.size(), 1u);
    EXPECT_EQ(other.rows[0].san, "d4");
}

}  // namespace
}  // namespace qor
