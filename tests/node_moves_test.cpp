// Each node of the game tree holds its move: made with the node, worked out for a game read
// from a file, and what look-ups, following a child and replays go by. Nodes come from the
// node pool, which hands freed blocks out again, also across threads.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/fatal_error.h"
#include "core/node_pool.h"
#include "core/notation.h"
#include "core/refresh.h"
#include "game/game_tree.h"
#include "game/navigation.h"
#include "platform/headless_platform.h"
#include "storage/game_file.h"
#include "storage/game_replay.h"
#include "storage_test_support.h"

namespace qor {
namespace {

using storage_test::PlayLine;
using storage_test::ScratchFolder;

// A line with an en-passant capture, castling on both wings and a check.
const std::vector<std::string_view> kLine = {"e4",   "Nf6",   "e5",  "d5",  "exd6 e.p.",
                                             "Qxd6", "Nf3",   "Bg4", "Be2", "Nc6",
                                             "O-O",  "O-O-O", "d4",  "Qb4"};

// The nodes from the root to the last game move.
std::vector<MoveNode*> GameLine(const Session& session) {
    std::vector<MoveNode*> line;
    for (MoveNode* node = NextGameChild(*session.app.rootNode); node != nullptr;
         node = NextGameChild(*node))
        line.push_back(node);
    return line;
}

class NodeMovesTest : public ::testing::Test {
  protected:
    NodeMovesTest() : session(platform) {
        NewGame(session, false);
        RebuildLegalMoves(session);
        session.app.gameActive = true;
        for (std::string_view move : kLine)
            storage_test::Play(session, move);
        // A variation at the root, so that the look-ups have a ring to search.
        GoToNode(session, *session.app.rootNode, false);
        PlayLine(session, {"d4", "d5"});
        line = GameLine(session);
    }

