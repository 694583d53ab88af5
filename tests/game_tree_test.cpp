/*
 * Exercises the move tree of a game: adding and following moves, going to a node, marking the game
 * line, walking, unlinking and freeing. Most tests enter moves as text: EntryFor finds the entry
 * in the current move list, AddOrFollowMove acts on its marker, and RebuildLegalMoves must run
 * before the next lookup. Children of a node form a ring through NextSibling, starting at
 * FirstChild, and the tests check its order together with the node counters in the session. The
 * last tests repeat the work on lines of 100,000 moves, partly on a small stack, to show that
 * depth costs no call frames.
 */
#include <gtest/gtest.h>

#include <pthread.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/fatal_error.h"
#include "core/refresh.h"
#include "game/game_tree.h"
#include "platform/headless_platform.h"

namespace qor {
namespace {

// Keeps the last value of each report and counts the redraws, so a test can tell whether the tree
// code told the view about a change.
class RecordingView final : public View {
  public:
    void Redraw() override { ++redraws; }
    void SetDeleteLastMoveEnabled(bool enabled) override { deleteLastMoveEnabled = enabled; }
    void NodeCountChanged(int count) override { reportedCount = count; }
    int redraws = 0;
    // This and reportedCount start at values that a new game must replace (false and 1), so the
    // checks after NewGame prove that the view was called.
    bool deleteLastMoveEnabled = true;
    int reportedCount = -1;
};

// The entry of the current move list whose long form is this one (a " +" suffix and a mate
// sign allowed), as the move entry of the main window would pick it.
std::string EntryFor(const Session& session, std::string_view longForm) {
    for (const std::string& entry : session.app.legalMoves.longList) {
        // An entry is a marker, a space and the long form, so the move starts at index 2. Pawn
        // moves begin with a space of their own, which is why the tests write " e2-e4" but
        // "Ng1-f3".
        const std::string_view move = std::string_view(entry).substr(2);
        const bool sameStart = move.substr(0, longForm.size()) == longForm;
        // What follows the wanted form decides: for "Qd8-h4" the entry move "Qd8-h4 #" leaves " #"
        // and is accepted. The "?" stands in when the start differs, so that none of the accepted
        // endings can match.
        const std::string_view rest = sameStart ? move.substr(longForm.size()) : "?";
        if (rest.empty() || rest == " +" || rest == " #") {
            return entry;
        }
    }
    ADD_FAILURE() << "no legal move" << longForm;
    return {};
}

// The last child points back to the first, so the loop ends on meeting the first one again; the
// null test covers a node without children, which gives an empty list.
std::vector<int> RingIds(const MoveNode& parent) {
    std::vector<int> ids;
    const MoveNode* first = parent.FirstChild;
    const MoveNode* child = first;
    while (child != nullptr) {
        ids.push_back(child->Id);
        child = child->NextSibling;
        if (child == first) break;
    }
    return ids;
}

// A negative depth selects the unlimited walk. Zero is a real limit and visits the start node
// alone.
std::vector<int> PostOrderIds(MoveNode* start, int maxDepth = -1) {
    std::vector<int> ids;
    auto record = [&ids](MoveNode& n) { ids.push_back(n.Id); };
    if (maxDepth < 0) {
        WalkPostOrder(start, record);
    } else {
        WalkPostOrderToDepth(start, record, maxDepth);
    }
    return ids;
}

class GameTreeTest : public ::testing::Test {
  protected:
    // The move list is built here as well, because EntryFor can find nothing until it belongs to
    // the start position.
    GameTreeTest() : session(platform, view) {
        NewGame(session, false);
        RebuildLegalMoves(session);
    }

    // Plays the moves one after the other from the current position, each followed by the
    // refresh as after a move on the board; returns the node of the last one.
    MoveNode* Play(std::initializer_list<std::string_view> moves) {
        for (std::string_view move : moves) {
            AddOrFollowMove(session, EntryFor(session, move));
            // EntryFor reads the stored list, so it has to describe the new position, with the
            // markers of the new node's children, before the next move is looked up.
            RebuildLegalMoves(session);
        }
        return session.app.currentNode;
    }
    // The false asks for no redraw, so moving about in a test leaves view.redraws alone.
    void GoTo(MoveNode* node) { GoToNode(session, *node, false); }
    MoveNode& Root() { return *session.app.rootNode; }

