// Positions that share a library key: the strong hash tells them apart, and neither the hit
// list nor the ECO names take one for the other. The pairs are known ones (an e5xf6 capture
// of a knight, two king and pawn endings) and pairs a search over random games finds.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "core/movegen.h"
#include "core/notation.h"
#include "eco_test_support.h"
#include "library/eco_classify.h"
#include "library/hash_side_file.h"
#include "library/hit_list.h"
#include "library/position_hash.h"
#include "library/position_library.h"
#include "library_test_support.h"
#include "platform/headless_platform.h"
#include "support/fen_position.h"

namespace qor {
namespace {

using namespace library_test;
namespace fs = std::filesystem;

// What makes two positions the same for the library: the placement, the castling state and
// the en-passant square; not the side to move.
std::string Identity(const Position& p) {
    std::string text;
    for (int file = 1; file <= 8; ++file)
        for (int rank = 1; rank <= 8; ++rank)
            text += static_cast<char>('a' + p.At(file, rank));
    const int square = p.EnPassantFile == 0 ? 0 : p.EnPassantFile + 8 * (p.PlyCount % 2);
    return text + " " + std::to_string(p.CastlingState) + " " + std::to_string(square);
}

TEST(PositionHash, CoversPlacementCastlingAndTheEnPassantSquareButNotTheSideToMove) {
    using testing::PositionFromFen;
    struct Case {
        const char* what;
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"only the side to move differs", "4k3/8/8/8/8/8/8/4K2R w K - 0 1",
         "4k3/8/8/8/8/8/8/4K2R b K - 0 1", true},
        {"a castling right", "4k3/8/8/8/8/8/8/4K2R w K - 0 1", "4k3/8/8/8/8/8/8/4K2R w - - 0 1",
         false},
        {"an en-passant capture possible or not", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1",
         "4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1", false},
        // Either pawn may have just made its double step: the square tells which.
        {"the same en-passant file of either side", "4k3/8/8/4pP2/4Pp2/8/8/4K3 w - e6 0 1",
         "4k3/8/8/4pP2/4Pp2/8/8/4K3 b - e3 0 1", false},
        {"a piece on another square", "4k3/8/8/8/8/8/8/4K2R w - - 0 1",
         "4k3/8/8/8/8/8/8/4K1R1 w - - 0 1", false},
        {"one piece for another", "4k3/8/8/8/8/8/8/4K2R w - - 0 1",
         "4k3/8/8/8/8/8/8/4K2Q w - - 0 1", false},
    };
    for (const Case& c : cases) {
        const Position a = PositionFromFen(c.a);
        const Position b = PositionFromFen(c.b);
        ASSERT_EQ(Identity(a) == Identity(b), c.same) << c.what << ": the fixture is off";
        EXPECT_EQ(PositionHash(a) == PositionHash(b), c.same) << c.what;
    }
    // Side files keep these numbers: they must never change.
    EXPECT_EQ(PositionHash(InitialPosition()), 0xDB46A24492F5DDEAull);
}

// Two lines of moves from the initial position that end in different positions of one key.
struct RandomPair {
    std::vector<Move> a;
    std::vector<Move> b;
};

// Random games of up to 23 half-moves (the library's default depth), each position compared
// by key with the first position of that key seen.
std::vector<RandomPair> SearchRandomPairs(unsigned seed, int games) {
    std::mt19937 random(seed);
    struct Seen {
        std::string identity;
        std::vector<Move> line;
    };
    std::map<std::uint64_t, Seen> byKey;
    std::vector<RandomPair> pairs;
    for (int g = 0; g < games; ++g) {
        Position position = InitialPosition();
        std::vector<Move> line;
        for (int ply = 0; ply < 23; ++ply) {
            const std::vector<LegalMove> moves = GenerateLegalMoves(position);
            if (moves.empty()) break;
            line.push_back(moves[random() % moves.size()].move);
            ApplyMove(position, line.back(), 0);
            const auto [seen, fresh] =
                byKey.try_emplace(ComputeLibraryKey(position).Packed(), Identity(position), line);
            if (!fresh && seen->second.identity != Identity(position))
                pairs.push_back({seen->second.line, line});
        }
    }
    return pairs;
}

// The line played into the session as a new game, move by move as the board makes them.
void PlayLine(Session& session, const std::vector<Move>& line) {
    StartGame(session, {});
    for (const Move& move : line) {
        const auto& list = session.app.legalMoves.longList;
        const auto found = std::find_if(list.begin(), list.end(), [&](const std::string& entry) {
            return DecodeLongMove(session, entry) == move;
        });
        ASSERT_NE(found, list.end());
        AddOrFollowMove(session, *found);
        RebuildLegalMoves(session);
    }
}

class KeyCollisions : public ::testing::Test {
  protected:
    void Build() {
        LibraryCreation request;
        request.startFolder = folder.path();
        ASSERT_TRUE(CreateLibrary(session, request).written);
    }
    // A game from a FEN with its moves, saved.
    void SaveFenGame(const std::string& name, const std::string& fen,
                     std::vector<std::string> moves) {
        eco_test::Game game(std::move(moves), fen);
        ASSERT_TRUE(WriteGame(game.session(), (folder / name).string()));
    }
    // The hits at the end of the game line of a saved game, opened as the window opens it.
    std::vector<std::string> HitsAtEnd(const std::string& name, int plies) {
        NewGame(session, false);
        session.app.gameFileName = (folder / name).string();
        EXPECT_TRUE(LoadGame(session, false));
        MoveNode* node = session.app.rootNode;
        for (int i = 0; i < plies; ++i)
            node = NextGameChild(*node);
        GoToNode(session, *node, false);
        std::vector<std::string> names;
        for (const HitRow& row : LookUp(session, library).value().rows)
            names.push_back(row.fileName + " " + row.nodeId);
        return names;
    }