    HeadlessPlatform platform;
    Session session;
    std::vector<MoveNode*> line;
};

TEST_F(NodeMovesTest, EachNodeHoldsTheMoveItsLongFormNames) {
    ASSERT_EQ(line.size(), kLine.size());
    EXPECT_FALSE(session.app.rootNode->Played.IsSet());
    for (std::size_t i = 0; i < line.size(); ++i) {
        const Colour side = i % 2 == 0 ? Colour::White : Colour::Black;
        EXPECT_EQ(line[i]->Played, DecodeLongForm(line[i]->LongMove.View(), side))
            << line[i]->LongMove.Str();
    }
    EXPECT_EQ(line[4]->Played.Kind, MoveKind::EnPassant);
    EXPECT_EQ(line[10]->Played.Kind, MoveKind::CastleKingSide);
    EXPECT_EQ(line[11]->Played, (Move{MoveKind::CastleQueenSide, 5, 8, 3, 8}));
}

// A tree made from its texts alone (as by hand, or by a reader before its check) replays to
// the same boards, castling states and nodes as one whose nodes hold their moves.
TEST_F(NodeMovesTest, ATreeOfTextsAloneReplaysAsOneOfMoves) {
    std::vector<Position> boards;
    std::vector<int> castling;
    for (MoveNode* node : line) {
        GoToNode(session, *node, false);
        boards.push_back(session.position);
        castling.push_back(node->CastlingState);
    }
    WalkPostOrder(session.app.rootNode, [](MoveNode& n) { n.Played = Move{}; });
    for (std::size_t i = 0; i < line.size(); ++i) {
        line[i]->CastlingState = 0;
        GoToNode(session, *line[i], false);
        EXPECT_EQ(session.position, boards[i]) << i;
        EXPECT_EQ(line[i]->CastlingState, castling[i]) << i;
        EXPECT_EQ(session.app.currentNode, line[i]);
    }

    // Following and finding go by the move the text names.
    GoToNode(session, *session.app.rootNode, false);
    const int count = session.tree.NodeCount;
    EXPECT_EQ(&FindChild(session, " e2-e4", true), line[0]);
    AddOrFollowMove(session, "*  e2-e4");
    EXPECT_EQ(session.app.currentNode, line[0]);
    EXPECT_EQ(session.tree.NodeCount, count);
    EndOfGame(session);
    EXPECT_EQ(session.app.currentNode, line.back());
    EXPECT_EQ(session.position, boards.back());
}

// A long form finds its node whatever check or mate sign it shows; one that names another
// move, or no move, is the missing-node error with the text.
TEST_F(NodeMovesTest, FindChildGoesByTheMoveTheLongFormNames) {
    GoToNode(session, *line[9], false);  // before 6. O-O
    EXPECT_EQ(&FindChild(session, " O-O", true), line[10]);
    GoToNode(session, *line[12], false);  // before 7...Qb4+
    EXPECT_EQ(&FindChild(session, "Qd6-b4 +", true), line[13]);
    EXPECT_EQ(&FindChild(session, "Qd6-b4 #", true), line[13]);
    EXPECT_EQ(&FindChild(session, "Qd6-b4", true), line[13]);
    for (const char* text : {"Qd6-b5", "Qd6~b4", "", "Qz6-b4"}) {
        try {
            FindChild(session, text, true);
            ADD_FAILURE() << text;
        } catch (const FatalError& error) {
            EXPECT_EQ(std::string(error.what()), std::string("L/Missing from tree - ") + text);
        }
    }
}

TEST_F(NodeMovesTest, AGameReadFromItsFileHasItsMovesAgain) {
    ScratchFolder folder;
    const std::string file = (folder / "moves.qor").string();
    ASSERT_TRUE(WriteGame(session, file));

    HeadlessPlatform readerPlatform;
    Session reader(readerPlatform);
    NewGame(reader, false);
    reader.app.gameFileName = file;
    ASSERT_TRUE(LoadGame(reader, false));
    std::vector<MoveNode*> read = GameLine(reader);
    ASSERT_EQ(read.size(), line.size());
    for (std::size_t i = 0; i < line.size(); ++i)
        EXPECT_EQ(read[i]->Played, line[i]->Played) << i;
    const MoveNode* variation = reader.app.rootNode->FirstChild->NextSibling;
    ASSERT_NE(variation, reader.app.rootNode->FirstChild);
    EXPECT_EQ(variation->Played, (Move{MoveKind::Plain, 4, 2, 4, 4}));
    // The load ends at the last game move.
    EXPECT_EQ(reader.app.currentNode, read.back());
    GoToNode(session, *line.back(), false);
    EXPECT_EQ(reader.position, session.position);
}

TEST(NodePool, FreedNodesAreHandedOutAgain) {
    if (!node_pool::Pooled()) GTEST_SKIP() << "the sanitizer's allocator serves every node";
    std::vector<MoveNode*> nodes;
    for (int i = 0; i < 300; ++i)
        nodes.push_back(new MoveNode);
    const std::set<MoveNode*> freed(nodes.begin(), nodes.end());
    for (MoveNode* node : nodes)
        delete node;
    const std::size_t chunks = node_pool::ChunksMade();
    for (int i = 0; i < 300; ++i) {
        nodes[i] = new MoveNode;
        EXPECT_EQ(freed.count(nodes[i]), 1u);
        EXPECT_EQ(nodes[i]->Id, 0);
        EXPECT_TRUE(nodes[i]->Comment.empty());
    }
    EXPECT_EQ(node_pool::ChunksMade(), chunks);
    for (MoveNode* node : nodes)
        delete node;
}

// A thread that only makes nodes and one that only frees them: the blocks come back to the
// maker, so storage follows the nodes alive, not the nodes ever made.
TEST(NodePool, NodesFreedByAnotherThreadComeBack) {
    if (!node_pool::Pooled()) GTEST_SKIP() << "the sanitizer's allocator serves every node";
    constexpr int kRounds = 40;
    constexpr int kNodes = 5000;
    std::mutex lock;
    std::condition_variable turn;
    std::vector<MoveNode*> handed;
    bool ready = false;
    const std::size_t chunksBefore = node_pool::ChunksMade();
    std::thread maker([&] {
        for (int round = 0; round < kRounds; ++round) {
            std::vector<MoveNode*> made;
            for (int i = 0; i < kNodes; ++i)
                made.push_back(new MoveNode);
            std::unique_lock<std::mutex> hold(lock);
            turn.wait(hold, [&] { return !ready; });
            handed = std::move(made);
            ready = true;
            turn.notify_all();
        }
    });
    for (int round = 0; round < kRounds; ++round) {
        std::vector<MoveNode*> taken;
        {
            std::unique_lock<std::mutex> hold(lock);
            turn.wait(hold, [&] { return ready; });
            taken = std::move(handed);
            ready = false;
            turn.notify_all();
        }
        for (MoveNode* node : taken)
            delete node;
    }
    maker.join();
    // Two rounds' worth alive at most, and a batch or two in each thread's hands.
    const std::size_t perRound = kNodes / 1024 + 1;
    EXPECT_LE(node_pool::ChunksMade() - chunksBefore, 4 * perRound);
}

}  // namespace
}  // namespace qor
