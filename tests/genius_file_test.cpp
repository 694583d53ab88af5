// Genius game files: the move keys and their order, the layout written, reading back, and
// files that break off or name moves that are not there.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/refresh.h"
#include "interchange/genius_file.h"
#include "interchange/pgn_import.h"
#include "interchange/pgn_listing.h"
#include "storage/text_file.h"

namespace qor {
namespace {

namespace fs = std::filesystem;

// Follows FirstChild alone from the root, so variations, which hang beside the main line, are left
// out. A pawn's long form starts with a blank of its own, which is why 1. e4 e5 gives " e2-e4
// e7-e5" with two blanks in the middle. A game without moves gives an empty string.
std::string GameLine(const Game& game) {
    std::string line;
    for (const MoveNode* node = game.rootNode->FirstChild; node != nullptr;
         node = node->FirstChild) {
        if (!line.empty()) line += ' ';
        line += node->LongMove.Str();
    }
    return line;
}

// The game of a move text, as the PGN importer reads it.
Game Imported(std::string_view moves) {
    ImportOutcome outcome = ImportMoveText(moves, {});
    // A stopped import is reported with its move text but does not end the test; the moves read up
    // to there are still handed back.
    EXPECT_FALSE(outcome.stopped) << moves;
    return std::move(outcome.game->session.game);
}

// Takes ints so that values above 127, such as 0xD8, can be listed without a narrowing error; the
// cast keeps their low eight bits.
std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (int v : values)
        bytes += static_cast<char>(v);
    return bytes;
}

// A file with a skipped block of `skipped` bytes and these rank bytes.
std::string GeniusFile(int skipped, const std::string& ranks, int count = -1) {
    // Without a count the header tells the truth about the ranks. A count passed in may contradict
    // them, which is how the damaged files below are made.
    if (count < 0) count = static_cast<int>(ranks.size());
    // The count stands at offset 70 plus the skipped bytes, low byte first. Byte 0 holds the size
    // of the skipped block, so that size has to fit in one byte. Two ranks and no block give 70 +
    // 2 + 2 + 1 = 75 bytes.
    std::string bytes(70 + static_cast<std::size_t>(skipped), '\0');
    bytes[0] = static_cast<char>(skipped);
    bytes += static_cast<char>(count & 0xFF);
    bytes += static_cast<char>(count >> 8);
    return bytes + ranks + '\0';
}

TEST(GeniusMoveKey, FollowsSquaresAndKind) {
    struct Case {
        Move move;
        int key;
    };
    // A move lists its kind, then file and rank of the from-square and of the to-square. Squares
    // count from a8 = 0 along each rank down to h1 = 63, so e2 is 6 x 8 + 4 = 52. The key is (from
    // x 64 + to) x 8 plus a number for the kind: 0 for plain moves and castling, 1 to 4 for queen,
    // rook, bishop and knight, 6 for en passant. Castling goes by the king's squares.
    const Case cases[] = {
        {{MoveKind::Plain, 5, 2, 5, 4}, 26912},  // e2-e4: (52 x 64 + 36) x 8
        {{MoveKind::Plain, 1, 8, 8, 1}, 63 * 8},
        {{MoveKind::EnPassant, 5, 5, 4, 6}, (28 * 64 + 19) * 8 + 6},
        {{MoveKind::PromoteKnight, 1, 7, 1, 8}, (8 * 64 + 0) * 8 + 4},
        {{MoveKind::CapturePromoteQueen, 1, 7, 2, 8}, (8 * 64 + 1) * 8 + 1},
        {{MoveKind::PromoteRook, 1, 7, 1, 8}, (8 * 64 + 0) * 8 + 2},
        {{MoveKind::CapturePromoteBishop, 1, 7, 2, 8}, (8 * 64 + 1) * 8 + 3},
        {{MoveKind::CastleKingSide, 5, 1, 7, 1}, (60 * 64 + 62) * 8},
        {{MoveKind::CastleQueenSide, 5, 8, 3, 8}, (4 * 64 + 2) * 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GeniusMoveKey(c.move), c.key) << c.key;
}

TEST(GeniusMoveOrder, RunsByKey) {
    MoveChoice moves(InitialPosition());
    const std::vector<std::size_t> order = GeniusMoveOrder(moves);
    // Sixteen pawn moves and four knight moves. The order holds indexes into the move choice, and
    // the checks below index it, so a wrong size has to end the test here.
    ASSERT_EQ(order.size(), 20u);
    // Strictly rising, not merely sorted: a file stores a move's place in this order and nothing
    // else, so two moves with equal keys would have no settled place.
    for (std::size_t i = 1; i < order.size(); ++i) {
        EXPECT_LT(GeniusMoveKey(moves.Unflagged(order[i - 1]).move),
                  GeniusMoveKey(moves.Unflagged(order[i]).move));
    }
    // The pawn on a2 has the lowest from-square of White's pieces that can move, and a4 is
    // nearer to a8 than a3.
    EXPECT_EQ(LongForm(moves.At(order[0])), " a2-a4");
    // In numbers, a2 is 48, a4 is 32 and a3 is 40: the keys are (48 x 64 + 32) x 8 = 24832 and (48
    // x 64 + 40) x 8 = 24896.
    EXPECT_EQ(LongForm(moves.At(order[1])), " a2-a3");
}

TEST(GeniusExport, WritesTheHeaderTheCountTheRanksAndAByteMore) {
    const auto game = Imported("1. e4 e5");
    const std::optional<std::string> bytes = GeniusBytes(game);
    ASSERT_TRUE(bytes);
    // 6 leading bytes, 64 for the squares, 2 for the count, one rank for each of the two plies and
    // the closing byte. The checks below run through offsets 0 to 71 without a gap.
    ASSERT_EQ(bytes->size(), 75u);
    EXPECT_EQ(bytes->substr(0, 6), std::string(6, '\0'));
    EXPECT_EQ(bytes->substr(6, 8), Bytes({0xD8, 0x4C, 0x54, 0x5C, 0xC8, 0x54, 0x4C, 0xD8}));
    EXPECT_EQ(bytes->substr(14, 8), std::string(8, '\x44'));
    EXPECT_EQ(bytes->substr(22, 32), std::string(32, '\0'));
    EXPECT_EQ(bytes->substr(54, 8), std::string(8, '\x04'));
    EXPECT_EQ(bytes->substr(62, 8), Bytes({0x98, 0x0C, 0x14, 0x1C, 0x88, 0x14, 0x0C, 0x98}));
    EXPECT_EQ(bytes->substr(70, 2), Bytes({2, 0}));
    EXPECT_EQ(bytes->back(), '\0');

    // The rank bytes at 72 and 73 are not compared directly; reading the game back is what proves
    // them.
    const GeniusImportOutcome back = ReadGeniusGame(*bytes);
    EXPECT_TRUE(back.result.loaded) << back.result.reason;
    EXPECT_EQ(GameLine(back.game), " e2-e4  e7-e5");
}

TEST(GeniusExport, PassesOverVariationsAndRefusesSetUpGames) {
    auto game = Imported("1. e4 (1. d4) e5 2. Nf3");
    const std::optional<std::string> bytes = GeniusBytes(game);
    ASSERT_TRUE(bytes);
    // One byte more than for 1. e4 e5, for the third ply. A rank written for the variation 1. d4
    // would make it 77.
    EXPECT_EQ(bytes->size(), 76u);

    const auto setUp = Imported("[SetUp \"1\"]\n[FEN \"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1\"]\n1. e4");
    EXPECT_FALSE(GeniusBytes(setUp));
    const fs::path file = fs::temp_directory_path() / "qor-genius-setup-test.gam";
    const GeniusExportOutcome outcome = ExportGeniusFile(setUp, file);
    EXPECT_FALSE(outcome.written);
    EXPECT_EQ(outcome.message, "\"Created\" games not implemented (yet)");
    EXPECT_FALSE(fs::exists(file));
}

TEST(GeniusExport, AFailedWriteLeavesNoFile) {
    const auto game = Imported("1. e4 e5");
    const fs::path folder = fs::temp_directory_path() / "qor-genius-no-such-folder";
    // The folder has to be absent for the write to fail. The export does not create it, as the
    // last check of this half shows.
    fs::remove_all(folder);
    const GeniusExportOutcome outcome = ExportGeniusFile(game, folder / "game.gam");
    EXPECT_FALSE(outcome.written);
    EXPECT_EQ(outcome.message, "Export was unsuccessful");
    EXPECT_EQ(outcome.reason, std::errc::no_such_file_or_directory);
    EXPECT_FALSE(fs::exists(folder));

    // The same game into a folder that exists: the failure above came from the path and not from
    // the game. The moves reported are plies, two for 1. e4 e5.
    const fs::path file = fs::temp_directory_path() / "qor-genius-written-test.gam";
    const GeniusExportOutcome written = ExportGeniusFile(game, file);
    EXPECT_TRUE(written.written);
    EXPECT_EQ(written.moves, 2);
    EXPECT_EQ(ReadWholeFile(file)->size(), 75u);
    fs::remove(file);
}

TEST(GeniusImport, ReadsRanksAfterTheSkippedBlock) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string gameLine;
        std::string reason;  // empty: read in full
    };
    // Ranks count from 1 in the key order of the position reached. After a2-a4 Black's rook on a8,
    // square 0, is blocked, so the knight on b8, square 1, comes first, and a6 (16) lies before c6
    // (18). A count with its top bit set, 0x8002, gives a game without moves and no failure, while
    // 300, which is 0x012C, is taken as it stands. Cutting that file to 73 bytes also removes the
    // closing zero, which would otherwise be read as a second rank.
    const Case cases[] = {
        // Rank 1 is a2-a4, then Nb8-a6; rank 0 is read as rank 1.
        {"FirstRank", GeniusFile(0, Bytes({1, 0})), " a2-a4 Nb8-a6", ""},
        {"SkippedBlock", GeniusFile(5, Bytes({1, 1})), " a2-a4 Nb8-a6", ""},
        {"SecondRank", GeniusFile(0, Bytes({2})), " a2-a3", ""},
        {"NoMoves", GeniusFile(0, ""), "", ""},
        {"HighByteOfTheCountSet", GeniusFile(0, Bytes({1, 1}), 0x8002), "", ""},
        {"RankBeyondTheMoves", GeniusFile(0, Bytes({1, 21, 1})), " a2-a4",
         "move 2 is number 21 of 20 legal moves"},
        {"MovesBeyondTheBytes", GeniusFile(0, Bytes({1}), 300).substr(0, 73), " a2-a4",
         "the file ends after 1 of its 300 moves"},
        {"NoCount", std::string(71, '\0'), "", "the file ends before its move count"},
        {"Empty", "", "", "the file is empty"},
    };
    // Moves read before a fault stay in the game, so the game line is checked for the failing
    // files too. The root counts as a node and has Id 1; after n plies the tree therefore holds n
    // + 1 nodes and the current node, the last one read, has Id n + 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GeniusImportOutcome outcome = ReadGeniusGame(c.bytes);
        EXPECT_EQ(GameLine(outcome.game), c.gameLine);
        EXPECT_EQ(outcome.result.loaded, c.reason.empty());
        EXPECT_EQ(outcome.result.reason, c.reason);
        EXPECT_EQ(outcome.result.failure, c.reason.empty() ? "" : "Error in import");
        EXPECT_EQ(outcome.game.tree.NodeCount, outcome.plies + 1);
        EXPECT_EQ(outcome.game.currentNode->Id, outcome.plies + 1);
    }
}

