// Reading the engine's "info" and "bestmove" lines, and showing scores from White's side.
#include <gtest/gtest.h>

#include <string>

#include "engine/uci_info.h"

namespace qor::engine {
namespace {

using Unit = EngineScore::Unit;
using Bound = EngineScore::Bound;

TEST(UciInfoLine, FieldsOfAFullLine) {
    const auto info = ParseInfoLine(
        "info depth 18 seldepth 25 multipv 2 score cp -35 upperbound nodes 123456789012 nps "
        "1500000 hashfull 12 tbhits 0 time 812 pv e2e4 e7e5 g1f3 b8c6");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->depth, 18);
    EXPECT_EQ(info->selectiveDepth, 25);
    EXPECT_EQ(info->multiPv, 2);
    EXPECT_EQ(info->score, (EngineScore{Unit::Centipawns, -35, Bound::Upper}));
    EXPECT_EQ(info->nodes, 123456789012u);
    EXPECT_EQ(info->nodesPerSecond, 1500000u);
    EXPECT_EQ(info->timeMs, 812u);
    EXPECT_EQ(info->pv, (std::vector<std::string>{"e2e4", "e7e5", "g1f3", "b8c6"}));
}

TEST(UciInfoLine, OddAndBrokenLines) {
    struct Row {
        const char* line;
        std::optional<int> depth;
        std::optional<EngineScore> score;
        std::vector<std::string> pv;
    };
    const Row rows[] = {
        // The score's bound may come before its value; mate counts are signed.
        {"info score lowerbound mate -3 depth 9",
         9,
         EngineScore{Unit::MateIn, -3, Bound::Lower},
         {}},
        // A keyword without its number leaves the next keyword alone.
        {"info depth score cp 12 pv g1f3",
         std::nullopt,
         EngineScore{Unit::Centipawns, 12},
         {"g1f3"}},
        // Numbers that are no whole numbers, or too big, are not taken.
        {"info depth -4 score cp 1.5", std::nullopt, std::nullopt, {}},
        {"info depth 99999999999999999999 score cp 99999999999", std::nullopt, std::nullopt, {}},
        // Truncated: the line ends inside the score.
        {"info depth 7 score cp", 7, std::nullopt, {}},
        // The pv ends at the first word that is no move; what follows is read as keys.
        {"info pv e2e4 e7e5 string done depth 3", std::nullopt, std::nullopt, {"e2e4", "e7e5"}},
        {"info pv e2e4 z9z9 depth 4", 4, std::nullopt, {"e2e4"}},
        {"info pv e7e8q e2e4k", std::nullopt, std::nullopt, {"e7e8q"}},
        {"info pv e2e4 e7e9 depth 4", 4, std::nullopt, {"e2e4"}},  // no ninth rank
        // Tabs, CR and repeated blanks are blanks.
        {"info\tdepth  5 \t pv\te2e4\r", 5, std::nullopt, {"e2e4"}},
        // Unknown keywords and their values are passed over.
        {"info currmove e2e4 currmovenumber 1 wdl 50 900 50 depth 2", 2, std::nullopt, {}},
        {"info", std::nullopt, std::nullopt, {}},
    };
    for (const Row& row : rows) {
        const auto info = ParseInfoLine(row.line);
        ASSERT_TRUE(info) << row.line;
        EXPECT_EQ(info->depth, row.depth) << row.line;
        EXPECT_EQ(info->score, row.score) << row.line;
        EXPECT_EQ(info->pv, row.pv) << row.line;
    }
}

// Lines are numbered from 1; a 0 is no line number.
TEST(UciInfoLine, MultiPvCountsFromOne) {
    EXPECT_EQ(ParseInfoLine("info multipv 2 depth 3")->multiPv, 2);
    EXPECT_EQ(ParseInfoLine("info multipv 0 depth 3")->multiPv, std::nullopt);
}

TEST(UciInfoLine, OtherLinesAreNoInfo) {
    for (const char* line : {"", "   ", "bestmove e2e4", "infodepth 3", "readyok", "id name x"})
        EXPECT_FALSE(ParseInfoLine(line)) << line;
}

TEST(UciInfoLine, StringKeepsTheRestOfTheLine) {
    const auto info = ParseInfoLine("info depth 1 string NNUE evaluation using nn.bin enabled\r");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->text, "NNUE evaluation using nn.bin enabled");
    EXPECT_EQ(info->depth, 1);
}

TEST(UciInfoLine, HugePvIsCut) {
    std::string line = "info depth 60 score cp 0 pv";
    for (int i = 0; i < 5000; ++i)
        line += i % 2 == 0 ? " g1f3" : " f3g1";
    const auto info = ParseInfoLine(line);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->pv.size(), kMaxPvMoves);
}

TEST(UciBestMove, Lines) {
    EXPECT_EQ(ParseBestMoveLine("bestmove e2e4 ponder e7e5"), (BestMove{"e2e4", "e7e5"}));
    EXPECT_EQ(ParseBestMoveLine("bestmove (none)"), (BestMove{"(none)", ""}));
    EXPECT_EQ(ParseBestMoveLine("bestmove  g1f3 ponder"), (BestMove{"g1f3", ""}));
    EXPECT_FALSE(ParseBestMoveLine("bestmove"));
    EXPECT_FALSE(ParseBestMoveLine("info bestmove e2e4"));
}

TEST(EngineScoreText, FromWhitesSide) {
    struct Row {
        EngineScore engine;
        Colour toMove;
        const char* shown;
    };
    const Row rows[] = {
        {{Unit::Centipawns, 35}, Colour::White, "+0.35"},
        {{Unit::Centipawns, 35}, Colour::Black, "-0.35"},
        {{Unit::Centipawns, -120}, Colour::Black, "+1.20"},
        {{Unit::Centipawns, 0}, Colour::Black, "0.00"},
        {{Unit::Centipawns, -5}, Colour::White, "-0.05"},
        {{Unit::Centipawns, 1000}, Colour::White, "+10.00"},
        {{Unit::MateIn, 2}, Colour::White, "#2"},
        {{Unit::MateIn, 2}, Colour::Black, "#-2"},
        {{Unit::MateIn, -1}, Colour::Black, "#1"},
        // A lower bound for Black is an upper bound for White.
        {{Unit::Centipawns, 50, Bound::Lower}, Colour::Black, "<=-0.50"},
        {{Unit::Centipawns, 50, Bound::Upper}, Colour::White, "<=+0.50"},
        {{Unit::Centipawns, -2147483647 - 1}, Colour::White, "-21474836.48"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ScoreText(FromWhitesSide(row.engine, row.toMove)), row.shown) << row.shown;
}

}  // namespace
}  // namespace qor::engine
