// The order the listings and the analysis document give the tree: game move first, then the
// shorter variations before the longer ones, ties in their order, the branch numbers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interchange/variation_order.h"
#include "storage_test_support.h"

namespace qor {
namespace {

using namespace storage_test;

std::vector<std::string> ChildMoves(const MoveNode& node) {
    std::vector<std::string> moves;
    ForEachChild(node, [&moves](MoveNode& child) {
        std::string move = child.ShortMove.Str();
        if (!move.empty() && move.front() == ' ') move.erase(0, 1);
        moves.push_back(move);
    });
    return moves;
}

std::vector<int> BranchIndexes(const MoveNode& node) {
    std::vector<int> indexes;
    ForEachChild(node, [&indexes](MoveNode& child) { indexes.push_back(child.BranchIndex); });
    return indexes;
}

MoveNode* ChildNamed(const MoveNode& node, std::string_view move) {
    MoveNode* found = nullptr;
    ForEachChild(node, [&](MoveNode& child) {
        std::string_view text = child.ShortMove.View();
        if (text.starts_with(' ')) text.remove_prefix(1);
        if (text == move) found = &child;
    });
    return found;
}

// Puts a node's children into this ring order, the first as FirstChild.
void SetRing(MoveNode& parent, const std::vector<std::string_view>& moves) {
    std::vector<MoveNode*> ring;
    for (std::string_view move : moves)
        ring.push_back(ChildNamed(parent, move));
    for (std::size_t i = 0; i < ring.size(); ++i)
        ring[i]->NextSibling = ring[(i + 1) % ring.size()];
    parent.FirstChild = ring.front();
}

class VariationOrderTest : public ::testing::Test {
  protected:
    VariationOrderTest() : session(platform) {
        NewGame(session, false);
        RebuildLegalMoves(session);
    }
    // Plays a line from a node; the first move of a line from a node with a game child is a
    // variation.
    void LineFrom(MoveNode& from, std::initializer_list<std::string_view> moves) {
        GoToNode(session, from, false);
        PlayLine(session, moves);
    }
    MoveNode& Root() { return *session.app.rootNode; }

    HeadlessPlatform platform;
    Session session;
};

TEST_F(VariationOrderTest, ShorterVariationsComeFirstAfterTheGameMove) {
    const struct {
        const char* what;
        std::vector<std::vector<std::string_view>> variations;  // after 1.e4
        std::vector<std::string_view> ring;                     // the children's ring before
        std::vector<std::string> order;                         // and after
        std::vector<int> spans;
    } cases[] = {
        {"a 5-move and a 2-move variation",
         {{"c5", "Nf3", "d6", "d4", "cxd4"}, {"e6", "d4"}},
         {"e5", "c5", "e6"},
         {"e5", "e6", "c5"},
         {-1, 1, 4}},
        {"equal lengths keep their order",
         {{"c5", "Nf3"}, {"e6", "d4"}, {"d5"}},
         {"e5", "c5", "e6", "d5"},
         {"e5", "d5", "c5", "e6"},
         {-1, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NewGame(session, false);
        RebuildLegalMoves(session);
        PlayLine(session, {"e4", "e5", "Nf3"});
        MoveNode& e4 = *Root().FirstChild;
        for (const auto& line : c.variations) {
            GoToNode(session, e4, false);
            for (std::string_view move : line)
                Play(session, move);
        }
        SetRing(e4, c.ring);
        OrderVariations(Root());
        EXPECT_EQ(ChildMoves(e4), c.order);
        std::vector<int> spans;
        ForEachChild(e4, [&spans](MoveNode& child) { spans.push_back(child.VariationSpan); });
        EXPECT_EQ(spans, c.spans);
        std::vector<int> indexes(c.order.size());
        for (std::size_t i = 0; i < indexes.size(); ++i)
            indexes[i] = static_cast<int>(i);
        EXPECT_EQ(BranchIndexes(e4), indexes);
    }
}

TEST_F(VariationOrderTest, TheRingStartsAtItsFirstSmallestBeforeTheStableSort) {
    // Below a variation: children a6 (1 move below), Nf6 (none), Nc6 (1 move below), in that
    // ring order. The ring starts at Nf6, then Nc6 keeps its place before a6.
    PlayLine(session, {"e4", "e5"});
    MoveNode& e4 = *Root().FirstChild;
    LineFrom(e4, {"c5", "Nf3"});
    MoveNode& nf3 = *session.app.currentNode;
    LineFrom(nf3, {"a6", "d4"});
    LineFrom(nf3, {"Nf6"});
    LineFrom(nf3, {"Nc6", "d4"});
    SetRing(nf3, {"a6", "Nf6", "Nc6"});
    ASSERT_EQ(ChildMoves(nf3), (std::vector<std::string>{"a6", "Nf6", "Nc6"}));
    OrderVariations(Root());
    EXPECT_EQ(ChildMoves(nf3), (std::vector<std::string>{"Nf6", "Nc6", "a6"}));
    // Below a variation every child is a variation: the numbers start at 1.
    EXPECT_EQ(BranchIndexes(nf3), (std::vector<int>{1, 2, 3}));
}

TEST_F(VariationOrderTest, AlternativesToTheFirstMoveKeepTheirOrder) {
    PlayLine(session, {"e4", "e5"});
    LineFrom(Root(), {"d4", "d5", "c4"});
    LineFrom(Root(), {"c4"});
    SetRing(Root(), {"d4", "c4", "e4"});
    // The game move comes first; the other first moves are left as they stand, the longer
    // d4 line before c4.
    OrderVariations(Root());
    EXPECT_EQ(ChildMoves(Root()), (std::vector<std::string>{"e4", "d4", "c4"}));
    EXPECT_EQ(BranchIndexes(Root()), (std::vector<int>{0, 1, 2}));
}

}  // namespace
}  // namespace qor
