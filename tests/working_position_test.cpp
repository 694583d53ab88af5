// The working position against the mailbox board: moves made in place and taken back, legal
// moves from it, positions the bitboard form does not take, and the move type it works with.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/fatal_error.h"
#include "core/movegen.h"
#include "core/movegen_trial.h"
#include "core/working_position.h"
#include "support/fen_position.h"
#include "support/sample_game_moves.h"

namespace qor {
namespace {

// Every field of the bitboard form, so that a stray bit left by a make or unmake shows.
void ExpectSameBitboards(const bitboard::BitboardPosition& a, const bitboard::BitboardPosition& b,
                         const std::string& where) {
    EXPECT_EQ(a.byType, b.byType) << where;
    EXPECT_EQ(a.byColour, b.byColour) << where;
    EXPECT_EQ(a.squares, b.squares) << where;
    EXPECT_EQ(a.castlingState, b.castlingState) << where;
    EXPECT_EQ(a.enPassantFile, b.enPassantFile) << where;
    EXPECT_EQ(a.sideToMove, b.sideToMove) << where;
}

// The working position stands where the mailbox, made move by move with ApplyMove, stands.
void ExpectAt(const WorkingPosition& working, const Position& board, const std::string& where) {
    ASSERT_EQ(working.ToPosition(), board) << where;
    const auto fresh = bitboard::ToBitboardPosition(board);
    ASSERT_EQ(working.Fast().has_value(), fresh.has_value()) << where;
    if (fresh) ExpectSameBitboards(*working.Fast(), *fresh, where);
}

TEST(WorkingPosition, FollowsTheBoardAlongTheSampleGamesAndTakesEveryMoveBack) {
    std::ifstream in(QOR_SAMPLE_GAMES, std::ios::binary);
    ASSERT_TRUE(in) << "no sample games at " << QOR_SAMPLE_GAMES
                    << ": build the target sample_games";
    const auto games = test_support::GamesOf(in);
    ASSERT_GT(games.size(), 1000u);
    int castlings = 0, enPassants = 0, promotions = 0;
    std::vector<Position> before;
    std::vector<LegalMove> moves;
    for (std::size_t g = 0; g < games.size(); ++g) {
        Position board =
            games[g].fen.empty() ? InitialPosition() : testing::PositionFromFen(games[g].fen);
        WorkingPosition working(board);
        before.clear();
        for (std::size_t ply = 0; ply < games[g].moves.size(); ++ply) {
            const std::string where = "game " + std::to_string(g + 1) + " ply " +
                                      std::to_string(ply) + " " + games[g].moves[ply];
            ExpectAt(working, board, where);
            working.LegalMoves(moves);
            ASSERT_EQ(moves, GenerateLegalMoves(board)) << where;
            const auto legal = test_support::MatchToken(moves, games[g].moves[ply]);
            ASSERT_TRUE(legal.has_value()) << where;
            ASSERT_TRUE(working.IsLegal(legal->move)) << where;
            castlings += legal->move.IsCastle();
            enPassants += legal->move.Kind == MoveKind::EnPassant;
            promotions += IsPromotion(legal->move.Kind);
            before.push_back(board);
            working.Make(legal->move);
            ApplyMove(board, legal->move, 0);
        }
        ExpectAt(working, board, "game " + std::to_string(g + 1) + " end");
        ASSERT_EQ(working.Depth(), before.size());
        while (!before.empty()) {
            working.Unmake();
            ExpectAt(working, before.back(),
                     "game " + std::to_string(g + 1) + " back to ply " +
                         std::to_string(before.size() - 1));
            before.pop_back();
        }
        if (::testing::Test::HasFailure()) return;
    }
    EXPECT_GT(castlings, 500);
    EXPECT_GT(enPassants, 100);
    EXPECT_GT(promotions, 100);
}

// Boards outside the bitboard form are kept as a mailbox, where the moves are made and tested
// one by one; a move that brings the board back into the form, and its unmake, cross over.
struct OddBoardCase {
    const char* name;
    const char* fen;
    Move move;
    bool fastAfter;  // the move brings the board into the bitboard form
};

const OddBoardCase kOddBoards[] = {
    {"TwoWhiteKings", "4k3/8/8/8/8/8/8/K3K3 w - - 0 1", {MoveKind::Plain, 1, 1, 2, 1}, false},
    {"CheckedSideComesToMove",
     "4k3/8/8/8/8/8/8/4RK2 w - - 0 1",
     {MoveKind::Plain, 6, 1, 7, 1},
     true},
    {"RookLeavesTheCheckOfTheSideNotToMove",
     "4k3/8/8/8/8/8/8/4RK2 w - - 0 1",
     {MoveKind::Plain, 5, 1, 1, 1},
     true},
    {"KingStepsAsideWhileTheOtherIsInCheck",
     "4k3/8/8/8/8/8/8/r3K3 b - - 0 1",
     {MoveKind::Plain, 5, 8, 4, 7},
     true},
};

class WorkingPositionOddBoards : public ::testing::TestWithParam<OddBoardCase> {};

// The legal moves, or the FatalError text the generator stops with (a king that can be taken
// is a board no generation finishes on).
template <class Generate>
std::pair<std::vector<LegalMove>, std::string> MovesOrStop(Generate generate) {
    try {
        return {generate(), ""};
    } catch (const FatalError& error) {
        return {{}, error.what()};
    }
}

TEST_P(WorkingPositionOddBoards, AreKeptAsAMailboxAndComeBackOnUnmake) {
    const OddBoardCase& c = GetParam();
    const Position start = testing::PositionFromFen(c.fen);
    WorkingPosition working(start);
    EXPECT_FALSE(working.Fast().has_value());
    EXPECT_EQ(MovesOrStop([&] { return working.LegalMoves(); }),
              MovesOrStop([&] { return TrialLegalMoves(start); }));

    Position board = start;
    working.Make(c.move);
    ApplyMove(board, c.move, 0);
    EXPECT_EQ(working.ToPosition(), board);
    EXPECT_EQ(working.Fast().has_value(), c.fastAfter);
    EXPECT_EQ(MovesOrStop([&] { return working.LegalMoves(); }),
              MovesOrStop([&] { return GenerateLegalMoves(board); }));

    working.Unmake();
    EXPECT_EQ(working.ToPosition(), start);
    EXPECT_FALSE(working.Fast().has_value());
    EXPECT_EQ(working.Depth(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, WorkingPositionOddBoards, ::testing::ValuesIn(kOddBoards),
                         [](const auto& info) { return std::string(info.param.name); });

// Moves the rules do not allow, as a tree built by hand may hold: MakeAny makes them as the
// mailbox does, and a missing piece is the mailbox's FatalError with the node's Id.
struct AnyMoveCase {
    const char* name;
    const char* fen;
    Move move;
    const char* fatal;  // the FatalError text, or "" when the move is made
};

const AnyMoveCase kAnyMoves[] = {
    {"KnightLikeARook", "4k3/8/8/8/8/8/8/1N2K3 w - - 0 1", {MoveKind::Plain, 2, 1, 2, 7}, ""},
    {"PieceOfTheSideNotToMove",
     "4k3/8/8/8/8/8/8/1n2K3 w - - 0 1",
     {MoveKind::Plain, 2, 1, 3, 3},
     ""},
    {"KingTaken", "4k3/8/8/8/8/8/4Q3/4K3 w - - 0 1", {MoveKind::Capture, 5, 2, 5, 8}, ""},
    {"IntoCheck", "4k3/8/8/8/8/8/4r3/4K3 w - - 0 1", {MoveKind::Plain, 5, 1, 5, 2}, ""},
    {"EnPassantWithoutAPawn",
     "4k3/8/8/4P3/8/8/8/4K3 w - - 0 1",
     {MoveKind::EnPassant, 5, 5, 4, 6},
     ""},
    {"EmptySquare",
     "4k3/8/8/8/8/8/8/4K3 w - - 0 1",
     {MoveKind::Plain, 4, 4, 4, 5},
     "7:d4 Nothing on this square"},
    {"CastlingWithoutItsRook",
     "4k3/8/8/8/8/8/8/4K3 w - - 0 1",
     {MoveKind::CastleKingSide, 5, 1, 7, 1},
     "No KR to castle with"},
};

class WorkingPositionAnyMove : public ::testing::TestWithParam<AnyMoveCase> {};

TEST_P(WorkingPositionAnyMove, IsMadeAsTheMailboxMakesIt) {
    const AnyMoveCase& c = GetParam();
    const Position start = testing::PositionFromFen(c.fen);
    for (bool keep : {true, false}) {
        WorkingPosition working(start);
        Position board = start;
        if (*c.fatal != '\0') {
            try {
                keep ? working.MakeAny(c.move, 7) : working.AdvanceAny(c.move, 7);
                ADD_FAILURE() << "no FatalError";
            } catch (const FatalError& error) {
                EXPECT_EQ(std::string(error.what()), c.fatal);
            }
            EXPECT_EQ(working.ToPosition(), start);
            EXPECT_EQ(working.Depth(), 0u);
            continue;
        }
        keep ? working.MakeAny(c.move, 7) : working.AdvanceAny(c.move, 7);
        ApplyMove(board, c.move, 7);
        ExpectAt(working, board, keep ? "made" : "advanced");
        if (keep) {
            working.Unmake();
            EXPECT_EQ(working.ToPosition(), start);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WorkingPositionAnyMove, ::testing::ValuesIn(kAnyMoves),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WorkingPosition, UnmakeWithNothingMadeLeavesThePosition) {
    WorkingPosition working(InitialPosition());
    working.Unmake();
    EXPECT_EQ(working.ToPosition(), InitialPosition());
}

// Moves as values: every legal move of positions rich in special moves has its own key, and
// the order and the hash agree with equality.
TEST(MoveValue, KeysHashesAndOrderTellEveryLegalMoveApart) {
    const char* fens[] = {
        "r3k2r/1P4P1/8/2pP4/8/8/1p4p1/R3K2R w KQkq c6 0 1",
        "r3k2r/1P4P1/8/8/2Pp4/8/1p4p1/R3K2R b KQkq c3 0 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    };
    for (const char* fen : fens) {
        const std::vector<LegalMove> moves = GenerateLegalMoves(testing::PositionFromFen(fen));
        std::set<Move> ordered;
        std::unordered_set<Move> hashed;
        std::set<std::uint32_t> keys;
        for (const LegalMove& legal : moves) {
            const Move& m = legal.move;
            EXPECT_TRUE(m.IsSet());
            EXPECT_EQ(MoveBetween(m.FromSquare(), m.ToSquare(), m.Kind), m);
            ordered.insert(m);
            hashed.insert(m);
            keys.insert(m.Key());
        }
        EXPECT_EQ(ordered.size(), moves.size()) << fen;
        EXPECT_EQ(hashed.size(), moves.size()) << fen;
        EXPECT_EQ(keys.size(), moves.size()) << fen;
        EXPECT_EQ(hashed.count(Move{}), 0u);
    }
    EXPECT_FALSE(Move{}.IsSet());
    EXPECT_EQ(sizeof(Move), 5u);
}

}  // namespace
}  // namespace qor
