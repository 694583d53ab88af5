// The qor tool, run in-process through its dispatcher: what it prints, on which stream, and
// its exit status.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/text_output.h"
#include "core/fatal_error.h"
#include "support/qor_run.h"

namespace qor::cli {
namespace {

using test_support::Qor;
using test_support::QorRun;

// Splits at line feeds with getline, so the line feed that ends a text adds no empty last line and
// the size of the result is the number of lines printed. An empty text gives an empty vector, on
// which at(0) throws and fails the test.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// rfind with position 0 can match at the start of a line and nowhere else, so this is a prefix
// test that does not search the rest of the line. The prefix may stop before a check sign or the
// short form.
bool HasLineStartingWith(const std::string& text, const std::string& start) {
    for (const std::string& line : Lines(text)) {
        if (line.rfind(start, 0) == 0) return true;
    }
    return false;
}

// The marker of a move that is not in the game yet, a no-break space, in UTF-8.
const std::string kNew = "\xC2\xA0";

// Takes the arguments by value, so the list held in a test case is not changed and can be used
// again for a second command or a second run.
std::vector<std::string> With(std::vector<std::string> args, const std::string& command) {
    args.insert(args.begin(), command);
    return args;
}

// Three places in the list are pinned, 0, 2 and 14, so a change in the order of generation fails
// here even when the same twenty moves come out.
TEST(QorMoves, ListsTheInitialPositionInGenerationOrderWithShortForms) {
    const QorRun run = Qor({"moves"});
    ASSERT_EQ(run.status, kExitOk) << run.err;
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 20u);
    // Entry padded to a column, then the short form from its third character on.
    EXPECT_EQ(lines[0], kNew + "  a2-a3" + std::string(10, ' ') + " a3");
    // A pawn's short form keeps a blank where a piece has its letter, " a3" against "Na3", so that
    // the squares stand under each other. The entry here has 7 characters after the marker and 10
    // blanks follow: the short form begins after 17.
    EXPECT_EQ(lines[2], kNew + " Nb1-a3" + std::string(10, ' ') + "Na3");
    EXPECT_EQ(lines[14], kNew + " Ng1-f3" + std::string(10, ' ') + "Nf3");
}

// The first position has castling on both sides and a rook capture that gives check. The second
// has two rooks on one rank that can reach the same squares, which is what makes the short form
// name a file.
TEST(QorMoves, ShowsChecksCastlingAndDisambiguation) {
    const QorRun run = Qor({"moves", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1"});
    ASSERT_EQ(run.status, kExitOk) << run.err;
    // The blank after O-O is part of the test: without it the line of O-O-O would match as well
    // and short castling could be missing unnoticed.
    EXPECT_TRUE(HasLineStartingWith(run.out, kNew + "  O-O "));
    EXPECT_TRUE(HasLineStartingWith(run.out, kNew + "  O-O-O"));
    // The check sign lengthens the entry to 9 characters, so 8 blanks follow instead of 10 and the
    // short form still begins after 17.
    EXPECT_TRUE(HasLineStartingWith(run.out, kNew + " Ra1xa8 +" + std::string(8, ' ') + "Rxa8 +"));
    const QorRun rooks = Qor({"moves", "R6R/8/8/4k3/8/8/8/4K3 w - - 0 1"});
    // The rooks on a8 and h8 both reach d8, so "Rd8" would not say which one moves and the short
    // form becomes "Rad8". On e8 the rook also checks the king on e5.
    EXPECT_TRUE(HasLineStartingWith(rooks.out, kNew + " Ra8-d8" + std::string(10, ' ') + "Rad8"));
    EXPECT_TRUE(
        HasLineStartingWith(rooks.out, kNew + " Ra8-e8 +" + std::string(8, ' ') + "Rae8 +"));
}

// Each way of writing the same moves must reach the same position, so the same list.
struct SamePositionCase {
    // Becomes the last part of the test's name, where the test library takes letters, digits and
    // underscores and wants no name twice in a suite.
    const char* name;
    // The whole argument list without the command: a FEN first if the case needs one, then the
    // moves. It must hold at least one move, because the test takes the last one off.
    std::vector<std::string> canonical;
    // Each entry is again a complete argument list, not just another spelling of the last move, so
    // earlier moves may be written differently too.
    std::vector<std::vector<std::string>> others;
};

class QorMoveForms : public ::testing::TestWithParam<SamePositionCase> {};

// Positions are compared through the printed move list: the canonical arguments are run once, and
// the output of each other spelling must equal that output byte for byte.
TEST_P(QorMoveForms, ReachTheSamePosition) {
    const SamePositionCase& c = GetParam();
    const QorRun expected = Qor(With(c.canonical, "moves"));
    ASSERT_EQ(expected.status, kExitOk) << expected.err;
    // The canonical moves were played: the list is not that of the position before them.
    std::vector<std::string> before = c.canonical;
    // With the last move taken off, the list must differ. A program that dropped the last argument
    // would otherwise give equal lists for all spellings and pass. For {"Nf3"} nothing is left,
    // and the comparison is with the initial position.
    before.pop_back();
    ASSERT_NE(expected.out, Qor(With(before, "moves")).out);
    for (const std::vector<std::string>& other : c.others) {
        const QorRun run = Qor(With(other, "moves"));
        EXPECT_EQ(run.status, kExitOk) << other.back() << ": " << run.err;
        EXPECT_EQ(run.out, expected.out) << other.back();
    }
}

// The pawn on a7 has a free square before it, and a queen on a8 gives check along the rank, so the
// spelling with "+" is a true description of the move.
const char* const kPromotion = "4k3/P7/8/8/8/8/8/4K3 w - - 0 1";
// With a rook on b8 the pawn can go straight on or capture, so the spelling has to tell a8 from
// axb8.
const char* const kCapturePromotion = "1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1";
// Black promotes on the first rank, so the rank of promotion and the side to move are both the
// other way round.
const char* const kBlackPromotion = "4k3/8/8/8/8/8/p7/4K3 b - - 0 1";

// Some spellings hold more than a move: "exd6 e.p." is one argument with a blank in it and is
// accepted, while two moves in one argument are refused in the cases further down. A check or mate
// sign may be present or absent without changing the move. In the MateSign case the canonical list
// is empty, since the mated side has no move; the comparison with the position before it shows
// that the mate was played.
INSTANTIATE_TEST_SUITE_P(
    Forms, QorMoveForms,
    ::testing::Values(
        SamePositionCase{"KnightBySanLongAndSquares",
                         {"Nf3"},
                         {{"g1f3"}, {"Ng1-f3"}, {"Ng1f3"}, {"Nf3!?"}, {"Nf3?!"}, {"g1-f3"}}},
        SamePositionCase{"Pawn", {"e4"}, {{"e2e4"}, {"e2-e4"}, {"e4!"}}},
        SamePositionCase{"PawnCapture",
                         {"e4", "d5", "exd5"},
                         {{"e4", "d5", "e4d5"}, {"e2e4", "d7d5", "e4xd5"}, {"e4", "d5", "e4-d5"}}},
        SamePositionCase{"PieceCapture",
                         {"e4", "d5", "exd5", "Qxd5"},
                         {{"e4", "d5", "exd5", "d8d5"}, {"e4", "d5", "exd5", "Qd8xd5"}}},
        SamePositionCase{"CastlingSpellings",
                         {"e4", "e5", "Nf3", "Nc6", "Bc4", "Bc5", "O-O"},
                         {{"e4", "e5", "Nf3", "Nc6", "Bc4", "Bc5", "0-0"},
                          {"e4", "e5", "Nf3", "Nc6", "Bc4", "Bc5", "o-o"},
                          {"e4", "e5", "Nf3", "Nc6", "Bc4", "Bc5", "e1g1"}}},
        SamePositionCase{"QueenSideCastlingBySquares",
                         {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "O-O-O"},
                         {{"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8"},
                          {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "0-0-0"}}},
        SamePositionCase{"EnPassant",
                         {"e4", "Nf6", "e5", "d5", "exd6"},
                         {{"e4", "Nf6", "e5", "d5", "e5d6"},
                          {"e4", "Nf6", "e5", "d5", "exd6e.p."},
                          {"e4", "Nf6", "e5", "d5", "exd6 e.p."}}},
        SamePositionCase{"Promotion",
                         {kPromotion, "a8=Q"},
                         {{kPromotion, "a8Q"},
                          {kPromotion, "a7a8q"},
                          {kPromotion, "a7a8Q"},
                          {kPromotion, "a8=Q+"},
                          {kPromotion, "a8=q"}}},
        SamePositionCase{"CapturePromotion",
                         {kCapturePromotion, "axb8=N"},
                         {{kCapturePromotion, "axb8N"}, {kCapturePromotion, "a7b8n"}}},
        SamePositionCase{"BlackPromotion",
                         {kBlackPromotion, "a1=R+"},
                         {{kBlackPromotion, "a2a1r"}, {kBlackPromotion, "a1R"}}},
        SamePositionCase{"MateSign",
                         {"e4", "e5", "Bc4", "Nc6", "Qh5", "Nf6", "Qxf7"},
                         {{"e4", "e5", "Bc4", "Nc6", "Qh5", "Nf6", "Qxf7#"},
                          {"e4", "e5", "Bc4", "Nc6", "Qh5", "Nf6", "h5f7"}}}),
    [](const ::testing::TestParamInfo<SamePositionCase>& param) { return param.param.name; });

// Compares two pieces from the same pawn by what follows. After the queen Black is to move; in the
// knight's game Black's Kd7 is added so that White is to move and the new piece's own moves are
// listed.
TEST(QorMoves, PromotesToThePieceWritten) {
    const QorRun queen = Qor({"moves", kPromotion, "a8=Q"});
    const QorRun knight = Qor({"moves", kPromotion, "a7a8n", "Kd7"});
    ASSERT_EQ(queen.status, kExitOk) << queen.err;
    ASSERT_EQ(knight.status, kExitOk) << knight.err;
    // Black to move, in check from the queen on a8.
    EXPECT_TRUE(HasLineStartingWith(queen.out, kNew + " Ke8-e7"));
    // The queen on a8 covers d8 along the eighth rank, while e7 is out of her reach. Had the pawn
    // become a knight, Kd8 would be in the list.
    EXPECT_FALSE(HasLineStartingWith(queen.out, kNew + " Ke8-d8"));
    EXPECT_TRUE(HasLineStartingWith(knight.out, kNew + " Na8-b6"));
}

// Split at its blanks, the FEN fills six arguments, and the move after them must still be taken as
// a move. The list holds a move of the white king, which shows that Black's castling was played
// and not swallowed as a field.
TEST(QorMoves, FenFieldsMayFollowAsSeparateArguments) {
    const QorRun quoted = Qor({"moves", "r3k3/8/8/8/8/8/8/4K3 b q - 0 1", "O-O-O"});
    const QorRun split = Qor({"moves", "r3k3/8/8/8/8/8/8/4K3", "b", "q", "-", "0", "1", "O-O-O"});
    ASSERT_EQ(quoted.status, kExitOk) << quoted.err;
    EXPECT_EQ(split.status, kExitOk) << split.err;
    EXPECT_EQ(split.out, quoted.out);
    EXPECT_TRUE(HasLineStartingWith(quoted.out, kNew + " Ke1-f1"));
}

// The FEN after 1. e4 d5 2. e5 f5 allows exf6 e.p. and reaches what the moves reach.
const std::string kEnPassantFen = "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3";

// The field f6 must have the same effect as the double step f7-f5 just played, so the list from
// the FEN is compared with the list reached by the moves.
TEST(QorMoves, FenEnPassantFieldAllowsTheCapture) {
    const QorRun run = Qor({"moves", kEnPassantFen});
    ASSERT_EQ(run.status, kExitOk) << run.err;
    EXPECT_TRUE(HasLineStartingWith(run.out, kNew + "  e5xf6 e.p."));
    EXPECT_EQ(run.out, Qor({"moves", "e4", "d5", "e5", "f5"}).out);
    // A target square whose capture the board does not allow is no capture.
    const QorRun stale =
        Qor({"moves", "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq c6"});
    // No pawn has just passed c6, as Black's c-pawn is still on c7, so the field is dropped
    // without a refusal. This FEN also ends after its fourth field, which is enough.
    ASSERT_EQ(stale.status, kExitOk) << stale.err;
    EXPECT_EQ(stale.out.find("e.p."), std::string::npos);
}

// Checks the field on the way out: it is written again when the capture is possible, for either
// side to move.
TEST(QorFen, EnPassantFieldOfTheFenIsWrittenBack) {
    const QorRun run = Qor({"fen", kEnPassantFen});
    ASSERT_EQ(run.status, kExitOk) << run.err;
    // The counters are not read: the set-up start counts from zero at move one.
    EXPECT_EQ(Lines(run.out).at(0),
              "FEN: rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 1");
    // The same for Black: the pawn on d4 may take the one on e4 by way of e3, so the field comes
    // back as e3.
    const QorRun black = Qor({"fen", "4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1"});
    EXPECT_EQ(Lines(black.out).at(0), "FEN: 4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1");
}

// The FEN claims both castlings, but the rook stands on g1 and there is none on a1. The claim is
// taken away with a notice on the error stream; the status stays that of success, so a script
// still gets its list.
TEST(QorMoves, AmendedCastlingIsANoticeAndTheListFollows) {
    const QorRun run = Qor({"moves", "4k3/8/8/8/8/8/8/4K1R1 w KQ - 0 1"});
    EXPECT_EQ(run.status, kExitOk);
    EXPECT_EQ(run.err, "NB Castling checks amended\n");
    EXPECT_FALSE(run.out.empty());
    // No blank after O-O this time: the prefix covers both castlings, and neither may be listed.
    EXPECT_FALSE(HasLineStartingWith(run.out, kNew + "  O-O"));
}

// A finished game is an answer and not a refusal: the status is success, the list is empty, and
// the word on the error stream tells mate from stalemate. Output that is read by another program
// thus holds moves and nothing else.
TEST(QorMoves, AnnouncesTheEndOfTheGameOnStderr) {
    const QorRun mate = Qor({"moves", "f3", "e5", "g4", "Qh4#"});
    EXPECT_EQ(mate.status, kExitOk);
    EXPECT_EQ(mate.out, "");
    EXPECT_EQ(mate.err, "Checkmate\n");
    const QorRun stalemate = Qor({"moves", "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1"});
    EXPECT_EQ(stalemate.status, kExitOk);
    EXPECT_EQ(stalemate.out, "");
    EXPECT_EQ(stalemate.err, "Stalemate\n");
}

struct RefusalCase {
    const char* name;
    // Without the command and without the depth for perft; the test puts both in front.
    std::vector<std::string> args;
    // Without the line end, which the test adds.
    std::string message;
};

class QorRefusals : public ::testing::TestWithParam<RefusalCase> {};

// Both commands must refuse the same arguments in the same words. Nothing may reach the output,
// even when the moves before the refused one were legal.
TEST_P(QorRefusals, PrintTheProgramsMessageAndExitTwo) {
    const RefusalCase& c = GetParam();
    for (const char* command : {"moves", "perft"}) {
        std::vector<std::string> args = With(c.args, command);
        // The depth goes between the command and the position: {"e5"} becomes perft 1 e5. Depth 1
        // is valid, so the refusal can come from the position or the moves alone.
        if (std::string(command) == "perft") args.insert(args.begin() + 1, "1");
        const QorRun run = Qor(args);
        EXPECT_EQ(run.status, kExitRefused) << command;
        EXPECT_EQ(run.err, c.message + "\n") << command;
        EXPECT_EQ(run.out, "") << command;
    }
}

// The messages fall into groups. A FEN with a bad character, side letter or pawn rank is quoted
// whole; wrong numbers of pieces or squares, a lacking king and a king that can be taken have
// fixed texts. Text that is no move is quoted without a number, while a move that cannot be played
// carries its place in the game: after e4 and e5 Ke3 is "2.", and Black's Ke6 after e4 is "1...".
// Nd2 is ambiguous because d4 has cleared d2 for the knights on b1 and f3.
INSTANTIATE_TEST_SUITE_P(
    Cases, QorRefusals,
    ::testing::Values(
        RefusalCase{"NoKings", {"8/8/8/8/8/8/8/8 w - - 0 1"}, "Needs a King"},
        RefusalCase{"OneKing", {"8/8/8/8/8/8/8/4K3 w - - 0 1"}, "Needs a King"},
        RefusalCase{
            "SideNotToMoveInCheck", {"4k3/8/8/8/8/8/8/4R1K1 w - - 0 1"}, "King can be taken"},
        RefusalCase{"InvalidCharacter",
                    {"4k3/8/8/8/8/8/8/4K2X w - - 0 1"},
                    "Invalid FEN : 4k3/8/8/8/8/8/8/4K2X w - - 0 1"},
        RefusalCase{"TooFewSquares", {"4k3/8/8/8/8/8/8/4K w - - 0 1"}, "Missing/excess pieces"},
        RefusalCase{"EightKingsASide",
                    {"kkkkkkkk/8/8/8/8/8/8/KKKKKKKK w - - 0 1"},
                    "Missing/excess pieces"},
        RefusalCase{"PawnOnTheLastRank",
                    {"P3k3/8/8/8/8/8/8/4K3 w - - 0 1"},
                    "Invalid FEN : P3k3/8/8/8/8/8/8/4K3 w - - 0 1"},
        RefusalCase{"SideLetterNeitherWNorB",
                    {"4k3/8/8/8/8/8/8/4K3 x - - 0 1"},
                    "Invalid FEN : 4k3/8/8/8/8/8/8/4K3 x - - 0 1"},
        RefusalCase{"IllegalMove", {"e4", "e5", "Ke3"}, "2. Ke3 is not legal here"},
        RefusalCase{"PawnCannotGoThere", {"e5"}, "1. e5 is not legal here"},
        RefusalCase{"IllegalBlackMove", {"e4", "Ke6"}, "1... Ke6 is not legal here"},
        RefusalCase{"SquaresOfNoMove", {"e2e5"}, "1. e2e5 is not legal here"},
        RefusalCase{"NotAMoveAtAll", {"hello"}, "hello is not a move"},
        RefusalCase{"NoSuchPiece", {"Zf3"}, "Zf3 is not a move"},
        RefusalCase{"OnlyAnnotation", {"!?"}, "!? is not a move"},
        RefusalCase{"MovesInOneArgument", {"e4 e5"}, "e4 e5 is not a move"},
        RefusalCase{"Ambiguous", {"d4", "d5", "Nf3", "Nf6", "Nd2"}, "3. Nd2 is ambiguous"},
        RefusalCase{"RefusedAfterTheFen",
                    {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", "Kf3"},
                    "1. Kf3 is not legal here"}),
    [](const ::testing::TestParamInfo<RefusalCase>& param) { return param.param.name; });

struct PerftCase {
    const char* name;
    // The depth comes first, then the optional FEN and the moves, as on the command line.
    std::vector<std::string> args;
    // Kept as text, since it is compared with what is printed.
    std::string count;
};

class QorPerftCounts : public ::testing::TestWithParam<PerftCase> {};

// The output must be the number and a line end with nothing around it, so that it can be read by
// another program.
TEST_P(QorPerftCounts, PrintTheLeafCount) {
    const QorRun run = Qor(With(GetParam().args, "perft"));
    ASSERT_EQ(run.status, kExitOk) << run.err;
    EXPECT_EQ(run.out, GetParam().count + "\n");
    EXPECT_EQ(run.err, "");
}

// Published counts, and the position after 1. e4 d5 2. e5 f5 from its FEN and its moves.
INSTANTIATE_TEST_SUITE_P(
    Counts, QorPerftCounts,
    ::testing::Values(
        PerftCase{"InitialDepth0", {"0"}, "1"}, PerftCase{"InitialDepth1", {"1"}, "20"},
        PerftCase{"InitialDepth3", {"3"}, "8902"}, PerftCase{"AfterE4", {"1", "e4"}, "20"},
        PerftCase{"AfterE4E5", {"1", "e4", "e5"}, "29"},
        PerftCase{"Kiwipete",
                  {"2", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"},
                  "2039"},
        PerftCase{"RookEndgame", {"3", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1"}, "2812"},
        PerftCase{"RookEndgameFieldsApart",
                  {"2", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8", "w", "-", "-", "0", "1"},
                  "191"},
        PerftCase{"EnPassantFromTheFen", {"3", kEnPassantFen}, "21637"},
        PerftCase{"EnPassantFromTheMoves", {"3", "e4", "d5", "e5", "f5"}, "21637"}),
    [](const ::testing::TestParamInfo<PerftCase>& param) { return std::string(param.param.name); });

// Covers a depth that is absent, not a number, negative, followed by other text, and too large.
// "3x" must not be read as 3. The status is that of wrong usage, not that of a refused position.
TEST(QorPerft, WrongDepthIsAUsageError) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"perft"}, {"perft", "x"}, {"perft", "-1"}, {"perft", "3x"}, {"perft", "99"}}) {
        const QorRun run = Qor(args);
        EXPECT_EQ(run.status, kExitUsage) << args.back();
        EXPECT_NE(run.err.find("usage: qor perft DEPTH [FEN] [MOVE...]"), std::string::npos)
            << run.err;
        EXPECT_EQ(run.out, "");
    }
}

// The words of a text with every run of blanks and line ends made one blank: what reads the
// same however it is wrapped.
std::string Words(const std::string& text) {
    // Leading blanks are dropped, since nothing has been written yet when they are met; a run at
    // the end leaves one blank. "\n  a\n   b" becomes "a b".
    std::string words;
    for (char c : text) {
        const bool blank = c == ' ' || c == '\n';
        if (blank && (words.empty() || words.back() == ' ')) continue;
        words += blank ? ' ' : c;
    }
    return words;
}

// Goes through the registered commands instead of a fixed list, so a new command is checked
// without a change here. The help is wrapped, so the help and each summary are brought to single
// blanks before the search.
TEST(Qor, HelpExplainsEveryRegisteredCommand) {
    for (const char* word : {"--help", "-h", "help"}) {
        const QorRun run = Qor({word});
        EXPECT_EQ(run.status, kExitOk);
        const std::string words = Words(run.out);
        for (const Command* command : RegisteredCommands()) {
            EXPECT_NE(words.find("qor " + command->synopsis + " "), std::string::npos)
                << command->name;
            EXPECT_NE(words.find(Words(command->summary)), std::string::npos) << command->name;
        }
        EXPECT_NE(run.out.find("Exit status"), std::string::npos);
    }
    const QorRun one = Qor({"help", "perft"});
    EXPECT_EQ(one.status, kExitOk);
    EXPECT_EQ(one.out.rfind("qor perft DEPTH [FEN] [MOVE...]\n", 0), 0u);
    // Asking after the command's name and asking through help must print the same page.
    EXPECT_EQ(Qor({"moves", "--help"}).out, Qor({"help", "moves"}).out);
}

// Mended: the command list was one table 170 columns wide. Every line now fits the width
// the help is read at, a synopsis broken between its bracketed groups.
TEST(Qor, HelpFitsTheWidthItIsReadAt) {
    for (const std::size_t width : {80u, 60u, 132u}) {
        std::ostringstream out;
        std::ostringstream err;
        // RunQor is called directly here because the width is an argument of it.
        ASSERT_EQ(RunQor({"--help"}, out, err, width), kExitOk);
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);) {
            // A word longer than the line (a path in an example) may stand alone.
            if (line.find(' ', line.find_first_not_of(' ')) == std::string::npos) continue;
            EXPECT_LE(line.size(), width) << line;
        }
    }
    std::ostringstream out;
    std::ostringstream err;
    // At 60 columns the first line has 59 characters, and " [--long]" would make it 68, so it goes
    // to the next line. A group such as "[--pairs N]" is never parted from its value. The text up
    // to the summary is compared exactly, the indent of four included.
    RunQor({"help", "text"}, out, err, 60);
    EXPECT_EQ(out.str().substr(0, out.str().find("  Prints")),
              "qor text FILE STYLE [--comments] [--pairs N] [--language L]\n"
              "    [--long] [--international] [--numbers] [--applets]\n"
              "    [--pgn-variations] [--ccsnt] [--eco DIR]\n");
}

// No command and a misspelt one are both wrong usage, and so is asking for help on a misspelt one.
TEST(Qor, WrongCommandsAreUsageErrors) {
    const QorRun none = Qor({});
    EXPECT_EQ(none.status, kExitUsage);
    EXPECT_NE(none.err.find("usage: qor COMMAND"), std::string::npos);
    const QorRun unknown = Qor({"mvoes"});
    EXPECT_EQ(unknown.status, kExitUsage);
    EXPECT_EQ(unknown.err, "qor: unknown command \"mvoes\"; run \"qor --help\" for the list.\n");
    EXPECT_EQ(Qor({"help", "mvoes"}).status, kExitUsage);
}

// Built before main runs, as an object of the namespace, so the tests can call the command by
// name. It is listed in the help too, which is why it has a synopsis and a summary.
const CommandRegistration kFailing{{
    .name = "test-fatal",
    .synopsis = "test-fatal",
    .summary = "A command of the test program that meets a state that must not occur.",
    .details = "",
    .run =
        [](const Arguments&, CommandIo& io) {
            // Written before the throw so that the test can see what becomes of output already
            // made.
            io.out << "partial\n";
            throw FatalError("17:e4 Nothing on this square");
            // Never reached; it gives the lambda its return type, which would be void without it.
            return kExitOk;
        },
}};

// The error must end in an exit status and a message instead of leaving the dispatcher as an
// exception. The frame "Error : " and the question mark are added to the error's own text, and
// output written before it is kept.
TEST(Qor, FatalErrorPrintsTheErrorTextAndExitsTwo) {
    const QorRun run = Qor({"test-fatal"});
    EXPECT_EQ(run.status, kExitRefused);
    EXPECT_EQ(run.out, "partial\n");
    EXPECT_EQ(run.err, "Error : 17:e4 Nothing on this square?\n");
}

// Converting a name a second time would spoil it: the bytes C3 BC, read as Windows-1252, would
// become C3 83 C2 BC. So the names given are passed over and the text around them is converted.
TEST(QorText, FileNamesInAMessageStayAsTheyAre) {
    const std::vector<std::string> names = {"/tmp/\xC3\xBC.qor", "/tmp/\xC3\xBC.qor.bak"};
    // The text around the names is Windows-1252, the names are UTF-8 already.
    EXPECT_EQ(Utf8FromMessage("Cannot open /tmp/\xC3\xBC.qor", names),
              "Cannot open /tmp/\xC3\xBC.qor");
    // Both in one message: the single byte FC before and after the name becomes C3 BC, and the
    // name's own C3 BC stays.
    EXPECT_EQ(Utf8FromMessage("\xFC /tmp/\xC3\xBC.qor.bak \xFC", names),
              "\xC3\xBC /tmp/\xC3\xBC.qor.bak \xC3\xBC");
    EXPECT_EQ(Utf8FromMessage("\xFC", {}), "\xC3\xBC");
}

TEST(QorText, Windows1252BecomesUtf8) {
    EXPECT_EQ(Utf8FromWindows1252("Ng1-f3"), "Ng1-f3");
    // The literal is broken after the escape because a hexadecimal escape takes as many digits as
    // follow, and the "a" of "ais" would be one of them.
    EXPECT_EQ(Utf8FromWindows1252("Fran\xE7"
                                  "ais"),
              "Fran\xC3\xA7"
              "ais");
    EXPECT_EQ(Utf8FromWindows1252("\xA0"), "\xC2\xA0");
    EXPECT_EQ(Utf8FromWindows1252("\x80"), "\xE2\x82\xAC");  // euro sign
    EXPECT_EQ(Utf8FromWindows1252("\x9F"), "\xC5\xB8");      // Y with diaeresis
    // Bytes that Windows-1252 leaves open take the code point of the same number, so a byte is not
    // lost or turned into a question mark.
    EXPECT_EQ(Utf8FromWindows1252("\x81"), "\xC2\x81");      // unassigned: kept as control
    EXPECT_EQ(Utf8FromWindows1252("\xFF"), "\xC3\xBF");
}

}  // namespace
}  // namespace qor::cli