    ScratchFolder folder;
    HeadlessPlatform platform;
    Session session{platform};
    PositionLibrary library;
};

// The known pairs as games: each game reaches one position of its pair after one move.
struct FenPair {
    const char* what;
    const char* fenA;
    const char* moveA;
    const char* fenB;
    const char* moveB;
};
const FenPair kKnownPairs[] = {
    {"a pawn on e5 beside a knight on f6, and the pawn that took it",
     "r3k1r1/pp2pp1n/4b2b/2p1P1Np/2B1pP2/1PN4p/PBPR2P1/2K4R b - - 0 1", "Nf6",
     "r3k1r1/pp2pp2/4bn1b/2p1P1Np/2B1pP2/1PN4p/PBPR2P1/2K4R w - - 0 1", "exf6"},
    {"two king and pawn endings", "8/8/8/1k6/1p6/8/1K6/8 w - - 0 1", "Kb3",
     "8/8/1k6/8/1p6/8/2K5/8 w - - 0 1", "Kb2"},
};

TEST_F(KeyCollisions, KnownPairsShareTheKeyAndNeitherIsAHitOfTheOther) {
    for (const FenPair& pair : kKnownPairs) {
        SCOPED_TRACE(pair.what);
        SaveFenGame("a.qor", pair.fenA, {pair.moveA});
        SaveFenGame("b.qor", pair.fenB, {pair.moveB});
        // A third game reaching the first position again is a true hit.
        SaveFenGame("c.qor", pair.fenA, {pair.moveA});
        const Position a = eco_test::Game({pair.moveA}, pair.fenA).session().position;
        const Position b = eco_test::Game({pair.moveB}, pair.fenB).session().position;
        ASSERT_EQ(ComputeLibraryKey(a), ComputeLibraryKey(b)) << "the fixture is off";
        ASSERT_NE(Identity(a), Identity(b));
        EXPECT_NE(PositionHash(a), PositionHash(b));

        Build();
        ASSERT_TRUE(LoadLibrary(library, folder.path(), PlatformFileTimes(platform)).loaded);
        ASSERT_TRUE(library.HasHashes());
        EXPECT_EQ(HitsAtEnd("a.qor", 1), std::vector<std::string>{"c.qor    2"});
        EXPECT_TRUE(HitsAtEnd("b.qor", 1).empty());
        // The same without the side file: the candidates are replayed.
        fs::remove(folder / std::string(kLibraryHashFileName));
        ASSERT_TRUE(LoadLibrary(library, folder.path(), PlatformFileTimes(platform)).loaded);
        ASSERT_FALSE(library.HasHashes());
        EXPECT_EQ(HitsAtEnd("a.qor", 1), std::vector<std::string>{"c.qor    2"});
        EXPECT_TRUE(HitsAtEnd("b.qor", 1).empty());
        fs::remove(folder / "c.qor");
    }
}

// Pairs found by search in random games, all of them in one library: at either position of
// a pair the other game is no hit, and every hit listed reached the very position.
TEST_F(KeyCollisions, RandomPairsGiveNoFalseHitWithOrWithoutTheSideFile) {
    const std::vector<RandomPair> pairs = SearchRandomPairs(1, 2000);
    ASSERT_GE(pairs.size(), 10u) << "the search finds too few pairs to show anything";
    struct End {
        std::string name;
        int plies;
        int nodeId;  // of the last move
    };
    std::vector<End> ends;
    for (std::size_t i = 0; i < pairs.size() && i < 20; ++i) {
        for (const auto* line : {&pairs[i].a, &pairs[i].b}) {
            const std::string name = "p" + std::to_string(i) + (line == &pairs[i].a ? "a" : "b");
            PlayLine(session, *line);
            EXPECT_NE(PositionHash(session.position), 0u);
            SaveAs(session, folder / (name + ".qor"), GameResult::Unknown, PlayedAs::White);
            ends.push_back(
                {name + ".qor", static_cast<int>(line->size()), session.app.currentNode->Id});
        }
    }
    Build();
    for (const bool withSideFile : {true, false}) {
        SCOPED_TRACE(withSideFile ? "with the side file" : "without the side file");
        if (!withSideFile) fs::remove(folder / std::string(kLibraryHashFileName));
        ASSERT_TRUE(LoadLibrary(library, folder.path(), PlatformFileTimes(platform)).loaded);
        ASSERT_EQ(library.HasHashes(), withSideFile);
        for (std::size_t k = 0; k < ends.size(); ++k) {
            const auto& [name, plies, nodeId] = ends[k];
            const std::vector<std::string> hits = HitsAtEnd(name, plies);
            const std::string here = Identity(session.position);
            const End& partner = ends[k ^ 1];
            for (const std::string& hit : hits) {
                const std::string file = hit.substr(0, hit.find(' '));
                const int id = std::stoi(hit.substr(hit.find(' ') + 1));
                // The partner may pass through this very position on its way, but the
                // position of its last move shares only the key.
                EXPECT_FALSE(file == partner.name && id == partner.nodeId) << name;
                // Replaying the hit's game to its node gives this position.
                HeadlessPlatform quiet;
                Session other(quiet);
                other.app.gameFileName = (folder / file).string();
                ASSERT_TRUE(LoadGame(other, false));
                MoveNode* node = nullptr;
                WalkPostOrder(other.app.rootNode, [&](MoveNode& n) {
                    if (n.Id == id) node = &n;
                });
                ASSERT_NE(node, nullptr);
                GoToNode(other, *node, false);
                EXPECT_EQ(Identity(other.position), here) << name << " lists " << hit;
            }
        }
    }
}

// The same pairs against ECO tables: a line classified by the position of one game of a
// pair never names the other game.
TEST(EcoKeyCollisions, ALineNamesOnlyItsOwnPositionOfAKey) {
    std::vector<std::pair<Position, Position>> pairs;
    for (const FenPair& pair : kKnownPairs) {
        pairs.emplace_back(eco_test::Game({pair.moveA}, pair.fenA).session().position,
                           eco_test::Game({pair.moveB}, pair.fenB).session().position);
    }
    HeadlessPlatform platform;
    Session session(platform);
    for (const RandomPair& pair : SearchRandomPairs(3, 2000)) {
        Position a = InitialPosition();
        for (const Move& move : pair.a)
            ApplyMove(a, move, 0);
        Position b = InitialPosition();
        for (const Move& move : pair.b)
            ApplyMove(b, move, 0);
        pairs.emplace_back(a, b);
    }
    ASSERT_GE(pairs.size(), 10u);
    for (const auto& [a, b] : pairs) {
        ASSERT_EQ(ComputeLibraryKey(a), ComputeLibraryKey(b));
        ASSERT_NE(PositionHash(a), PositionHash(b)) << Identity(a) << " / " << Identity(b);
        const std::vector<eco_test::Line> lines = {{"1,0,B321Line of A", ComputeLibraryKey(a)},
                                                   {"2,0,0end", LibraryKey{}}};
        const std::string lib = eco_test::LibBytes(lines);
        const std::uint64_t hashes[] = {PositionHash(a), 0};
        const auto table = ParseEcoTable(eco_test::DatBytes(lines), lib,
                                         std::string_view(EcoHashTableBytes(lib, hashes)));
        ASSERT_TRUE(table);
        const LibraryKey key = ComputeLibraryKey(a);
        EXPECT_EQ(table->Match(key, PositionHash(a)), &table->Entries()[0]);
        EXPECT_EQ(table->Match(key, PositionHash(b)), nullptr);
        EXPECT_EQ(table->MatchByScan(key, PositionHash(b)), nullptr);
    }
}

TEST(EcoKeyCollisions, AGameOfTheOtherPositionGetsNoNameAndItsOwnGetsIt) {
    const FenPair& pair = kKnownPairs[0];
    eco_test::Game gameA({pair.moveA}, pair.fenA);
    eco_test::Game gameB({pair.moveB}, pair.fenB);
    const Position& a = gameA.session().position;
    const std::vector<eco_test::Line> lines = {{"1,0,B321Line of A", ComputeLibraryKey(a)},
                                               {"2,0,0end", LibraryKey{}}};
    const std::string lib = eco_test::LibBytes(lines);
    const std::uint64_t hashes[] = {PositionHash(a), 0};
    const std::string side = EcoHashTableBytes(lib, hashes);
    const auto table = ParseEcoTable(eco_test::DatBytes(lines), lib, std::string_view(side));
    ASSERT_TRUE(table);
    EXPECT_EQ(EcoClipboardText(gameA.Classify(*table)), "B32 : Line of A");
    const EcoClassification other = gameB.Classify(*table);
    EXPECT_FALSE(other.matched);
    EXPECT_EQ(other.code, "");
    EXPECT_EQ(other.caption, kEcoCaption);

    // A side table made for other ECO.lib bytes is not believed: the key alone decides, as
    // for a table without one.
    const auto stale =
        ParseEcoTable(eco_test::DatBytes(lines), lib,
                      std::string_view(EcoHashTableBytes(lib + std::string(16, 'x'), hashes)));
    ASSERT_TRUE(stale);
    EXPECT_FALSE(stale->Entries()[0].hash.has_value());
    EXPECT_TRUE(gameB.Classify(*stale).matched);
}

TEST(EcoKeyCollisions, TheShippedTableHasTheHashOfEveryLine) {
    const auto table = ReadEcoTable(QOR_SHIPPED_DATA);
    ASSERT_TRUE(table);
    for (const EcoEntry& entry : table->Entries())
        EXPECT_TRUE(entry.hash.has_value()) << entry.id;
    // The table's own lines: each is found again by its key and hash.
    for (std::size_t i = 0; i + 1 < table->Entries().size(); ++i) {
        const EcoEntry& entry = table->Entries()[i];
        const EcoEntry* found = table->Match(*entry.key, *entry.hash);
        ASSERT_NE(found, nullptr) << entry.id;
        EXPECT_EQ(found->hash, entry.hash) << entry.id;
    }
}

}  // namespace
}  // namespace qor