    // Declared before session: members are built in this order, so the platform and the view exist
    // when the session receives them, and they are destroyed after it.
    HeadlessPlatform platform;
    RecordingView view;
    Session session;
};

TEST_F(GameTreeTest, NewGameHasOnlyTheRoot) {
    const MoveNode& root = Root();
    EXPECT_EQ(root.Id, 1);
    EXPECT_EQ(root.LongMove, "Start node");
    EXPECT_EQ(root.ShortMove, "Start");
    EXPECT_EQ(root.IsGameMove, 1);
    EXPECT_EQ(root.DaysTaken, -1);
    EXPECT_EQ(root.Parent, nullptr);
    EXPECT_EQ(root.FirstChild, nullptr);
    EXPECT_EQ(root.NextSibling, nullptr);
    EXPECT_EQ(session.tree.NodeCount, 1);
    EXPECT_EQ(session.tree.HighestId, 1);
    EXPECT_EQ(session.app.currentNode, &root);
    // The root counts as a node but not as an added move, which is why the count is 1 while there
    // is no last added node and no move to delete.
    EXPECT_EQ(session.app.lastAddedNode, nullptr);
    EXPECT_EQ(view.reportedCount, 1);
    EXPECT_FALSE(view.deleteLastMoveEnabled);
    EXPECT_EQ(session.position, InitialPosition());
    EXPECT_EQ(view.redraws, 0);
}

TEST_F(GameTreeTest, NewGameFreesTheOldTreeAndResetsTheGameState) {
    Play({" e2-e4", " e7-e5"});
    session.app.viewSide = ViewOrientation::Black;
    session.app.refreshSuspended = true;  // no question; the game is simply dropped
    NewGame(session, true);
    EXPECT_EQ(session.tree.NodeCount, 1);
    EXPECT_EQ(session.tree.HighestId, 1);
    // CountNodes walks the real tree, so this checks the NodeCount field against the nodes that
    // are there.
    EXPECT_EQ(CountNodes(session), 1);
    EXPECT_EQ(session.app.lastAddedNode, nullptr);
    EXPECT_EQ(session.app.viewSide, ViewOrientation::White);
    EXPECT_FALSE(session.app.modified);
    EXPECT_FALSE(view.deleteLastMoveEnabled);
    EXPECT_EQ(view.redraws, 1);
    EXPECT_EQ(session.position, InitialPosition());
    EXPECT_TRUE(platform.questions.empty());
}

// The first four values after the name set up the situation; asked and saved are what NewGame must
// then do.
struct SaveQuestionCase {
    const char* name;
    bool modified;
    bool refreshSuspended;
    Answer answer;
    bool saveInstalled;
    bool asked;
    bool saved;
};

class NewGameSaveQuestion : public ::testing::TestWithParam<SaveQuestionCase> {};

TEST_P(NewGameSaveQuestion, AsksOnlyForAModifiedGameOutsideBulkWork) {
    const SaveQuestionCase& c = GetParam();
    HeadlessPlatform platform;
    Session session(platform);
    NewGame(session, false);
    RebuildLegalMoves(session);
    AddOrFollowMove(session, EntryFor(session, " e2-e4"));
    // Playing e4 has already marked the game as modified, so the value of the case is set after
    // the move.
    session.app.modified = c.modified;
    session.app.refreshSuspended = c.refreshSuspended;
    // Queued in every case, also where no question is expected. Whether one was asked is read from
    // platform.questions.
    platform.QueueAnswer(c.answer);
    // Stays at -1 unless the save runs. A save of the old game counts 2 nodes, the root and e4;
    // after the tree had been freed and renewed it would count 1.
    int nodesWhenSaved = -1;
    if (c.saveInstalled) {
        session.saveGame = [&nodesWhenSaved](Session& s) {
            nodesWhenSaved = CountNodes(s);
            return true;
        };
    }

    NewGame(session, false);

    ASSERT_EQ(platform.questions.size(), c.asked ? 1u : 0u);
    if (c.asked) {
        EXPECT_EQ(platform.questions[0].text, "Game in progress - Save current game?");
        EXPECT_EQ(platform.questions[0].buttons, Buttons::YesNo);
    }
    // The save sees the old game, before it is freed.
    EXPECT_EQ(nodesWhenSaved, c.saved ? 2 : -1);
    // Holds for each answer: after No, or after Yes with no save installed, the old game is
    // dropped all the same.
    EXPECT_FALSE(session.app.modified);
    EXPECT_EQ(session.tree.NodeCount, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NewGameSaveQuestion,
    ::testing::Values(SaveQuestionCase{"Unmodified", false, false, Answer::Yes, true, false, false},
                      SaveQuestionCase{"Yes", true, false, Answer::Yes, true, true, true},
                      SaveQuestionCase{"YesWithoutSaver", true, false, Answer::Yes, false, true,
                                       false},
                      SaveQuestionCase{"No", true, false, Answer::No, true, true, false},
                      SaveQuestionCase{"BulkWork", true, true, Answer::Yes, true, false, false}),
    [](const ::testing::TestParamInfo<SaveQuestionCase>& param) {
        // GoogleTest makes this the last part of the test name, so each case needs a unique name
        // of letters and digits.
        return std::string(param.param.name);
    });

TEST_F(GameTreeTest, NewGameFromASetUpStartTakesItsCastlingState) {
    session.tree.SetUpStart = true;
    session.setUp.board = InitialPosition();
    session.setUp.whiteMove = false;
    // For a set-up start the castling flags are read from the position, so they must be there
    // before NewGame is called; the root then keeps them as the state to start from.
    session.position.CastlingState = castling::WhiteKingMoved | castling::BlackKingRookGone;
    NewGame(session, false);
    EXPECT_EQ(Root().CastlingState, castling::WhiteKingMoved | castling::BlackKingRookGone);
    EXPECT_EQ(session.position.CastlingState, Root().CastlingState);
    // With Black to move first the count starts at 1 instead of 0, so an odd count still means
    // that Black is to move.
    EXPECT_EQ(session.position.PlyCount, 1);

    // Without the set-up flag the castling state left over from the previous game must not reach
    // the new root.
    session.tree.SetUpStart = false;
    NewGame(session, false);
    EXPECT_EQ(Root().CastlingState, 0);
}

TEST_F(GameTreeTest, GameMovesGetIdsInOrderAndAVariationGoesAfterTheFirstChild) {
    MoveNode* e4 = Play({" e2-e4"});
    MoveNode* e5 = Play({" e7-e5"});
    MoveNode* nf3 = Play({"Ng1-f3"});
    EXPECT_EQ(e4->Id, 2);
    EXPECT_EQ(e5->Id, 3);
    EXPECT_EQ(nf3->Id, 4);
    for (const MoveNode* n : {e4, e5, nf3}) {
        EXPECT_EQ(n->IsGameMove, 1) << n->Id;
    }
    EXPECT_EQ(nf3->LongMove, "Ng1-f3");
    EXPECT_EQ(nf3->ShortMove, "Nf3");
    EXPECT_EQ(e4->ShortMove, " e4");
    EXPECT_EQ(nf3->Parent, e5);
    EXPECT_EQ(session.tree.NodeCount, 4);
    EXPECT_EQ(session.tree.HighestId, 4);
    EXPECT_EQ(session.app.lastAddedNode, nf3);
    EXPECT_TRUE(session.app.modified);
    EXPECT_TRUE(view.deleteLastMoveEnabled);
    EXPECT_EQ(view.reportedCount, 4);

    GoTo(e4);
    MoveNode* c5 = Play({" c7-c5"});
    EXPECT_EQ(c5->Id, 5);
    // The parent e4 is a game move, but it already has e5 as a child, so a second child starts a
    // variation.
    EXPECT_EQ(c5->IsGameMove, 0);
    EXPECT_EQ(c5->Parent, e4);
    EXPECT_EQ(RingIds(*e4), (std::vector<int>{3, 5}));
    EXPECT_EQ(e4->FirstChild, e5);
}

TEST_F(GameTreeTest, RingListsTheFirstChildThenTheOthersNewestFirst) {
    Play({" a2-a3"});
    GoTo(&Root());
    Play({" b2-b3"});
    GoTo(&Root());
    Play({" c2-c3"});
    // A new child goes in directly behind the first: a3 gives 2, b3 makes it 2, 3, and c3 goes
    // between them, giving 2, 4, 3.
    EXPECT_EQ(RingIds(Root()), (std::vector<int>{2, 4, 3}));
    EXPECT_EQ(Root().FirstChild->IsGameMove, 1);
    EXPECT_EQ(Root().FirstChild->NextSibling->IsGameMove, 0);
    EXPECT_EQ(Root().FirstChild->NextSibling->NextSibling->IsGameMove, 0);
}

TEST_F(GameTreeTest, PlayingOnExtendsTheLineItStandsIn) {
    MoveNode* e4 = Play({" e2-e4", " e7-e5"})->Parent;
    GoTo(e4);
    MoveNode* variationEnd = Play({" c7-c5"});
    // The first child of a node takes over the node's own kind. Knight f3 is the first move below
    // c5, yet it stays a variation because c5 is one.
    EXPECT_EQ(Play({"Ng1-f3"})->IsGameMove, 0);
    EXPECT_EQ(variationEnd->FirstChild->IsGameMove, 0);

    GoTo(e4->FirstChild);  // 1... e5, the last game move
    EXPECT_EQ(Play({"Ng1-f3"})->IsGameMove, 1);
}

TEST_F(GameTreeTest, FollowingAnExistingChildChangesNoCounter) {
    MoveNode* e4 = Play({" e2-e4"});
    GoTo(&Root());
    MoveNode* d4 = Play({" d2-d4"});
    GoTo(&Root());
    // Playing the moves set the flag; it is cleared so that following them would show up if it
    // counted as a change.
    session.app.modified = false;
    const int highest = session.tree.HighestId;
    const int count = session.tree.NodeCount;

    // The star marks a move whose node belongs to the game line and the question mark below one
    // whose node is a variation. Either marker makes AddOrFollowMove go to the existing node.
    ASSERT_EQ(EntryFor(session, " e2-e4")[0], '*');
    AddOrFollowMove(session, EntryFor(session, " e2-e4"));
    EXPECT_EQ(session.app.currentNode, e4);
    GoTo(&Root());
    ASSERT_EQ(EntryFor(session, " d2-d4")[0], '?');
    AddOrFollowMove(session, EntryFor(session, " d2-d4"));
    EXPECT_EQ(session.app.currentNode, d4);

    EXPECT_EQ(session.tree.HighestId, highest);
    EXPECT_EQ(session.tree.NodeCount, count);
    EXPECT_EQ(session.app.lastAddedNode, d4);  // still the node created last
    EXPECT_FALSE(session.app.modified);
}

TEST_F(GameTreeTest, AKnownMateIsFollowedThroughItsMateSign) {
    MoveNode* g4 = Play({" f2-f3", " e7-e5", " g2-g4"});
    // When first played, the entry still ends in the check sign. Only the refresh in the new
    // position finds that White has no reply and sets IsMate, after which the list of the parent
    // shows the mate sign.
    MoveNode* mate = Play({"Qd8-h4 +"});
    ASSERT_EQ(mate->IsMate, 1);  // the refresh found it
    GoTo(g4);
    const std::string entry = EntryFor(session, "Qd8-h4");
    ASSERT_EQ(entry.substr(1), " Qd8-h4 #");
    EXPECT_EQ(&FindChild(session, "Qd8-h4 #", true), mate);
    AddOrFollowMove(session, entry);
    EXPECT_EQ(session.app.currentNode, mate);
    // The root and four moves: following the mate under its changed text added no second node.
    EXPECT_EQ(session.tree.NodeCount, 5);
}

TEST_F(GameTreeTest, FindChildByShortForm) {
    Play({" e2-e4"});
    GoTo(&Root());
    MoveNode* nf3 = Play({"Ng1-f3"});
    GoTo(&Root());
    Play({" d2-d4"});
    GoTo(&Root());
    // The last argument chooses the form to compare: false for the short one, true for the long
    // one.
    EXPECT_EQ(&FindChild(session, nf3->ShortMove.View(), false), nf3);
    EXPECT_EQ(&FindChild(session, "Ng1-f3", true), nf3);
}

TEST_F(GameTreeTest, MissingChildIsFatal) {
    struct Case {
        std::string text;
        bool byLong;
        std::string message;
    };
    // The letter at the front of the message tells which form was searched. The double space
    // before a pawn move is the space of the message followed by the one that belongs to the long
    // form.
    const std::vector<Case> cases = {
        {" h2-h4", true, "L/Missing from tree -  h2-h4"},
        {"h4", false, "S/Missing from tree - h4"},
        {" e2-e4", false, "S/Missing from tree -  e2-e4"},  // a long form is not a short form
    };
    Play({" e2-e4"});
    GoTo(&Root());
    for (const Case& c : cases) {
        try {
            FindChild(session, c.text, c.byLong);
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const FatalError& error) {
            EXPECT_EQ(error.Text(), c.message);
            EXPECT_EQ(error.BoxText(), "Error : " + c.message + "?");
        }
    }
    // A leaf has no ring to search.
    GoTo(Root().FirstChild);
    // FirstChild is null here, so the search must report the missing move before it tries to go
    // round a ring.
    EXPECT_THROW(FindChild(session, " e7-e5", true), FatalError);
}

TEST_F(GameTreeTest, FollowMarkerForAMoveWithoutNodeIsFatal) {
    std::string entry = EntryFor(session, " e2-e4");
    // The marker alone decides between adding and following, so a star forced onto a new move must
    // end in the error and not in a new node.
    entry[0] = '*';
    try {
        AddOrFollowMove(session, entry);
        ADD_FAILURE() << "no error";
    } catch (const FatalError& error) {
        EXPECT_EQ(error.Text(), "L/Missing from tree -  e2-e4");
    }
    EXPECT_EQ(session.tree.NodeCount, 1);
}

TEST_F(GameTreeTest, GoToNodeReplaysIntoAVariation) {
    MoveNode* gameEnd = Play({" e2-e4", " e7-e5", "Ng1-f3"});
    GoTo(gameEnd->Parent->Parent);
    MoveNode* target = Play({" c7-c5", "Ng1-f3"});
    const int count = session.tree.NodeCount;
    // Cleared so that the check after the replay shows whether a node was added on the way.
    session.app.lastAddedNode = nullptr;
    // Leaves the variation for the end of the game line, so the way to the target goes back to e4
    // and down another branch.
    GoTo(gameEnd);

    Position expected = InitialPosition();
    // The numbers are file and rank of the start square, then of the target: e2-e4 is 5, 2 to 5,
    // 4, and c7-c5 is 3, 7 to 3, 5.
    ApplyMove(expected, {MoveKind::Plain, 5, 2, 5, 4}, 0);
    ApplyMove(expected, {MoveKind::Plain, 3, 7, 3, 5}, 0);
    ApplyMove(expected, {MoveKind::Plain, 7, 1, 6, 3}, 0);
    // Makes sure that the comparison after the jump cannot pass just because the session already
    // stood there.
    ASSERT_NE(session.position, expected);

    view.redraws = 0;
    GoToNode(session, *target, true);
    EXPECT_EQ(session.app.currentNode, target);
    EXPECT_EQ(session.position, expected);
    EXPECT_EQ(view.redraws, 1);
    // Replaying follows the stored nodes and adds none.
    EXPECT_EQ(session.tree.NodeCount, count);
    EXPECT_EQ(session.app.lastAddedNode, nullptr);
    // The move list belongs to the new position: Black to move, nothing below the node yet.
    const std::vector<std::string>& list = session.app.legalMoves.longList;
    ASSERT_FALSE(list.empty());
    EXPECT_TRUE(std::all_of(list.begin(), list.end(),
                            [](const std::string& e) { return e[0] == kNewMoveMarker; }));
    EXPECT_NE(std::find(list.begin(), list.end(), "\xA0 Nb8-c6"), list.end());

    GoToNode(session, Root(), false);
    EXPECT_EQ(session.position, InitialPosition());
    EXPECT_EQ(session.app.currentNode, &Root());
    EXPECT_EQ(view.redraws, 1);
}

TEST_F(GameTreeTest, MarkGameToHereThenNormalise) {
    MoveNode* e4 = Play({" e2-e4"});
    MoveNode* e5 = Play({" e7-e5"});
    MoveNode* nf3 = Play({"Ng1-f3"});
    GoTo(e4);
    MoveNode* c5 = Play({" c7-c5"});
    MoveNode* c5nf3 = Play({"Ng1-f3"});
    GoTo(e4);
    session.app.modified = false;

    // The current node is e4, not the node given, so the line is taken from the argument.
    // Everything from the root to it becomes game, and the old continuation e5, Nf3 becomes
    // variation.
    MarkGameToHere(session, *c5nf3);
    for (const MoveNode* n : {&Root(), e4, c5, c5nf3}) {
        EXPECT_EQ(n->IsGameMove, 1) << n->Id;
    }
    for (const MoveNode* n : {e5, nf3}) {
        EXPECT_EQ(n->IsGameMove, 0) << n->Id;
    }
    EXPECT_TRUE(session.app.modified);
    EXPECT_EQ(e4->FirstChild, e5);  // the ring is left as it was
    // NextGameChild goes by the IsGameMove flag and not by the place in the ring, so it finds c5
    // although e5 is still first.
    EXPECT_EQ(NextGameChild(*e4), c5);
    EXPECT_EQ(NextGameChild(Root()), e4);
    // The refresh shows the new markers at once.
    EXPECT_EQ(EntryFor(session, " c7-c5")[0], '*');
    EXPECT_EQ(EntryFor(session, " e7-e5")[0], '?');

    // Brings the ring into line with the flags: the game child moves to the front. It also sets
    // VariationSpan, to -1 on the game line and here to 0 on the nodes of the variation.
    Normalise(session);
    EXPECT_EQ(e4->FirstChild, c5);
    EXPECT_EQ(RingIds(*e4), (std::vector<int>{c5->Id, e5->Id}));
    for (const MoveNode* n : {e4, c5, c5nf3}) {
        EXPECT_EQ(n->VariationSpan, -1) << n->Id;
    }
    for (const MoveNode* n : {e5, nf3}) {
        EXPECT_EQ(n->VariationSpan, 0) << n->Id;
    }
    EXPECT_EQ(NextGameChild(*e4), c5);
    EXPECT_EQ(NextGameChild(*e5), nullptr);     // only variations below
    EXPECT_EQ(NextGameChild(*c5nf3), nullptr);  // a leaf
}

TEST_F(GameTreeTest, DemoteSubtreeTurnsTheRestOfTheLineIntoVariation) {
    MoveNode* e4 = Play({" e2-e4"});
    MoveNode* e5 = Play({" e7-e5"});
    MoveNode* nf3 = Play({"Ng1-f3"});
    // The node given is demoted along with everything below it, while its parent stays in the
    // game.
    DemoteSubtree(*e5);
    EXPECT_EQ(e4->IsGameMove, 1);
    EXPECT_EQ(e5->IsGameMove, 0);
    EXPECT_EQ(nf3->IsGameMove, 0);
}

// Root children a3 (Id 2, with a6, Id 3, below it), b3 (4) and c3 (5): the ring reads 2, 5, 4.
class ThreeChildRing : public GameTreeTest {
  protected:
    ThreeChildRing() {
        a3 = Play({" a2-a3"});
        a6 = Play({" a7-a6"});
        GoTo(&Root());
        b3 = Play({" b2-b3"});
        GoTo(&Root());
        c3 = Play({" c2-c3"});
        // Each test starts at the root with an unmodified game, and c3 is still the last added
        // node.
        GoTo(&Root());
        session.app.modified = false;
    }
    MoveNode* a3 = nullptr;
    MoveNode* a6 = nullptr;
    MoveNode* b3 = nullptr;
    MoveNode* c3 = nullptr;
};

TEST_F(ThreeChildRing, WalksVisitChildrenBeforeParentsInRingOrder) {
    // Below the root the ring order 2, 5, 4 decides, and node 3 comes before its parent 2; the
    // root is visited last. A limit of 1 leaves out node 3, which lies two levels down.
    EXPECT_EQ(PostOrderIds(&Root()), (std::vector<int>{3, 2, 5, 4, 1}));
    EXPECT_EQ(PostOrderIds(&Root(), 0), (std::vector<int>{1}));
    EXPECT_EQ(PostOrderIds(&Root(), 1), (std::vector<int>{2, 5, 4, 1}));
    EXPECT_EQ(PostOrderIds(&Root(), 2), (std::vector<int>{3, 2, 5, 4, 1}));
    EXPECT_EQ(PostOrderIds(a3), (std::vector<int>{3, 2}));  // the start's siblings stay out
    EXPECT_TRUE(PostOrderIds(nullptr).empty());
    EXPECT_TRUE(PostOrderIds(nullptr, 3).empty());
}

TEST_F(ThreeChildRing, CountNodesCountsAndClearsDocRow) {
    // Gives each node a row other than -1 first, so the check below proves that CountNodes resets
    // it and did not just find it unset.
    WalkPostOrder(&Root(), [](MoveNode& n) { n.DocRow = 7; });
    EXPECT_EQ(CountNodes(session), 5);
    WalkPostOrder(&Root(), [](MoveNode& n) { EXPECT_EQ(n.DocRow, -1) << n.Id; });
}

TEST_F(ThreeChildRing, RemoveSubtreeOfTheFirstChildMakesTheNextOneFirst) {
    // Puts the last added node inside the subtree about to go, below its top. The pointer must
    // become null, since it would otherwise refer to a freed node.
    session.app.lastAddedNode = a6;
    RemoveSubtree(session, *a3);
    EXPECT_EQ(Root().FirstChild, c3);
    EXPECT_EQ(RingIds(Root()), (std::vector<int>{5, 4}));
    // Two of the five nodes go, a3 and a6 below it; the field, the walk and the view must agree on
    // the 3 left.
    EXPECT_EQ(session.tree.NodeCount, 3);
    EXPECT_EQ(CountNodes(session), 3);
    EXPECT_EQ(view.reportedCount, 3);
    EXPECT_EQ(session.app.lastAddedNode, nullptr);
    EXPECT_TRUE(session.app.modified);

    // Ids of removed nodes are not handed out again.
    EXPECT_EQ(Play({" d2-d4"})->Id, 6);
}

TEST_F(ThreeChildRing, RemoveSubtreeKeepsALastAddedNodeElsewhere) {
    RemoveSubtree(session, *b3);
    EXPECT_EQ(session.app.lastAddedNode, c3);
    EXPECT_EQ(RingIds(Root()), (std::vector<int>{2, 5}));
    RemoveSubtree(session, *a6);
    // The node a6 was the only child, so its parent must end up with no ring at all.
    EXPECT_EQ(a3->FirstChild, nullptr);
    EXPECT_EQ(session.tree.NodeCount, 3);
}

// Unlink only takes a node out of the ring: it frees nothing. The first place goes to the previous
// sibling b3 here, whereas RemoveSubtree passes it to the next one, c3.
TEST_F(ThreeChildRing, UnlinkOfTheFirstChildMakesItsPredecessorFirst) {
    Unlink(*a3);
    EXPECT_EQ(Root().FirstChild, b3);
    EXPECT_EQ(RingIds(Root()), (std::vector<int>{4, 5}));
    // The node keeps its own links and its subtree.
    EXPECT_EQ(a3->Parent, &Root());
    EXPECT_EQ(a3->NextSibling, c3);
    EXPECT_EQ(a3->FirstChild, a6);
    // Children come before parents, so no node is freed while the walk still needs it to reach its
    // children. The walk must be done with a node before it hands it over, because the callback
    // deletes it. Although a3 still points to c3, the walk does not enter the start's siblings.
    WalkPostOrder(a3, [](MoveNode& n) { delete &n; });
    // Nodes freed by hand are not counted by the session, so a3 and a6 are taken off here.
    session.tree.NodeCount -= 2;

    Unlink(*c3);
    Unlink(*b3);
    EXPECT_EQ(Root().FirstChild, nullptr);
    delete c3;
    delete b3;
}

// Runs the job on a thread with a stack of 512 KiB: far too small for one call frame per level
// of a 100,000-move line, ample for a walk that keeps its own stack.
void OnSmallStack(const std::function<void()>& job) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 512 * 1024);
    pthread_t thread;
    // A lambda without captures converts to the plain function pointer that pthread_create takes,
    // so the job itself travels through the void pointer.
    auto run = [](void* arg) -> void* {
        (*static_cast<const std::function<void()>*>(arg))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&job)),
              0);
    // Waiting here keeps the job, and the locals its lambda captured, alive for as long as the
    // thread uses them.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