TEST(GeniusImport, AnUnreadableFileIsAnError) {
    const GeniusImportOutcome outcome =
        ImportGeniusFile(fs::temp_directory_path() / "qor-no-such-genius-file.gam");
    // The message is the failure and the reason joined by a line feed.
    EXPECT_EQ(outcome.result.Message(), "Error in import\nthe file cannot be read");
    EXPECT_EQ(outcome.plies, 0);
}

// Castlings, en passant and every promotion, out and back in.
TEST(GeniusFile, GamesComeBackMoveForMove) {
    // The first game has two en passant captures and promotes to knight and rook, the second
    // castles to both sides, and the third promotes to a bishop for White and to a queen for
    // Black.
    const char* const games[] = {
        "1. e4 Nf6 2. e5 d5 3. exd6 Kd7 4. dxc7+ Ke8 5. cxb8=N Rxb8 6. h4 Ng8 7. h5 g5 "
        "8. hxg6 h5 9. g7 Nf6 10. gxh8=R Kd7 11. Rxf8",
        "1. e4 e5 2. Nf3 Nc6 3. Bc4 Nf6 4. d3 Bc5 5. Be3 d6 6. Qd2 Bg4 7. Nc3 Qd7 8. O-O-O O-O",
        "1. g4 h5 2. gxh5 g6 3. hxg6 Rh7 4. g7 Rh6 5. gxf8=B Rh5 6. Nc3 a5 7. Rb1 a4 8. Ra1 a3 "
        "9. Rb1 axb2 10. Nb5 bxc1=Q 11. Qxc1",
    };
    for (const char* moves : games) {
        SCOPED_TRACE(moves);
        const auto game = Imported(moves);
        const std::optional<std::string> bytes = GeniusBytes(game);
        ASSERT_TRUE(bytes);
        const GeniusImportOutcome back = ReadGeniusGame(*bytes);
        EXPECT_TRUE(back.result.loaded) << back.result.reason;
        // Compared with the game that was exported, so a rank that picks another legal move is
        // caught even when the file reads in full.
        EXPECT_EQ(GameLine(back.game), GameLine(game));
    }
}

}  // namespace
}  // namespace qor
