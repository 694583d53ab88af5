// The engine's moves checked against our own rules, and a game's path told to the engine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/position_codes.h"
#include "engine/engine_moves.h"
#include "game/game_tree.h"
#include "platform/headless_platform.h"
#include "support/fen_position.h"
#include "support/played_moves.h"

namespace qor::engine {
namespace {

using qor::testing::PositionFromFen;

std::vector<std::string> Sans(const CheckedLine& line) {
    std::vector<std::string> sans;
    for (const LineMove& move : line.moves)
        sans.push_back(SanText(move));
    return sans;
}

constexpr const char* kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
// Both sides may castle either way.
constexpr const char* kCastles = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
// White's pawn on b7 can go to b8 or take on a8 or c8.
constexpr const char* kPromotions = "r1n1k3/1P6/8/8/8/8/8/4K3 w - - 0 1";
// Black has just played d7-d5 beside the pawn on e5.
constexpr const char* kEnPassant = "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1";

TEST(EngineMoves, LegalMovesAreReadAndIllegalOnesEndTheLine) {
    struct Row {
        const char* fen;
        std::vector<std::string> sent;
        std::vector<std::string> sans;
        std::string illegal;
    };
    const Row rows[] = {
        {kStart, {"e2e4", "e7e5", "g1f3", "b8c6", "f1b5"}, {"e4", "e5", "Nf3", "Nc6", "Bb5"}, ""},
        // A move of the wrong side, a move into nothing, a word that is no move.
        {kStart, {"e2e4", "e2e4"}, {"e4"}, "e2e4"},
        {kStart, {"e2e5"}, {}, "e2e5"},
        {kStart, {"g1f3", "xyzzy", "e7e5"}, {"Nf3"}, "xyzzy"},
        {kStart, {"0000"}, {}, "0000"},
        // Castling as the king's two squares, and as the king taking its rook.
        {kCastles, {"e1g1", "e8c8"}, {"O-O", "O-O-O"}, ""},
        {kCastles, {"e1a1", "e8h8"}, {"O-O-O", "O-O"}, ""},
        // A promotion needs its piece letter, and only a pawn move may have one.
        {kPromotions, {"b7a8q"}, {"bxa8=Q"}, ""},
        {kPromotions, {"b7c8n"}, {"bxc8=N"}, ""},
        {kPromotions, {"b7b8r"}, {"b8=R"}, ""},
        {kPromotions, {"b7a8"}, {}, "b7a8"},
        {kPromotions, {"e1f1q"}, {}, "e1f1q"},
        {kEnPassant, {"e5d6", "e8d7"}, {"exd6", "Kd7"}, ""},
        // The move that gives mate carries its check in the short form.
        {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", {"a1a8"}, {"Ra8#"}, ""},
        {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", {"a1a7"}, {"Ra7"}, ""},
        {"6k1/6pp/8/8/8/8/8/R5K1 w - - 0 1", {"a1a8"}, {"Ra8+"}, ""},
    };
    for (const Row& row : rows) {
        const CheckedLine line = CheckEngineMoves(PositionFromFen(row.fen), row.sent);
        EXPECT_EQ(Sans(line), row.sans) << row.fen << " " << row.sent.front();
        EXPECT_EQ(line.illegalMove, row.illegal) << row.fen << " " << row.sent.front();
    }
}

TEST(EngineMoves, UciTextOfOurMoves) {
    const CheckedLine line = CheckEngineMoves(PositionFromFen(kCastles), {"e1a1", "e8h8"});
    ASSERT_EQ(line.moves.size(), 2u);
    EXPECT_EQ(line.moves[0].uci, "e1c1");
    EXPECT_EQ(line.moves[1].uci, "e8g8");
    const CheckedLine promotion = CheckEngineMoves(PositionFromFen(kPromotions), {"b7a8r"});
    ASSERT_EQ(promotion.moves.size(), 1u);
    EXPECT_EQ(promotion.moves[0].uci, "b7a8r");
    EXPECT_EQ(promotion.moves[0].longForm, " b7xa8 =R");
}

TEST(EngineMoves, ShownInTheUsersNotation) {
    const CheckedLine line = CheckEngineMoves(PositionFromFen(kStart), {"g1f3", "g8f6", "e2e4"});
    EXPECT_EQ(ShownLine(line.moves, 0, true, MoveLanguage::English), "1. Nf3 Nf6 2. e4");
    EXPECT_EQ(ShownLine(line.moves, 0, false, MoveLanguage::Deutsch), "1. Sg1-f3 Sg8-f6 2. e2-e4");
    const CheckedLine black =
        CheckEngineMoves(PositionFromFen("4k3/8/8/8/8/8/4P3/4K3 b - - 0 1"), {"e8d7", "e2e4"});
    EXPECT_EQ(ShownLine(black.moves, 21, true, MoveLanguage::Francais), "11... Rd7 12. e4");
}

class EnginePathTest : public ::testing::Test {
  protected:
    HeadlessPlatform platform;
    Session session{platform};
};

TEST_F(EnginePathTest, StartAndMovesOfAGame) {
    NewGame(session, false);
    RebuildLegalMoves(session);
    test_support::PlayMoves(session, {"e4", "e5", "Nf3", "Nc6", "Bc4", "Nf6", "O-O"});
    const GamePath path = PathToNode(session.game, *session.app.currentNode);
    EXPECT_EQ(path.startFen, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    EXPECT_EQ(path.moves,
              (std::vector<std::string>{"e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "g8f6", "e1g1"}));
    EXPECT_TRUE(path.position == session.position);

    const GamePath atRoot = PathToNode(session.game, *session.app.rootNode);
    EXPECT_TRUE(atRoot.moves.empty());
}

TEST_F(EnginePathTest, SetUpStartIsTheEnginesStart) {
    PrepareSetUpState(session);
    ASSERT_EQ(ReadFenLine(session, "4k3/8/8/8/8/8/4P3/4K3 b - - 0 1"), FenOutcome::Read);
    const SetUpCheck check = CheckSetUp(session);
    ASSERT_EQ(check.verdict, SetUpVerdict::Accepted);
    session.app.setUpMode = false;
    session.tree.SetUpStart = true;
    session.position.CastlingState = check.castlingState;
    NewGame(session, false);
    RebuildLegalMoves(session);
    test_support::PlayMoves(session, {"Kd7", "e4"});
    const GamePath path = PathToNode(session.game, *session.app.currentNode);
    EXPECT_TRUE(path.startFen.starts_with("4k3/8/8/8/8/8/4P3/4K3 b - -")) << path.startFen;
    EXPECT_EQ(path.moves, (std::vector<std::string>{"e8d7", "e2e4"}));
}

}  // namespace
}  // namespace qor::engine