// A game line of 100,000 moves below the root, linked directly.
class DeepLine : public ::testing::Test {
  protected:
    static constexpr int kDepth = 100'000;
    DeepLine() : session(platform) {
        NewGame(session, false);
        MoveNode* parent = session.app.rootNode;
        for (int i = 0; i < kDepth; ++i) {
            auto* node = new MoveNode;
            // The root has Id 1, so the node at depth d gets Id d + 1 and the leaf 100,001.
            node->Id = ++session.tree.HighestId;
            node->IsGameMove = 1;
            node->Parent = parent;
            // An only child is a ring of one and points to itself; the walks rely on rings being
            // closed.
            node->NextSibling = node;
            parent->FirstChild = node;
            parent = node;
        }
        // Linking the nodes directly bypasses the counting, so the total is brought up to date by
        // hand.
        session.tree.NodeCount += kDepth;
        leaf = parent;
    }
    HeadlessPlatform platform;
    Session session;
    MoveNode* leaf = nullptr;
};

TEST_F(DeepLine, WalksDoNotRecursePerLevel) {
    OnSmallStack([this] {
        EXPECT_EQ(CountNodes(session), kDepth + 1);
        std::vector<int> ids = PostOrderIds(session.app.rootNode);
        ASSERT_EQ(ids.size(), static_cast<std::size_t>(kDepth + 1));
        EXPECT_EQ(ids.front(), kDepth + 1);
        EXPECT_EQ(ids.back(), 1);
        // The root is depth 0, so a limit of 10 starts with the node at depth 10, which has Id 11.
        EXPECT_EQ(PostOrderIds(session.app.rootNode, 10).front(), 11);
        // A limit beyond the end of the line changes nothing: the walk still visits each node.
        EXPECT_EQ(PostOrderIds(session.app.rootNode, kDepth * 2).size(), ids.size());

        DemoteSubtree(*session.app.rootNode->FirstChild);
        // The leaf is the node farthest from where each of these calls starts, so its flag shows
        // that the change went all the way down.
        EXPECT_EQ(leaf->IsGameMove, 0);
        MarkGameToHere(session, *leaf);
        EXPECT_EQ(leaf->IsGameMove, 1);
        Normalise(session);
        EXPECT_EQ(leaf->VariationSpan, -1);
    });
}

