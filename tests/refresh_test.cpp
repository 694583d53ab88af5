/*
 * Checks what RebuildLegalMoves does for the current position: it fills the legal move lists,
 * tells the view to show them, and announces checkmate, stalemate and the fifty-move draw. The
 * fixture joins a session to a headless platform that keeps the messages and a view that counts
 * calls, and the tests read those. Moves are looked up as text in the list of the last refresh, so
 * each move played needs a refresh before the next. Quiet play holds back the announcements,
 * leaving the final position for an explicit refresh or GoToNode to announce.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/refresh.h"
#include "game/game_tree.h"
#include "platform/headless_platform.h"

namespace qor {
namespace {

// Nothing is drawn; the counts run on from the fixture's own first refresh, so a test that wants a
// clean start sets them back to 0.
class CountingView final : public View {
  public:
    void ShowMoveList() override { ++moveListsShown; }
    void ShowComment() override { ++commentsShown; }
    int moveListsShown = 0;
    int commentsShown = 0;
};

constexpr std::uint32_t kNoCastling = castling::WhiteKingMoved | castling::WhiteQueenRookGone |
                                      castling::WhiteKingRookGone | castling::BlackKingMoved |
                                      castling::BlackQueenRookGone | castling::BlackKingRookGone;

class RefreshTest : public ::testing::Test {
  protected:
    // The refresh is needed before the first Play, which finds its moves in the list.
    RefreshTest() : session(platform, view) {
        NewGame(session, false);
        RebuildLegalMoves(session);
    }

    // The entry of the current move list for this long form (check or mate suffix allowed).
    std::string Entry(std::string_view longForm) const {
        for (const std::string& entry : session.app.legalMoves.longList) {
            // Skips the marker and the blank after it; a pawn move keeps its own leading blank, so
            // the caller passes " e2-e4".
            const std::string_view move = std::string_view(entry).substr(2);
            if (move.substr(0, longForm.size()) != longForm) continue;
            // Comparing the rest whole keeps a longer move with the same beginning from being
            // taken for this one.
            const std::string_view rest = move.substr(longForm.size());
            if (rest.empty() || rest == " +" || rest == " #") return entry;
        }
        return {};
    }
    // Plays the moves as the board does: AddOrFollowMove, then the refresh.
    MoveNode* Play(std::initializer_list<std::string_view> moves) {
        for (std::string_view move : moves) {
            const std::string entry = Entry(move);
            if (entry.empty()) {
                ADD_FAILURE() << "not a legal move:" << move;
                break;
            }
            AddOrFollowMove(session, entry);
            RebuildLegalMoves(session);
        }
        return session.app.currentNode;
    }
    // Enters moves without announcements, as an import does.
    MoveNode* PlayQuietly(std::initializer_list<std::string_view> moves) {
        // The first flag silences the refresh, the second still has the short list built. Both end
        // as false whatever they were before, and the last position stays unannounced until the
        // next refresh.
        session.app.refreshSuspended = true;
        session.app.importRunning = true;
        MoveNode* node = Play(moves);
        session.app.refreshSuspended = false;
        session.app.importRunning = false;
        return node;
    }
    // Counts whole texts over all messages since the fixture was made; nothing clears them between
    // steps.
    int Count(std::string_view message) const {
        const std::vector<std::string> texts = platform.MessageTexts();
        return static_cast<int>(std::count(texts.begin(), texts.end(), message));
    }
    // A set-up start: the pieces on an empty board, castling rights all gone.
    void SetUpStart(std::initializer_list<std::tuple<int, int, PieceCode>> pieces, bool whiteMove) {
        // Files and ranks count from 1, so {1, 8} is a8. The board, side and flag must be in place
        // before NewGame starts from them; no refresh follows, so the caller runs one.
        ClearBoard(session.setUp.board);
        for (const auto& [file, rank, piece] : pieces) {
            session.setUp.board.Put(file, rank, piece);
        }
        session.setUp.whiteMove = whiteMove;
        session.tree.SetUpStart = true;
        session.position.CastlingState = kNoCastling;
        NewGame(session, false);
    }

    // The session is declared last because it is built from the other two, and so it is destroyed
    // before them.
    HeadlessPlatform platform;
    CountingView view;
    Session session;
};

TEST_F(RefreshTest, InitialPositionListsTwentyNewMovesInGenerationOrder) {
    // Squares are walked file by file and upward in each file, so the b1 knight comes before the
    // b2 pawn. Eight pawns with two moves and two knights with two give 20.
    const std::vector<std::string> expected = {" a2-a3", " a2-a4", "Nb1-a3", "Nb1-c3", " b2-b3",
                                               " b2-b4", " c2-c3", " c2-c4", " d2-d3", " d2-d4",
                                               " e2-e3", " e2-e4", " f2-f3", " f2-f4", "Ng1-f3",
                                               "Ng1-h3", " g2-g3", " g2-g4", " h2-h3", " h2-h4"};
    std::vector<std::string> entries;
    for (const std::string& e : expected) {
        entries.push_back(std::string(1, kNewMoveMarker) + " " + e);
    }
    EXPECT_EQ(session.app.legalMoves.longList, entries);
    EXPECT_EQ(session.app.legalMoves.shortList.size(), entries.size());
    EXPECT_EQ(view.moveListsShown, 1);
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(RefreshTest, MarkersShowGameAndVariationChildren) {
    Play({" e2-e4"});
    GoToNode(session, *session.app.rootNode, false);
    Play({" d2-d4"});
    GoToNode(session, *session.app.rootNode, false);
    for (const std::string& entry : session.app.legalMoves.longList) {
        const char expected = entry == Entry(" e2-e4")   ? '*'
                              : entry == Entry(" d2-d4") ? '?'
                                                         : kNewMoveMarker;
        EXPECT_EQ(entry[0], expected) << entry;
        EXPECT_EQ(entry[1], ' ') << entry;
    }
    // The loop alone would pass if either move were missing from the list; Entry's empty result
    // fails here.
    EXPECT_EQ(Entry(" e2-e4")[0], '*');
    EXPECT_EQ(Entry(" d2-d4")[0], '?');
}

// 1. f3 e5 2. g4 Qh4#, with 2... h6 as the game move so that the mate is a variation.
TEST_F(RefreshTest, AChildFoundToBeMateShowsItsCheckAsMate) {
    MoveNode* g4 = Play({" f2-f3", " e7-e5", " g2-g4"});
    Play({" h7-h6"});
    GoToNode(session, *g4, false);
    // The move has not been entered yet, so the list knows it only as a check; the refresh at the
    // new node is what finds the mate.
    EXPECT_EQ(Entry("Qd8-h4"), std::string(1, kNewMoveMarker) + " Qd8-h4 +");
    MoveNode* mate = Play({"Qd8-h4 +"});
    ASSERT_EQ(mate->IsGameMove, 0);
    EXPECT_EQ(mate->IsMate, 1);

    GoToNode(session, *g4, false);
    EXPECT_EQ(Entry("Qd8-h4"), "? Qd8-h4 #");
    EXPECT_EQ(Entry(" h7-h6"), "*  h7-h6");

    MarkGameToHere(session, *mate);
    GoToNode(session, *g4, false);
    EXPECT_EQ(Entry("Qd8-h4"), "* Qd8-h4 #");
}

TEST_F(RefreshTest, CheckmateIsAnnouncedAtEveryRefreshAndMarksTheNode) {
    Play({" f2-f3", " e7-e5", " g2-g4"});
    session.app.modified = false;
    view.commentsShown = 0;
    // Entered quietly so that the first announcement comes from the explicit refresh below. The
    // modified flag is cleared again afterwards because only that refresh is under test.
    MoveNode* mate = PlayQuietly({"Qd8-h4 +"});
    session.app.modified = false;
    ASSERT_TRUE(session.app.legalMoves.longList.empty());

    RebuildLegalMoves(session);
    EXPECT_EQ(Count("Checkmate"), 1);
    EXPECT_EQ(mate->IsMate, 1);
    EXPECT_EQ(mate->Comment, " # ");
    EXPECT_EQ(view.commentsShown, 1);
    EXPECT_FALSE(session.app.modified);

    RebuildLegalMoves(session);
    EXPECT_EQ(Count("Checkmate"), 2);
    EXPECT_EQ(mate->Comment, " # ");
    EXPECT_EQ(view.commentsShown, 1);  // the comment was already there
    EXPECT_EQ(Count("Stalemate"), 0);
}

TEST_F(RefreshTest, CheckmateKeepsAnExistingComment) {
    MoveNode* mate = PlayQuietly({" f2-f3", " e7-e5", " g2-g4", "Qd8-h4 +"});
    // Has to be set before the first announcing refresh, which would otherwise fill in " # ".
    mate->Comment = "Fool's mate";
    RebuildLegalMoves(session);
    EXPECT_EQ(Count("Checkmate"), 1);
    EXPECT_EQ(mate->IsMate, 1);
    EXPECT_EQ(mate->Comment, "Fool's mate");
    EXPECT_EQ(view.commentsShown, 0);
}

// Black: Ka8; White: Ke1, Qc7; Black to move and without a move, not in check.
TEST_F(RefreshTest, StalemateIsAnnouncedAndBecomesTheComment) {
    // The queen on c7 covers a7, b7 and b8, all the king's squares, but not a8 itself.
    SetUpStart({{1, 8, piece::BlackKing}, {5, 1, piece::WhiteKing}, {3, 7, piece::WhiteQueen}},
               false);
    RebuildLegalMoves(session);
    EXPECT_TRUE(session.app.legalMoves.longList.empty());
    EXPECT_EQ(platform.MessageTexts(), std::vector<std::string>{"Stalemate"});
    EXPECT_EQ(session.app.rootNode->Comment, "Stalemate");
    EXPECT_EQ(session.app.rootNode->IsMate, 0);
    EXPECT_EQ(view.commentsShown, 1);

    session.app.rootNode->Comment = "Drawn";
    RebuildLegalMoves(session);
    EXPECT_EQ(Count("Stalemate"), 2);
    EXPECT_EQ(session.app.rootNode->Comment, "Drawn");
}

TEST_F(RefreshTest, SuppressedAnnouncementsLeaveMateAndStalemateUnmarked) {
    // IsMate is set along with the announcement and not by building the list, so this flag leaves
    // it 0 even with no legal move left.
    session.app.announcementsSuppressed = true;
    MoveNode* mate = Play({" f2-f3", " e7-e5", " g2-g4", "Qd8-h4 +"});
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(mate->IsMate, 0);
    EXPECT_TRUE(mate->Comment.empty());

    SetUpStart({{1, 8, piece::BlackKing}, {5, 1, piece::WhiteKing}, {3, 7, piece::WhiteQueen}},
               false);
    RebuildLegalMoves(session);
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_TRUE(session.app.rootNode->Comment.empty());
}

// Two flags give four cases: the short list is built unless the refresh is suspended without an
// import, and things are shown only when both flags are false.
struct SuspensionCase {
    const char* name;
    bool refreshSuspended;
    bool importRunning;
    bool shortListBuilt;
    bool shown;  // move list shown and announcements made
};

class RefreshSuspension : public RefreshTest,
                          public ::testing::WithParamInterface<SuspensionCase> {};

TEST_P(RefreshSuspension, BuildsTheShortListForImportsAndShowsOnlyWhenNotSuspended) {
    const SuspensionCase& c = GetParam();
    LegalMoveList& list = session.app.legalMoves;
    view.moveListsShown = 0;
    // A text no refresh would write: if it survives, the short list was not touched.
    list.shortList = {"stale"};
    list.isFullList = false;
    session.app.refreshSuspended = c.refreshSuspended;
    session.app.importRunning = c.importRunning;

    RebuildLegalMoves(session);
    // The long list is rebuilt in all four cases, since the moves below are found in it.
    ASSERT_EQ(list.longList.size(), 20u);
    if (c.shortListBuilt) {
        ASSERT_EQ(list.shortList.size(), 20u);
        // Ng1-f3 is the fifteenth move in generation order, hence index 14, and the short list
        // keeps that order.
        EXPECT_EQ(list.shortList[14], std::string(1, kNewMoveMarker) + " Nf3");
        EXPECT_TRUE(list.isFullList);
    } else {
        EXPECT_EQ(list.shortList, std::vector<std::string>{"stale"});
        EXPECT_FALSE(list.isFullList);
    }
    EXPECT_EQ(view.moveListsShown, c.shown ? 1 : 0);

    // Into a checkmate: announced only when shown.
    Play({" f2-f3", " e7-e5", " g2-g4", "Qd8-h4 +"});
    EXPECT_EQ(Count("Checkmate"), c.shown ? 1 : 0);
    EXPECT_EQ(session.app.currentNode->IsMate, c.shown ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, RefreshSuspension,
                         ::testing::Values(SuspensionCase{"Normal", false, false, true, true},
                                           SuspensionCase{"BulkJob", true, false, false, false},
                                           SuspensionCase{"ImportWhileSuspended", true, true, true,
                                                          false},
                                           SuspensionCase{"ImportShown", false, true, true, false}),
                         [](const ::testing::TestParamInfo<SuspensionCase>& param) {
                             // Becomes part of the test's name, so it must be unique among the
                             // cases and free of blanks.
                             return std::string(param.param.name);
                         });

TEST_F(RefreshTest, FiftyMoveDrawComesAtAHundredHalfMovesAndAtEveryRefresh) {
    // Four half-moves bring the knights home, so 25 rounds give 100 without a pawn move or
    // capture.
    const std::string_view cycle[4] = {"Ng1-f3", "Ng8-f6", "Nf3-g1", "Nf6-g8"};
    std::vector<MoveNode*> line;
    for (int i = 0; i < 100; ++i) {
        line.push_back(PlayQuietly({cycle[i % 4]}));
    }
    // line[98] is the 99th half-move. GoToNode refreshes too, so stepping onto line[99] is enough
    // for the announcement.
    GoToNode(session, *line[98], false);
    EXPECT_EQ(HalfMoveClock(session), 99);
    EXPECT_EQ(Count("Draw on 50 move rule"), 0);
    GoToNode(session, *line[99], false);
    EXPECT_EQ(HalfMoveClock(session), 100);
    EXPECT_EQ(Count("Draw on 50 move rule"), 1);
    RebuildLegalMoves(session);
    EXPECT_EQ(Count("Draw on 50 move rule"), 2);
}

TEST_F(RefreshTest, CastlingDoesNotRestartTheFiftyMoveCount) {
    PlayQuietly({" e2-e4", " e7-e5", "Ng1-f3", "Ng8-f6", "Bf1-c4", "Bf8-c5"});
    MoveNode* castled = PlayQuietly({" O-O", " O-O"});
    GoToNode(session, *castled, false);
    // The count starts after e7-e5: two knight moves, two bishop moves and two castlings make 6,
    // and the 94 rook moves below bring it to 100.
    EXPECT_EQ(HalfMoveClock(session), 6);
    const std::string_view cycle[4] = {"Rf1-e1", "Rf8-e8", "Re1-f1", "Re8-f8"};
    for (int i = 0; i < 94; ++i) {
        PlayQuietly({cycle[i % 4]});
    }
    RebuildLegalMoves(session);
    EXPECT_EQ(HalfMoveClock(session), 100);
    EXPECT_EQ(Count("Draw on 50 move rule"), 1);
}

TEST_F(RefreshTest, PawnMovesAndCapturesRestartTheCount) {
    struct Step {
        std::string_view move;
        int clock;
    };
    const std::vector<Step> steps = {
        {"Nb1-c3", 1},                                  // counted up to the root
        {" d7-d5", 0},                                  // pawn move
        {"Nc3xd5", 0},                                  // piece capture
        {"Nb8-c6", 1}, {"Ng1-f3", 2},   {"Qd8xd5", 0},  // the queen takes the knight
        {" e2-e4", 0}, {"Qd5xe4 +", 0}, {"Bf1-e2", 1},
    };
    for (const Step& step : steps) {
        PlayQuietly({step.move});
        EXPECT_EQ(HalfMoveClock(session), step.clock) << step.move;
    }
}

TEST_F(RefreshTest, GoToStartOfASetUpGameWithBlackToMoveStartsAtPlyOne) {
    SetUpStart({{5, 1, piece::WhiteKing}, {1, 1, piece::WhiteRook}, {5, 8, piece::BlackKing}},
               false);
    // Overwrites the rights SetUpStart left, so the value expected after GoToStart can be told
    // from all rights gone.
    session.app.rootNode->CastlingState = castling::WhiteKingRookGone | castling::BlackKingMoved;
    RebuildLegalMoves(session);
    Play({"Ke8-d8"});
    // A leftover that GoToStart has to clear.
    session.position.EnPassantFile = 4;

    GoToStart(session);
    const Position& pos = session.position;
    EXPECT_EQ(session.app.currentNode, session.app.rootNode);
    EXPECT_EQ(pos.PlyCount, 1);
    EXPECT_EQ(pos.SideToMove(), Colour::Black);
    EXPECT_EQ(pos.CastlingState, castling::WhiteKingRookGone | castling::BlackKingMoved);
    EXPECT_EQ(pos.EnPassantFile, 0);
    EXPECT_EQ(pos.Board, session.setUp.board.Board);  // border 13, interior as set up

    // Without a set-up start the box is not read: the initial position, White to move.
    session.tree.SetUpStart = false;
    // The rights come from the root node, so they have to be zeroed for the result to equal the
    // initial position.
    session.app.rootNode->CastlingState = 0;
    GoToStart(session);
    EXPECT_EQ(session.position, InitialPosition());
}

}  // namespace
}  // namespace qor
