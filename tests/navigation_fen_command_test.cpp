// qor fen, run in-process through the tool's dispatcher.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.h"

namespace qor::cli {
namespace {

// Output and errors are kept apart, so that a test can require one of them to be empty.
struct FenRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Takes the arguments by value because the command name is put in front of them.
FenRun QorFen(std::vector<std::string> args) {
    args.insert(args.begin(), "fen");
    std::ostringstream out;
    std::ostringstream err;
    FenRun run;
    run.status = RunQor(args, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

struct FenCommandCase {
    const char* name;
    std::vector<std::string> args;
    std::string out;
};

class QorFenCodes : public ::testing::TestWithParam<FenCommandCase> {};

TEST_P(QorFenCodes, PrintsTheFenAndBothGbrForms) {
    const FenRun run = QorFen(GetParam().args);
    // A failed run prints its error text with the assertion.
    ASSERT_EQ(run.status, kExitOk) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, GetParam().out);
}

// A bare board field is completed with \"w - - 0 1\". After 1. e4 the en passant square e3 is
// written though no black pawn can take there, and 1... Nf6 clears it and gives counters 1 and 2.
// In GBR a white piece counts 1 and a black one 3, so a queen each gives 4 and two rooks each give
// 8; the full form ends with White's and Black's number of men. The last case castles, so the king
// lands on c1 and the rook on d1.
INSTANTIATE_TEST_SUITE_P(
    Positions, QorFenCodes,
    ::testing::Values(
        FenCommandCase{"KingsAndAPawn",
                       {"4k3/8/8/8/8/8/4P3/4K3"},
                       "FEN: 4k3/8/8/8/8/8/4P3/4K3 w - - 0 1\n"
                       "GBR: 0000.10\n"
                       "GBR full: e1e8 0000.10 .e2 2/1\n"},
        FenCommandCase{"AfterADoubleStep",
                       {"e4"},
                       "FEN: rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1\n"
                       "GBR: 4888.88\n"
                       "GBR full: e1e8 4888.88 d1d8h1a1a8h8f1c1c8f8g1b1b8g8.e4h2g2f2d2c2b2a2a7b7"
                       "c7d7e7f7g7h7 16/16\n"},
        FenCommandCase{"NoEnPassantAfterAKnightMove",
                       {"e4", "Nf6"},
                       "FEN: rnbqkb1r/pppppppp/5n2/8/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 1 2\n"
                       "GBR: 4888.88\n"
                       "GBR full: e1e8 4888.88 d1d8h1a1a8h8f1c1c8f8g1b1f6b8.e4h2g2f2d2c2b2a2a7b7"
                       "c7d7e7f7g7h7 16/16\n"},
        FenCommandCase{"FieldsAsSeparateArguments",
                       {"4k3/8/8/8/8/8/8/R3K3", "w", "Q", "-", "0", "1", "O-O-O"},
                       "FEN: 4k3/8/8/8/8/8/8/2KR4 b - - 1 1\n"
                       "GBR: 0100.00\n"
                       "GBR full: c1e8 0100.00 d1 2/1\n"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(QorFen, ARefusedPositionPrintsTheProgramsMessage) {
    const FenRun run = QorFen({"4k3/8/8/8/8/8/8/8 w - - 0 1"});
    // White has no king here; standard output must stay empty so that a refusal is not taken for a
    // result.
    EXPECT_EQ(run.status, kExitRefused);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "Needs a King\n");
}

TEST(QorFen, IsListedInTheHelp) {
    std::ostringstream out;
    std::ostringstream err;
    RunQor({"help", "fen"}, out, err);
    // Searches for the usage line alone, so the rest of the help text may change freely.
    EXPECT_NE(out.str().find("fen [FEN] [MOVE...]"), std::string::npos);
}

}  // namespace
}  // namespace qor::cli
