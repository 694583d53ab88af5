/*
 * Turns a game into Genius bytes and back by replaying it from the initial position. Both
 * directions list the legal moves of the position reached, sort them by key and exchange a move
 * for its place in that list, so they agree only while both use the same move generator and key
 * order. A rank byte has no meaning until the moves before it have been played, which is why
 * reading stops at the first one that fails. The file functions add disk access around the byte
 * functions and report failures as messages.
 */
#include "interchange/genius_file.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "core/bitboard_position.h"
#include "core/fatal_error.h"
#include "core/refresh.h"
#include "game/game_tree.h"
#include "storage/text_file.h"

namespace qor {

namespace {

constexpr std::size_t kPositionOffset = 6;
constexpr std::size_t kHeaderSize = 70;
// The count is read as a positive 16-bit number.
constexpr int kMostMoves = 0x7FFF;

// The initial position as Genius writes it, rank 8 first.
constexpr std::array<std::uint8_t, 64> kInitialSquares = {
    0xD8, 0x4C, 0x54, 0x5C, 0xC8, 0x54, 0x4C, 0xD8,  // rank 8
    0x44, 0x44, 0x44, 0x44, 0x44, 0x44, 0x44, 0x44,  // rank 7
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0, 0,
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0, 0,
    0,    0,    0,    0,    0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04,  // rank 2
    0x98, 0x0C, 0x14, 0x1C, 0x88, 0x14, 0x0C, 0x98,                          // rank 1
};

int SquareNumber(int file, int rank) {
    // a8 gives 0, e2 (file 5, rank 2) gives 6 * 8 + 4 = 52 and e4 gives 36.
    return (8 - rank) * 8 + (file - 1);
}

int PromotionPart(MoveKind kind) {
    // The piece codes run in another order than the key: 5 is the queen, 2 the rook, 4 the bishop,
    // 3 the knight. Changing a returned number reorders the promotions and with them the stored
    // ranks.
    switch (PromotedType(kind)) {
        case 5:
            return 1;
        case 2:
            return 2;
        case 4:
            return 3;
        case 3:
            return 4;
        default:
            return kind == MoveKind::EnPassant ? 6 : 0;
    }
}

// Plays moves.At(index) in the game and keeps the generator's form of the position in step.
void Play(Game& game, MoveChoice& moves, std::size_t index,
          std::optional<bitboard::BitboardPosition>& board) {
    const LegalMove& legal = moves.At(index);
    AddNewMoveNode(game, legal.move, LongForm(legal), ShortFormAmong(moves, index));
    // The board takes the same move instead of being converted anew from the game; without this
    // step the next list of legal moves would belong to the old position.
    if (board) {
        const Move& m = legal.move;
        bitboard::MakeMove(*board, bitboard::SquareOf(m.FromFile, m.FromRank),
                           bitboard::SquareOf(m.ToFile, m.ToRank), m.Kind);
    }
}

std::uint8_t ByteAt(std::string_view bytes, std::size_t at) {
    // The cast matters where char is signed: 0xC8 would otherwise widen to -56. The index is not
    // checked here, so callers compare it with the size first.
    return static_cast<std::uint8_t>(bytes[at]);
}

}  // namespace

int GeniusMoveKey(const Move& move) {
    const int from = SquareNumber(move.FromFile, move.FromRank);
    const int to = SquareNumber(move.ToFile, move.ToRank);
    // e2-e4 gives (52 * 64 + 36) * 8 + 0 = 26912. The last part stays below 8 and so cannot run
    // into the squares.
    return (from * 64 + to) * 8 + PromotionPart(move.Kind);
}

std::vector<std::size_t> GeniusMoveOrder(const MoveChoice& moves) {
    std::vector<std::size_t> order(moves.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Legal moves differ in squares or promotion, so no two keys are equal and the unstable sort
    // still yields one fixed order.
    std::sort(order.begin(), order.end(), [&moves](std::size_t a, std::size_t b) {
        return GeniusMoveKey(moves.Unflagged(a).move) < GeniusMoveKey(moves.Unflagged(b).move);
    });
    return order;
}

GeniusImportOutcome ReadGeniusGame(std::string_view bytes) {
    GeniusImportOutcome outcome;
    Game& game = outcome.game;
    StartNewTree(game);
    auto fail = [&outcome](std::string reason) {
        outcome.result.failure = kGeniusImportError;
        outcome.result.reason = std::move(reason);
    };
    if (bytes.empty()) {
        fail("the file is empty");
        return outcome;
    }
    // The skipped length is 0 to 255, so the count starts somewhere from byte 70 to byte 325.
    const std::size_t countAt = kHeaderSize + ByteAt(bytes, 0);
    if (bytes.size() < countAt + 2) {
        fail("the file ends before its move count");
        return outcome;
    }
    const std::uint8_t high = ByteAt(bytes, countAt + 1);
    // Low byte first: 0x2C, 0x01 gives 44 + 256 = 300. With a high byte of 128 or more the number
    // would be negative as a signed one; it counts as no moves, and the game loads empty.
    const int count = high >= 128 ? 0 : ByteAt(bytes, countAt) + 256 * high;

    std::optional<bitboard::BitboardPosition> board = bitboard::ToBitboardPosition(game.position);
    for (int i = 0; i < count; ++i) {
        const std::size_t at = countAt + 2 + static_cast<std::size_t>(i);
        // Checking move by move keeps the moves that are present in the outcome, even though it is
        // reported as failed. The byte after the last rank is not required.
        if (at >= bytes.size()) {
            fail("the file ends after " + std::to_string(i) + " of its " + std::to_string(count) +
                 " moves");
            return outcome;
        }
        MoveChoice moves = board ? MoveChoice(*board) : MoveChoice(game.position);
        const std::vector<std::size_t> order = GeniusMoveOrder(moves);
        // A stored 0 is read as 1, which also keeps rank - 1 below from wrapping round.
        const std::size_t rank = std::max<std::size_t>(ByteAt(bytes, at), 1);
        // This also stops a move announced after mate or stalemate: the list is empty and the rank
        // at least 1.
        if (rank > order.size()) {
            fail("move " + std::to_string(i + 1) + " is number " + std::to_string(rank) + " of " +
                 std::to_string(order.size()) + " legal moves");
            return outcome;
        }
        Play(game, moves, order[rank - 1], board);
        ++outcome.plies;
    }
    outcome.result.loaded = true;
    return outcome;
}

GeniusImportOutcome ImportGeniusFile(const std::filesystem::path& file) {
    std::optional<std::string> bytes = ReadWholeFile(file);
    if (!bytes) {
        GeniusImportOutcome outcome;
        StartNewTree(outcome.game);
        outcome.result.failure = kGeniusImportError;
        outcome.result.reason = "the file cannot be read";
        return outcome;
    }
    return ReadGeniusGame(*bytes);
}

std::optional<std::string> GeniusBytes(const Game& game) {
    if (game.tree.SetUpStart) return std::nullopt;
    std::string ranks;
    Position position = InitialPosition();
    std::optional<bitboard::BitboardPosition> board = bitboard::ToBitboardPosition(position);
    // A missing root gives a file with a count of 0. Moves beyond 32767 are left out, because the
    // reader takes a larger count as none.
    for (const MoveNode* node = game.rootNode != nullptr ? NextGameChild(*game.rootNode) : nullptr;
         node != nullptr && static_cast<int>(ranks.size()) < kMostMoves;
         node = NextGameChild(*node)) {
        std::string stored = node->LongMove.Str();
        // A stored mate sign is compared as a check sign, so "Qh5-f7#" is looked up as "Qh5-f7+".
        std::replace(stored.begin(), stored.end(), '#', '+');
        MoveChoice moves = board ? MoveChoice(*board) : MoveChoice(position);
        const std::vector<std::size_t> order = GeniusMoveOrder(moves);
        std::size_t place = 0;
        while (place < order.size() && LongForm(moves.At(order[place])) != stored)
            ++place;
        if (place == order.size()) throw FatalError("Genius save error");
        const Move move = moves.At(order[place]).move;
        // The place fits a byte, since no position reachable in chess has more than 218 legal
        // moves.
        ranks += static_cast<char>(place + 1);
        ApplyMove(position, move, node->Id);
        if (board) {
            bitboard::MakeMove(*board, bitboard::SquareOf(move.FromFile, move.FromRank),
                               bitboard::SquareOf(move.ToFile, move.ToRank), move.Kind);
        }
    }
    std::string bytes(kHeaderSize, '\0');
    for (std::size_t i = 0; i < kInitialSquares.size(); ++i)
        bytes[kPositionOffset + i] = static_cast<char>(kInitialSquares[i]);
    bytes += static_cast<char>(ranks.size() & 0xFF);
    bytes += static_cast<char>(ranks.size() >> 8);
    bytes += ranks;
    bytes += '\0';
    return bytes;
}

GeniusExportOutcome ExportGeniusFile(const Game& game, const std::filesystem::path& file) {
    GeniusExportOutcome outcome;
    // The bytes are complete before the file is touched, so a FatalError thrown here passes to the
    // caller with any existing file unchanged.
    const std::optional<std::string> bytes = GeniusBytes(game);
    if (!bytes) {
        outcome.message = kGeniusSetUpRefused;
        return outcome;
    }
    if (!ReplaceFileContents(file, *bytes, std::nullopt, &outcome.reason)) {
        outcome.message = kGeniusExportFailed;
        return outcome;
    }
    outcome.written = true;
    // Besides the header, two count bytes and the closing byte are not moves: 113 bytes are 113 -
    // 70 - 3 = 40 moves.
    outcome.moves = static_cast<int>(bytes->size() - kHeaderSize - 3);
    return outcome;
}

}  // namespace qor