TEST_F(DeepLine, RemoveSubtreeAndNewGameFreeTheWholeLine) {
    OnSmallStack([this] {
        session.app.lastAddedNode = leaf;
        // Starts at the second move, so the root and the first move remain, which makes the count
        // 2. HighestId is not lowered by the removal.
        RemoveSubtree(session, *session.app.rootNode->FirstChild->FirstChild);
        EXPECT_EQ(session.tree.NodeCount, 2);
        EXPECT_EQ(session.app.lastAddedNode, nullptr);
        EXPECT_EQ(session.tree.HighestId, kDepth + 1);
    });
    // Hangs a second deep line below the move that is left, so that NewGame too has to free
    // 100,000 levels on the small stack. The nodes get no Ids, as the count checked afterwards
    // does not depend on them.
    MoveNode* parent = session.app.rootNode->FirstChild;
    for (int i = 0; i < kDepth; ++i) {
        auto* node = new MoveNode;
        node->Parent = parent;
        node->NextSibling = node;
        parent->FirstChild = node;
        parent = node;
    }
    session.tree.NodeCount += kDepth;
    OnSmallStack([this] {
        NewGame(session, false);
        EXPECT_EQ(session.tree.NodeCount, 1);
    });
}

// A real 100,000-move game line (knights going back and forth), entered as an import enters
// it and replayed by GoToNode.
TEST(DeepGame, GoToNodeReplaysAHundredThousandMoves) {
    HeadlessPlatform platform;
    Session session(platform);
    NewGame(session, false);
    session.app.refreshSuspended = true;
    session.app.importRunning = true;
    RebuildLegalMoves(session);
    // Four moves bring both knights home, so the cycle can repeat without end: i = 5 gives index
    // 1, Black's Ng8-f6, and 100,000 moves are 25,000 full rounds.
    const std::string_view cycle[4] = {"Ng1-f3", "Ng8-f6", "Nf3-g1", "Nf6-g8"};
    for (int i = 0; i < 100'000; ++i) {
        AddOrFollowMove(session, EntryFor(session, cycle[i % 4]));
        RebuildLegalMoves(session);
    }
    MoveNode* last = session.app.currentNode;
    EXPECT_EQ(session.tree.NodeCount, 100'001);
    EXPECT_EQ(last->Id, 100'001);
    EXPECT_EQ(last->IsGameMove, 1);

    OnSmallStack([&session, last] {
        // Goes back to the start first, so the second call has to replay the whole line and cannot
        // find itself already there.
        GoToNode(session, *session.app.rootNode, false);
        GoToNode(session, *last, false);
    });
    EXPECT_EQ(session.app.currentNode, last);
    EXPECT_EQ(session.position.PlyCount, 100'000);
    // Only the boards are compared, because PlyCount now differs from that of the initial
    // position.
    EXPECT_EQ(session.position.Board, InitialPosition().Board);  // the knights are home
    EXPECT_EQ(session.tree.NodeCount, 100'001);
}

}  // namespace
}  // namespace qor
