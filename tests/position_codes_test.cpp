/*
 * Checks how a chess session exchanges positions as text: FEN lines read onto the set-up board,
 * the clipboard import, the check made when a set-up is accepted, and the writing of FEN and GBR
 * codes. Most tests are table driven: a row holds the input and the expected board, boxes, verdict
 * and messages, and one parameterised body runs it on a fresh session. The set-up tests call
 * PrepareSetUpState before reading or placing pieces, then compare the set-up state with the row
 * and the headless platform's recorded messages with the expected texts. The byte test closes the
 * circle by accepting a position, writing it and reading it back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/position_codes.h"
#include "game/game_tree.h"
#include "platform/headless_platform.h"

namespace qor {
namespace {

using Messages = std::vector<std::string>;

// Must stay above the case tables: they copy this string while the file's globals are initialised,
// and that happens in order of definition. ExpectedReading also depends on its exact layout, with
// the board part in bytes 0 to 42, "w" at 44 and the castling letters at 46 to 49.
const std::string kInitialFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
const std::string kInitialBoard =
    "rnbqkbnr/pppppppp/......../......../......../......../PPPPPPPP/RNBQKBNR";
const std::string kEmptyBoard =
    "......../......../......../......../......../......../......../........";

// The interior of a board, rank 8 first, English letters and "." for an empty square.
std::string BoardText(const Position& position) {
    // The piece code is the index: 0 is the empty square, 1 to 6 are White's pieces and 7 to 12
    // Black's, so code 8 prints as "r". A new piece code or another numbering needs the same
    // change here.
    constexpr char kLetters[] = ".PRNBQKprnbqk";
    std::string text;
    for (int rank = 8; rank >= 1; --rank) {
        for (int file = 1; file <= 8; ++file) {
            const PieceCode p = position.At(file, rank);
            // A code above 12, such as a border value that has strayed inside, prints as "#" and
            // makes the comparison fail visibly instead of indexing past the letters.
            text += p <= 12 ? kLetters[p] : '#';
        }
        if (rank > 1) text += '/';
    }
    return text;
}

// A board from the board part of a FEN line.
Position BoardFrom(std::string_view fenBoard) {
    // A whole FEN line works too, but just the squares are used; side to move and castling are
    // dropped. The check on the outcome is an EXPECT because ASSERT cannot be used in a function
    // that returns a value.
    const FenReading reading = ParseFen(fenBoard);
    EXPECT_EQ(reading.outcome, FenOutcome::Read) << fenBoard;
    Position position;
    ClearBoard(position);
    // Squares are read in FEN order, a8 first and h1 last. For n = 52 this gives file 52 % 8 + 1 =
    // 5 and rank 8 - 52 / 8 = 2, which is e2.
    for (int n = 0; n < 64; ++n)
        position.Put(n % 8 + 1, 8 - n / 8, reading.squares[static_cast<std::size_t>(n)]);
    return position;
}

// The side to move and the four castling checks in one comparable value, so that a test can match
// them in a single expectation. The order of the fields matters, since the tables and BoxesOf fill
// them by position.
struct Boxes {
    bool whiteMove, whiteOO, whiteOOO, blackOO, blackOOO;
    bool operator==(const Boxes&) const = default;
};

Boxes BoxesOf(const SetUpState& s) {
    return {s.whiteMove, s.whiteOO, s.whiteOOO, s.blackOO, s.blackOOO};
}

class PositionCodes : public ::testing::Test {
  protected:
    // Declared before the session because the session is constructed from it; members are built in
    // this order and destroyed in reverse.
    HeadlessPlatform platform;
    Session session{platform};

    // Appends a node for a move made on the position and makes it current.
    void Play(const char* longMove, Move move) {
        // A test may start without a tree. The first move then creates the root, which stands for
        // the starting position and carries no move.
        if (session.app.rootNode == nullptr) {
            session.app.rootNode = new MoveNode;
            session.app.currentNode = session.app.rootNode;
        }
        MoveNode* parent = session.app.currentNode;
        auto* node = new MoveNode;
        node->Parent = parent;
        // A lone child is its own next sibling, so the siblings form a ring of one. Playing from a
        // node that already has a child would replace the FirstChild link, so this helper builds a
        // single line without variations.
        node->NextSibling = node;
        node->Id = parent->Id + 1;
        node->IsGameMove = 1;
        node->LongMove = longMove;
        parent->FirstChild = node;
        // The move is applied with the parent's id, and the castling state is copied into the node
        // afterwards, so that the node holds the rights as they stand once the move is made.
        // Swapping the two steps would store the rights from before it.
        ApplyMove(session.position, move, parent->Id);
        node->CastlingState = static_cast<std::uint8_t>(session.position.CastlingState);
        session.app.currentNode = node;
    }
};

// ---- Reading a FEN line ----------------------------------------------------------------------

struct FenReadCase {
    const char* name;
    std::string line;
    FenOutcome outcome;
    std::string board;  // expected set-up board afterwards
    Boxes boxes;
    bool whiteKing, blackKing;
    // The file of a possible en-passant capture, 1 to 8, or 0 for none. Rows that leave it out
    // expect 0.
    int enPassantFile = 0;
};

const Boxes kAllBoxes{true, true, true, true, true};
// The first field is the side to move, so this means White to move with no castling box checked.
// It is also the state expected after a refused line.
const Boxes kNoBoxes{true, false, false, false, false};

// Some rows look alike but test different rules. In "Digit9" the ranks 9 and 7 still add up to 64
// squares, so the digit itself is what gets refused. In "SlashesIgnored" 4k3, 4K3 and six eights
// make 64 squares wherever the slashes stand. The en-passant rows need a pawn to take, a pawn
// beside it and an empty target: d6 with pawns on d5 and e5 gives file 4, while removing the e5
// pawn or putting a knight on d6 gives 0, and the line is still read.
const FenReadCase kFenReadCases[] = {
    {"InitialPosition", kInitialFen, FenOutcome::Read, kInitialBoard, kAllBoxes, true, true},
    {"CastlingDash", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - - 0 1", FenOutcome::Read,
     kInitialBoard, kNoBoxes, true, true},
    {"CastlingKq",
     "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w Kq - 0 1",
     FenOutcome::Read,
     kInitialBoard,
     {true, true, false, false, true},
     true,
     true},
    {"BoardPartOnly", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", FenOutcome::Read,
     kInitialBoard, kNoBoxes, true, true},
    {"BlackToMove",
     "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
     FenOutcome::Read,
     "rnbqkbnr/pppppppp/......../......../....P.../......../PPPP.PPP/RNBQKBNR",
     {false, true, true, true, true},
     true,
     true},
    {"SideFieldOnly",
     "4k3/8/8/8/8/8/8/4K3 b",
     FenOutcome::Read,
     "....k.../......../......../......../......../......../......../....K...",
     {false, false, false, false, false},
     true,
     true},
    {"TrailingBlank", "4k3/8/8/8/8/8/8/4K3 ", FenOutcome::Read,
     "....k.../......../......../......../......../......../......../....K...", kNoBoxes, true,
     true},
    // Slashes are not checked against the rank ends.
    {"SlashesIgnored", "4k34K3////8/8/8/8/8/8", FenOutcome::Read,
     "....k.../....K.../......../......../......../......../......../........", kNoBoxes, true,
     true},
    {"NoKings", "8/8/8/8/8/8/8/8 w - -", FenOutcome::Read, kEmptyBoard, kNoBoxes, false, false},
    // The en-passant field counts where the board allows the capture.
    {"EnPassantByWhite", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", FenOutcome::Read,
     "....k.../......../......../...pP.../......../......../......../....K...", kNoBoxes, true,
     true, 4},
    {"EnPassantByBlack",
     "4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1",
     FenOutcome::Read,
     "....k.../......../......../......../...pP.../......../......../....K...",
     {false, false, false, false, false},
     true,
     true,
     5},
    {"EnPassantOnTheAFile", "4k3/8/8/pP6/8/8/8/4K3 w - a6", FenOutcome::Read,
     "....k.../......../......../pP....../......../......../......../....K...", kNoBoxes, true,
     true, 1},
    {"EnPassantOnTheHFile", "4k3/8/8/6Pp/8/8/8/4K3 w - h6", FenOutcome::Read,
     "....k.../......../......../......Pp/......../......../......../....K...", kNoBoxes, true,
     true, 8},
    {"EnPassantWithoutATaker", "4k3/8/8/3p4/8/8/8/4K3 w - d6 0 1", FenOutcome::Read,
     "....k.../......../......../...p..../......../......../......../....K...", kNoBoxes, true,
     true, 0},
    {"EnPassantRankOfTheOtherSide", "4k3/8/8/3pP3/8/8/8/4K3 w - d3 0 1", FenOutcome::Read,
     "....k.../......../......../...pP.../......../......../......../....K...", kNoBoxes, true,
     true, 0},
    {"EnPassantOverAnOccupiedSquare", "4k3/3n4/8/3pP3/8/8/8/4K3 w - d6 0 1", FenOutcome::Read,
     "....k.../...n..../......../...pP.../......../......../......../....K...", kNoBoxes, true,
     true, 0},
    {"EnPassantNotASquare", "4k3/8/8/3pP3/8/8/8/4K3 w - x6 0 1", FenOutcome::Read,
     "....k.../......../......../...pP.../......../......../......../....K...", kNoBoxes, true,
     true, 0},
    {"DeutschLetters", "tsldklst/bbbbbbbb/8/8/8/8/BBBBBBBB/TSLDKLST w KQkq - 0 1",
     FenOutcome::InvalidFen, kEmptyBoard, kNoBoxes, false, false},
    {"Digit9", "rnbqkbnr/pppppppp/9/7/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", FenOutcome::InvalidFen,
     kEmptyBoard, kNoBoxes, false, false},
    {"Digit0", "rnbqkbnr/pppppppp/08/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", FenOutcome::InvalidFen,
     kEmptyBoard, kNoBoxes, false, false},
    {"SquaresMissing", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBN w KQkq - 0 1",
     FenOutcome::MissingExcessPieces, kEmptyBoard, kNoBoxes, false, false},
    {"SquareInExcess", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNRP w KQkq - 0 1",
     FenOutcome::MissingExcessPieces, kEmptyBoard, kNoBoxes, false, false},
    {"FarTooManyPieces", std::string(250, 'Q'), FenOutcome::MissingExcessPieces, kEmptyBoard,
     kNoBoxes, false, false},
    {"FarTooManySquares", std::string(250, '8'), FenOutcome::MissingExcessPieces, kEmptyBoard,
     kNoBoxes, false, false},
    {"EmptyLine", "", FenOutcome::MissingExcessPieces, kEmptyBoard, kNoBoxes, false, false},
    {"LeadingBlank", " rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
     FenOutcome::MissingExcessPieces, kEmptyBoard, kNoBoxes, false, false},
    // Boards no game can reach, refused as the set-up board refuses them.
    {"TwoWhiteKings", "4k3/8/8/8/8/8/8/3KK3 w - - 0 1", FenOutcome::MissingExcessPieces,
     kEmptyBoard, kNoBoxes, false, false},
    {"EightKingsASide", "kkkkkkkk/8/8/8/8/8/8/KKKKKKKK w - - 0 1", FenOutcome::MissingExcessPieces,
     kEmptyBoard, kNoBoxes, false, false},
    {"WhitePawnOnTheLastRank", "4k2P/8/8/8/8/8/8/4K3 w - - 0 1", FenOutcome::InvalidFen,
     kEmptyBoard, kNoBoxes, false, false},
    {"BlackPawnOnTheFirstRank", "4k3/8/8/8/8/8/8/p3K3 b - - 0 1", FenOutcome::InvalidFen,
     kEmptyBoard, kNoBoxes, false, false},
    {"WhitePawnOnTheFirstRank", "4k3/8/8/8/8/8/8/4K2P w - - 0 1", FenOutcome::InvalidFen,
     kEmptyBoard, kNoBoxes, false, false},
    {"SideLetterX", "4k3/8/8/8/8/8/8/4K3 x - - 0 1", FenOutcome::InvalidFen, kEmptyBoard, kNoBoxes,
     false, false},
    {"SideLetterUpperCase", "4k3/8/8/8/8/8/8/4K3 W - - 0 1", FenOutcome::InvalidFen, kEmptyBoard,
     kNoBoxes, false, false},
    {"SideFieldTooLong", "4k3/8/8/8/8/8/8/4K3 wb - - 0 1", FenOutcome::InvalidFen, kEmptyBoard,
     kNoBoxes, false, false},
    {"BlanksBetweenFields",
     "4k3/8/8/8/8/8/8/4K3   b   -",
     FenOutcome::Read,
     "....k.../......../......../......../......../......../......../....K...",
     {false, false, false, false, false},
     true,
     true},
};

class FenRead : public PositionCodes, public ::testing::WithParamInterface<FenReadCase> {};

TEST_P(FenRead, PutsTheLineOnTheSetUpBoard) {
    const FenReadCase& c = GetParam();
    // Gives the reader a cleared set-up, so the empty board and unchecked boxes expected after a
    // refusal cannot come from an earlier position.
    PrepareSetUpState(session);
    EXPECT_EQ(ReadFenLine(session, c.line), c.outcome);
    EXPECT_EQ(BoardText(session.setUp.board), c.board);
    EXPECT_EQ(BoxesOf(session.setUp), c.boxes);
    EXPECT_EQ(session.setUp.whiteKingPlaced, c.whiteKing);
    EXPECT_EQ(session.setUp.blackKingPlaced, c.blackKing);
    EXPECT_EQ(session.setUp.enPassantFile, c.enPassantFile);

    Messages expected;
    // The refusal repeats the complete line, whereas a wrong number of squares or kings gets a
    // fixed text. A line that is read leaves the list empty, so an unexpected message fails the
    // test as well.
    if (c.outcome == FenOutcome::InvalidFen) expected.push_back("Invalid FEN : " + c.line);
    if (c.outcome == FenOutcome::MissingExcessPieces)
        expected.emplace_back("Missing/excess pieces");
    EXPECT_EQ(platform.MessageTexts(), expected);
    // The border around the board stays whole whatever the line.
    for (int i = 0; i < 144; ++i) {
        // The board is a 12 by 12 array stored file by file with two border squares on either
        // side, so index = (file + 1) * 12 + rank + 1. Index 26 is file 1, rank 1, the first inner
        // square; index 0 is file -1, rank -1. Overlong lines such as the 250 queens would show
        // here if they were written past the inner squares.
        const int file = i / 12 - 1;
        const int rank = i % 12 - 1;
        if (file < 1 || file > 8 || rank < 1 || rank > 8) {
            ASSERT_EQ(session.setUp.board.Board[static_cast<std::size_t>(i)], piece::OffBoard);
        }
    }
}

// The row's name becomes part of the test name, so it must be unique in its table and made of
// letters and digits, without blanks or dashes.
INSTANTIATE_TEST_SUITE_P(Lines, FenRead, ::testing::ValuesIn(kFenReadCases),
                         [](const auto& p) { return std::string(p.param.name); });

// A pawn letter of a Deutsch FEN is a bishop to the reader: only T, S, L, D stop it.
TEST(FenParse, DeutschPawnLetterReadsAsBishop) {
    const FenReading reading = ParseFen("8/8/8/8/8/8/4B3/4K2k");
    EXPECT_EQ(reading.outcome, FenOutcome::Read);
    // Index 52 is e2, counted from a8 along the ranks.
    EXPECT_EQ(reading.squares[52], piece::WhiteBishop);
}

// What the reader must make of the initial FEN with one byte inserted at `at` (cut there
// when `cut`): refused with which message, or read as the initial position with all four
// castling boxes checked or none.
struct ByteExpectation {
    FenOutcome outcome;
    // Matters just for a line that is read: the test goes on to the next variant after a refusal,
    // before it looks at the boxes.
    bool castling = false;
};

// The expectation is worked out from the place and the byte, without calling the reader, so the
// two can disagree. It holds for the initial FEN and for the places the test below uses.
ByteExpectation ExpectedReading(std::size_t at, unsigned char c, bool cut) {
    constexpr std::size_t kBoardEnd = 43;  // the blank after the board part
    constexpr std::size_t kSide = 44;
    // A cut line is the first `at` bytes of the initial FEN, so the inserted byte is gone and `c`
    // plays no part. Cut at 20, the board has 24 squares and is refused. Cut at 43 to 46 it is
    // complete but has no castling letters yet, and at 50 it ends just after "KQkq".
    if (cut) {
        if (at < kBoardEnd) return {FenOutcome::MissingExcessPieces};
        return {FenOutcome::Read, at > kSide + 2};  // the letters follow "w "
    }
    if (at <= kBoardEnd) {
        // Slashes are skipped by the reader, so one more changes nothing, not even at the very
        // start or end of the board part.
        if (c == '/') return {FenOutcome::Read, true};
        // A blank inside the board part ends it short; after it, it only widens the gap.
        if (c == ' ')
            return at == kBoardEnd ? ByteExpectation{FenOutcome::Read, true}
                                   : ByteExpectation{FenOutcome::MissingExcessPieces};
        // A valid piece letter or digit adds squares to the 64 already there. The count is what
        // gets reported even where the letter would be refused for another reason, as with a pawn
        // put in front of rank 8. The zero byte is not found here, since a string_view leaves out
        // the terminator of the literal, and so it counts as invalid like other foreign bytes.
        if (std::string_view("PRNBQKprnbqk12345678").find(static_cast<char>(c)) !=
            std::string_view::npos)
            return {FenOutcome::MissingExcessPieces};
        return {FenOutcome::InvalidFen};
    }
    // Beside the "w" any byte but a blank makes a side field that is neither "w" nor "b".
    if (at == kSide || at == kSide + 1) {
        return c == ' ' ? ByteExpectation{FenOutcome::Read, true}
                        : ByteExpectation{FenOutcome::InvalidFen};
    }
    // Foreign bytes among the castling letters do not stop the reader: "-KQkq" and "KQkqx" still
    // check the four boxes.
    return {FenOutcome::Read, true};  // among the castling letters and beyond
}

// Every byte at a few places of a FEN line, and the line cut there. The reader refuses the
// text with its one message and an empty board, or reads the expected position, accepts
// it, and the FEN written from it reads back as the same position.
TEST(FenParse, EveryByteIsSafe) {
    const std::string line = kInitialFen;
    const Boxes allCastling{true, true, true, true, true};
    for (int c = 0; c < 256; ++c) {
        // The places are the start, the middle of the board part, its end, both sides of the "w",
        // both ends of the castling letters and the end of the line. With 256 bytes, 8 places and
        // the cut or uncut form this makes 4096 readings.
        for (std::size_t at : {std::size_t{0}, std::size_t{20}, std::size_t{43}, std::size_t{44},
                               std::size_t{45}, std::size_t{46}, std::size_t{50}, line.size()}) {
            std::string variant = line;
            variant.insert(at, 1, static_cast<char>(c));
            for (const bool cut : {false, true}) {
                const std::string text = cut ? variant.substr(0, at) : variant;
                SCOPED_TRACE("byte " + std::to_string(c) + " at " + std::to_string(at) +
                             (cut ? ", cut there" : ""));
                const ByteExpectation expected =
                    ExpectedReading(at, static_cast<unsigned char>(c), cut);
                // A new platform and session for each variant, so that exactly one message can be
                // demanded after a refusal and nothing carries over from the variant before.
                HeadlessPlatform platform;
                Session session(platform);
                PrepareSetUpState(session);
                const FenOutcome outcome = ReadFenLine(session, text);
                ASSERT_EQ(outcome, expected.outcome);
                if (outcome != FenOutcome::Read) {
                    EXPECT_EQ(platform.MessageTexts().size(), 1u);
                    EXPECT_EQ(BoardText(session.setUp.board), kEmptyBoard);
                    continue;
                }
                EXPECT_EQ(BoardText(session.setUp.board), kInitialBoard);
                EXPECT_EQ(BoxesOf(session.setUp), expected.castling ? allCastling : kNoBoxes);
                EXPECT_EQ(session.setUp.enPassantFile, 0);

                const SetUpCheck check = CheckSetUp(session);
                ASSERT_EQ(check.verdict, SetUpVerdict::Accepted);
                // Set-up mode is left and the checked castling state stored before the new game
                // starts. The FEN written afterwards must show these rights again, so they have to
                // survive NewGame; without this assignment the boxes compared at the end would not
                // come from the check.
                session.app.setUpMode = false;
                session.position.CastlingState = check.castlingState;
                NewGame(session, false);
                const std::string fen = MakeFen(session);
                PrepareSetUpState(session);
                ASSERT_EQ(ReadFenLine(session, fen), FenOutcome::Read) << fen;
                EXPECT_EQ(BoardText(session.setUp.board), kInitialBoard) << fen;
                EXPECT_EQ(BoxesOf(session.setUp), expected.castling ? allCastling : kNoBoxes)
                    << fen;
            }
        }
    }
}

// ---- The FEN import from the clipboard -------------------------------------------------------

struct ClipboardCase {
    const char* name;
    std::optional<std::string> clipboard;
    FenOutcome outcome;
    Messages messages;
};

// An empty clipboard text is treated like no text at all, but an empty first line counts as a FEN
// with no squares and gets the other message. In "LongLineCut" 300 characters are cut to 255
// before the reader sees them, which the refusal text makes visible.
const ClipboardCase kClipboardCases[] = {
    {"NoText", std::nullopt, FenOutcome::NoClipboardText, {"Clipboard setting?"}},
    {"EmptyText", "", FenOutcome::NoClipboardText, {"Clipboard setting?"}},
    {"FirstLineCrLf", kInitialFen + "\r\nsecond line", FenOutcome::Read, {}},
    {"FirstLineLf", kInitialFen + "\nsecond line", FenOutcome::Read, {}},
    {"EmptyFirstLine",
     "\r\n" + kInitialFen,
     FenOutcome::MissingExcessPieces,
     {"Missing/excess pieces"}},
    {"LongLineCut",
     std::string(300, 'x') + "\r\n",
     FenOutcome::InvalidFen,
     {"Invalid FEN : " + std::string(255, 'x')}},
};

class FenClipboard : public PositionCodes, public ::testing::WithParamInterface<ClipboardCase> {};

TEST_P(FenClipboard, ReadsTheFirstLine) {
    const ClipboardCase& c = GetParam();
    // PrepareSetUpState is deliberately not called here: the import has to reset the old set-up by
    // itself.
    platform.clipboard = c.clipboard;
    // Left-overs of an earlier set-up that the import must not keep.
    session.setUp.board = InitialPosition();
    session.setUp.whiteKingPlaced = session.setUp.blackKingPlaced = true;
    session.setUp.whiteMove = false;
    session.setUp.whiteOO = true;
    session.setUp.activeItem = piece::BlackQueen;
    session.app.gameFileName = "C:\\games\\old.qor";
    // This node lives on the stack, while the session belongs to the fixture and outlives it. The
    // import may therefore drop the pointer but must not free the node.
    MoveNode stale;
    session.app.lastAddedNode = &stale;

    EXPECT_EQ(ImportFenFromClipboard(session), c.outcome);
    EXPECT_EQ(platform.MessageTexts(), c.messages);
    // These resets are expected for every row. Even without clipboard text the session ends up in
    // set-up mode with an empty file name, while the game counts as active just when a position
    // was read.
    EXPECT_TRUE(session.app.setUpMode);
    EXPECT_TRUE(session.tree.SetUpStart);
    EXPECT_EQ(session.app.lastAddedNode, nullptr);
    EXPECT_TRUE(session.app.gameFileName.empty());
    EXPECT_EQ(session.setUp.activeItem, piece::Empty);
    const bool read = c.outcome == FenOutcome::Read;
    EXPECT_EQ(session.app.gameActive, read);
    EXPECT_EQ(BoardText(session.setUp.board), read ? kInitialBoard : kEmptyBoard);
    EXPECT_EQ(session.setUp.whiteKingPlaced, read);
    EXPECT_EQ(session.setUp.blackKingPlaced, read);
    EXPECT_EQ(BoxesOf(session.setUp), read ? kAllBoxes : kNoBoxes);
}

INSTANTIATE_TEST_SUITE_P(Texts, FenClipboard, ::testing::ValuesIn(kClipboardCases),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- Accepting a set-up ----------------------------------------------------------------------

struct SetUpCase {
    const char* name;
    std::string fen;
    Boxes boxes;  // as the panel shows them when OK is clicked
    bool whiteKing, blackKing;
    SetUpVerdict verdict;
    // Castling rights that are lost, one bit for each reason: 1 the white king, 2 White's O-O-O, 4
    // White's O-O, 8 the black king, 16 Black's O-O-O, 32 Black's O-O. Zero means that nothing is
    // lost.
    std::uint32_t castlingState;
    Boxes amended;
    Messages messages;
};

// A right is lost when its box is unchecked or its king or rook is not at home. The initial
// position without boxes gives 2 | 4 | 16 | 32 = 54, with no king bit because both kings stand at
// home. The message about amended checks comes when a checked box had to be cleared: a white king
// on g1 with O-O checked triggers it, while a black king on d8 with its boxes already unchecked
// does not. The rook must also have the right colour, so a black rook on a1 costs White O-O-O.
const SetUpCase kSetUpCases[] = {
    {"NoKings",
     "8/8/8/8/8/8/8/8",
     kNoBoxes,
     false,
     false,
     SetUpVerdict::NeedsAKing,
     0,
     kNoBoxes,
     {"Needs a King"}},
    {"NoBlackKing",
     "8/8/8/8/8/8/8/4K3",
     kNoBoxes,
     true,
     false,
     SetUpVerdict::NeedsAKing,
     0,
     kNoBoxes,
     {"Needs a King"}},
    {"NoWhiteKing",
     "4k3/8/8/8/8/8/8/8",
     kNoBoxes,
     false,
     true,
     SetUpVerdict::NeedsAKing,
     0,
     kNoBoxes,
     {"Needs a King"}},
    {"BlackInCheckWhiteToMove",
     "4k3/8/8/8/8/8/8/4R1K1",
     kNoBoxes,
     true,
     true,
     SetUpVerdict::KingCanBeTaken,
     0,
     kNoBoxes,
     {"King can be taken"}},
    {"WhiteInCheckBlackToMove",
     "4k3/8/8/8/8/3n4/8/4K3",
     {false, false, false, false, false},
     true,
     true,
     SetUpVerdict::KingCanBeTaken,
     0,
     {false, false, false, false, false},
     {"King can be taken"}},
    {"SideToMoveInCheck",
     "4k3/8/8/8/8/8/8/4R1K1",
     {false, false, false, false, false},
     true,
     true,
     SetUpVerdict::Accepted,
     1 | 2 | 4 | 16 | 32,
     {false, false, false, false, false},
     {}},
    {"KingOnG1WithWhiteOO",
     "4k3/8/8/8/8/8/8/6K1",
     {true, true, false, false, false},
     true,
     true,
     SetUpVerdict::Accepted,
     1 | 2 | 4 | 16 | 32,
     kNoBoxes,
     {"NB Castling checks amended"}},
    {"InitialAllBoxes",
     kInitialFen,
     kAllBoxes,
     true,
     true,
     SetUpVerdict::Accepted,
     0,
     kAllBoxes,
     {}},
    {"InitialNoBoxes",
     kInitialFen,
     kNoBoxes,
     true,
     true,
     SetUpVerdict::Accepted,
     2 | 4 | 16 | 32,
     kNoBoxes,
     {}},
    {"BlackKingRookMissing",
     "rnbqkbn1/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR",
     kAllBoxes,
     true,
     true,
     SetUpVerdict::Accepted,
     32,
     {true, true, true, false, true},
     {"NB Castling checks amended"}},
    {"BlackKingAwayUncheckedBoxes",
     "3k4/8/8/8/8/8/8/R3K2R",
     {true, true, true, false, false},
     true,
     true,
     SetUpVerdict::Accepted,
     8 | 16 | 32,
     {true, true, true, false, false},
     {}},
    {"BlackRookWhereWhiteRookBelongs",
     "r3k2r/8/8/8/8/8/8/r3K2R",
     kAllBoxes,
     true,
     true,
     SetUpVerdict::Accepted,
     2,
     {true, true, false, true, true},
     {"NB Castling checks amended"}},
};

class SetUpAccept : public PositionCodes, public ::testing::WithParamInterface<SetUpCase> {};

TEST_P(SetUpAccept, ChecksAndAmends) {
    const SetUpCase& c = GetParam();
    PrepareSetUpState(session);
    // The board is placed directly instead of through ReadFenLine, so a row can combine pieces
    // with boxes that its FEN would not give, as "InitialNoBoxes" does.
    session.setUp.board = BoardFrom(c.fen);
    session.setUp.whiteMove = c.boxes.whiteMove;
    session.setUp.whiteOO = c.boxes.whiteOO;
    session.setUp.whiteOOO = c.boxes.whiteOOO;
    session.setUp.blackOO = c.boxes.blackOO;
    session.setUp.blackOOO = c.boxes.blackOOO;
    // Assigning the board does not touch these two flags, so they are set by hand to match the
    // pieces in the row.
    session.setUp.whiteKingPlaced = c.whiteKing;
    session.setUp.blackKingPlaced = c.blackKing;
    const Position board = session.setUp.board;

    const SetUpCheck check = CheckSetUp(session);
    EXPECT_EQ(check.verdict, c.verdict);
    // The castling state is compared for an accepted set-up alone; after a refusal the test makes
    // no demand on it.
    if (c.verdict == SetUpVerdict::Accepted) {
        EXPECT_EQ(check.castlingState, c.castlingState);
    }
    EXPECT_EQ(BoxesOf(session.setUp), c.amended);
    EXPECT_EQ(platform.MessageTexts(), c.messages);
    EXPECT_EQ(session.setUp.board, board);  // a refusal keeps the pieces
}

INSTANTIATE_TEST_SUITE_P(Positions, SetUpAccept, ::testing::ValuesIn(kSetUpCases),
                         [](const auto& p) { return std::string(p.param.name); });

// An en-passant capture read from a FEN lasts only while the board edited on the panel
// still allows it.
TEST_F(PositionCodes, SetUpKeepsTheEnPassantFileOnlyWhileTheCaptureIsPossible) {
    // Taking White's e5 pawn away removes the taker, taking the d5 pawn away removes what would be
    // taken, and giving Black the move makes d6 the wrong side's target. In these three cases the
    // file must fall back from 4 to 0, and the set-up is still accepted.
    struct Edit {
        const char* name;
        int file, rank;  // square emptied on the panel before OK, 0 for none
        bool whiteMove;
        int expected;
    };
    const Edit edits[] = {{"Unchanged", 0, 0, true, 4},
                          {"TakerRemoved", 5, 5, true, 0},
                          {"PawnRemoved", 4, 5, true, 0},
                          {"OtherSideToMove", 0, 0, false, 0}};
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        platform.messages.clear();
        PrepareSetUpState(session);
        ASSERT_EQ(ReadFenLine(session, "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1"), FenOutcome::Read);
        if (edit.file != 0) session.setUp.board.Put(edit.file, edit.rank, piece::Empty);
        session.setUp.whiteMove = edit.whiteMove;
        ASSERT_EQ(CheckSetUp(session).verdict, SetUpVerdict::Accepted);
        EXPECT_EQ(session.setUp.enPassantFile, edit.expected);
    }
}

// ---- Writing the FEN -------------------------------------------------------------------------

struct LanguageCase {
    MoveLanguage language;
    const char* fen;
};

// The piece letters follow the move language, but the side and castling letters stay the same.
// Deutsch output cannot be read back: its "t" is no letter to the reader, as the "DeutschLetters"
// row shows.
TEST_F(PositionCodes, MakeFenOfInitialPositionInEachLanguage) {
    const LanguageCase cases[] = {
        {MoveLanguage::English, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
        {MoveLanguage::Espanol, "tcadract/pppppppp/8/8/8/8/PPPPPPPP/TCADRACT w KQkq - 0 1"},
        {MoveLanguage::Francais, "tcfdrfct/pppppppp/8/8/8/8/PPPPPPPP/TCFDRFCT w KQkq - 0 1"},
        {MoveLanguage::Deutsch, "tsldklst/bbbbbbbb/8/8/8/8/BBBBBBBB/TSLDKLST w KQkq - 0 1"},
    };
    session.position = InitialPosition();
    for (const LanguageCase& c : cases) {
        session.app.moveLanguage = c.language;
        EXPECT_EQ(MakeFen(session), c.fen);
    }
}

TEST_F(PositionCodes, MakeFenAfterMoves) {
    session.position = InitialPosition();
    // The root holds no move, so the first FEN has no en-passant square and the counters "0 1".
    session.app.rootNode = session.app.currentNode = new MoveNode;
    EXPECT_EQ(MakeFen(session), kInitialFen);

    Play(" e2-e4", {MoveKind::Plain, 5, 2, 5, 4});
    // The writer names the square behind a pawn's double step even though no black pawn could take
    // there. The reader is stricter and would set the en-passant file to 0 for this line.
    EXPECT_EQ(MakeFen(session), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
    Play("Ng8-f6", {MoveKind::Plain, 7, 8, 6, 6});
    // A knight move raises the half-move clock from 0 to 1, and the move number goes from 1 to 2
    // because Black has moved.
    EXPECT_EQ(MakeFen(session), "rnbqkb1r/pppppppp/5n2/8/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 1 2");
    Play(" e4-e5", {MoveKind::Plain, 5, 4, 5, 5});
    Play(" d7-d5", {MoveKind::Plain, 4, 7, 4, 5});
    EXPECT_EQ(MakeFen(session), "rnbqkb1r/ppp1pppp/5n2/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 3");
    Play("Ke1-e2", {MoveKind::Plain, 5, 1, 5, 2});
    // The king's move costs White both rights at once, leaving "kq"; the rook move that follows
    // takes away just the "k".
    EXPECT_EQ(MakeFen(session), "rnbqkb1r/ppp1pppp/5n2/3pP3/8/8/PPPPKPPP/RNBQ1BNR b kq - 1 3");
    Play("Rh8-g8", {MoveKind::Plain, 8, 8, 7, 8});
    EXPECT_EQ(MakeFen(session), "rnbqkbr1/ppp1pppp/5n2/3pP3/8/8/PPPPKPPP/RNBQ1BNR w q - 2 4");
    Play(" e5xf6", {MoveKind::Capture, 5, 5, 6, 6});
    // The capture sets the half-move clock back from 2 to 0. The move number stays at 4 because
    // White made it.
    EXPECT_EQ(MakeFen(session), "rnbqkbr1/ppp1pppp/5P2/3p4/8/8/PPPPKPPP/RNBQ1BNR b q - 0 4");
}

TEST_F(PositionCodes, MakeFenCastlingField) {
    struct Case {
        std::uint32_t lost;
        const char* field;
    };
    // The pieces stay on their initial squares throughout, so the field must come from the stored
    // bits and not from the board. A king bit removes both letters of its side, which is why 1 | 8
    // gives "-" just as 63 does. With 4 | 16 White keeps Q and Black keeps k.
    const Case cases[] = {
        {0, "KQkq"}, {1, "kq"},   {2, "Kkq"},     {4, "Qkq"}, {8, "KQ"},
        {16, "KQk"}, {32, "KQq"}, {4 | 16, "Qk"}, {63, "-"},  {1 | 8, "-"},
    };
    session.position = InitialPosition();
    for (const Case& c : cases) {
        session.position.CastlingState = c.lost;
        EXPECT_EQ(MakeFen(session), std::string("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w ") +
                                        c.field + " - 0 1")
            << c.lost;
    }
}

TEST_F(PositionCodes, MakeFenOfSetUpStartWithBlackToMove) {
    session.position = BoardFrom("4k3/8/8/8/8/8/8/4K3");
    // An odd ply count puts Black on move. The full-move number must still be 1, since White's
    // half of the first move is taken as made.
    session.position.PlyCount = 1;
    session.position.CastlingState = 63;
    session.app.rootNode = session.app.currentNode = new MoveNode;
    EXPECT_EQ(MakeFen(session), "4k3/8/8/8/8/8/8/4K3 b - - 0 1");
}

// ---- GBR -------------------------------------------------------------------------------------

struct GbrCase {
    const char* name;
    const char* board;
    const char* code;
    const char* full;
};

// The four digits stand for queens, rooks, bishops and knights, and each is White's count plus
// three times Black's. One queen a side gives 1 + 3 = 4 and two rooks a side 2 + 6 = 8; four white
// and three black queens give 4 + 9 = 13, which is written with both digits. The pawn counts after
// the dot are plain, White's first. The full form puts the kings in front and the number of men a
// side, kings included, at the end; without pawns the second dot is left out, so bare kings leave
// two blanks in a row.
const GbrCase kGbrCases[] = {
    {"Initial", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", "4888.88",
     "e1e8 4888.88 d1d8h1a1a8h8f1c1c8f8g1b1b8g8.h2g2f2e2d2c2b2a2a7b7c7d7e7f7g7h7 16/16"},
    {"KingsAndPawnOnE2", "4k3/8/8/8/8/8/4P3/4K3", "0000.10", "e1e8 0000.10 .e2 2/1"},
    {"KingsOnly", "6k1/8/8/8/8/8/8/K7", "0000.00", "a1g8 0000.00  1/1"},
    {"BlackPawnOnly", "4k3/3p4/8/8/8/8/8/4K3", "0000.01", "e1e8 0000.01 .d7 1/2"},
    // White squares read last visited first, Black's in visiting order.
    {"KnightsBothColours", "1n2k1n1/8/8/8/8/5N2/8/1N2K3", "0008.00", "e1e8 0008.00 f3b1b8g8 3/3"},
    {"ValueAboveNine", "qqq1k3/8/8/8/8/8/8/QQQQK3", "13000.00", "e1e8 13000.00 d1c1b1a1a8b8c8 5/4"},
};

// Needs no session, because GbrText works from the position alone.
class Gbr : public ::testing::TestWithParam<GbrCase> {};

TEST_P(Gbr, ShortAndFullNotation) {
    const GbrCase& c = GetParam();
    const Position position = BoardFrom(c.board);
    EXPECT_EQ(GbrText(position, false), c.code);
    EXPECT_EQ(GbrText(position, true), c.full);
}

INSTANTIATE_TEST_SUITE_P(Positions, Gbr, ::testing::ValuesIn(kGbrCases),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace qor
