// Entering moves with the mouse and from the move list, through the functions the window
// calls with its pixel coordinates and modifier keys.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/fatal_error.h"
#include "shell_logic_fixture.h"

namespace qor::shell_test {
namespace {

using MoveEntry = ShellSession;

// Holds ctrl alone, with the other modifiers left at their defaults.
// CtrlWithOtherModifiersIsNotCtrl shows that this matters: ctrl together with shift does not count
// as ctrl.
constexpr Modifiers kCtrl{.ctrl = true};

// After 1. e2-e4 the list must already belong to the side now to move: the 20 entries are Black's
// 16 pawn moves and 4 knight moves. At takes the file first and then the rank, so (5, 4) is e4.
// The leading blank in " e2-e4" stands where a piece would have its letter.
TEST_F(MoveEntry, DragPlaysTheOneMoveBetweenTheSquares) {
    EXPECT_EQ(Drag("e2", "e4"), DropOutcome::Played);
    ASSERT_NE(session.app.currentNode, session.app.rootNode);
    EXPECT_EQ(session.app.currentNode->LongMove, " e2-e4");
    EXPECT_EQ(session.app.currentNode->IsGameMove, 1);
    EXPECT_EQ(session.position.At(5, 4), piece::WhitePawn);
    EXPECT_TRUE(session.app.legalMoves.isFullList);
    EXPECT_EQ(session.app.legalMoves.longList.size(), 20u);
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(MoveEntry, DragWorksWithBlackAtTheBottom) {
    session.app.viewSide = ViewOrientation::Black;
    // The redraw follows the change of viewSide because whiteAtBottom is asserted right after it.
    // Without the turned board the drag would not test the reversed mapping from pixels to
    // squares.
    session.view->Redraw();
    ASSERT_FALSE(session.app.whiteAtBottom);
    EXPECT_EQ(Drag("g1", "f3"), DropOutcome::Played);
    EXPECT_EQ(session.app.currentNode->LongMove, "Ng1-f3");
}

class Castling : public ShellSession {
  protected:
    Castling() {
        // Three moves by each side clear f1 and g1 while the king and the h1 rook stay unmoved, so
        // White is to move and may castle short. The b1, c1 and d1 pieces still stand, which rules
        // out castling long.
        DragMoves(
            {{"e2", "e4"}, {"e7", "e5"}, {"g1", "f3"}, {"b8", "c6"}, {"f1", "c4"}, {"f8", "c5"}});
    }
};

TEST_F(Castling, KingDraggedToG1CastlesShort) {
    EXPECT_EQ(Drag("e1", "g1"), DropOutcome::Played);
    EXPECT_EQ(session.app.currentNode->LongMove, " O-O");
    EXPECT_EQ(session.position.At(7, 1), piece::WhiteKing);
    EXPECT_EQ(session.position.At(6, 1), piece::WhiteRook);
}

// White's own pawn stands on g2, so no king move could end there. The drop still castles because
// the king's move two files to the side decides it, whatever the rank.
TEST_F(Castling, TheDropRankIsNotLookedAt) {
    EXPECT_EQ(Drag("e1", "g2"), DropOutcome::Played);
    EXPECT_EQ(session.app.currentNode->LongMove, " O-O");
}

TEST_F(Castling, PickingTheKingKeepsTheCastlingEntries) {
    Pick("e1");
    // " O-O" names no square, so a filter that only compared the text with "e1" would lose it. The
    // title counts it too: two king steps and the castling make 3.
    EXPECT_EQ(LongEntries(), (std::vector<std::string>{"Ke1-e2", "Ke1-f1", " O-O"}));
    EXPECT_EQ(view.list.movesTitle, "3 moves from e1");
}

TEST_F(Castling, LongCastlingNeedsItsEntry) {
    // O-O-O is not legal here, so a drop on c1 names the squares.
    EXPECT_EQ(Drag("e1", "c1"), DropOutcome::NotValid);
    EXPECT_EQ(platform.MessageTexts().back(), "e1 to c1, this is not a valid move");
}

TEST_F(MoveEntry, PromotionDropOffersTheFourPromotions) {
    StartFromSetUp({{"e1", piece::WhiteKing}, {"a8", piece::BlackKing}, {"e7", piece::WhitePawn}},
                   true);
    // A drop names only two squares, and four entries share them, so nothing is played. The list
    // stays narrowed to those four, and the current node stays at the root until one is chosen.
    EXPECT_EQ(Drag("e7", "e8"), DropOutcome::SeveralOptions);
    EXPECT_EQ(platform.MessageTexts().back(),
              "There are several options available - please choose from the list");
    EXPECT_EQ(LongEntries().size(), 4u);
    // The first seven characters, blanks included, are the same for all four entries. Only what
    // follows them tells the promotion pieces apart.
    for (const std::string& move : LongEntries())
        EXPECT_EQ(move.substr(0, 7), " e7-e8 ");
    EXPECT_FALSE(session.app.legalMoves.isFullList);
    EXPECT_EQ(session.app.currentNode, session.app.rootNode);

    // Choosing one from the list plays it.
    const auto queen = std::find_if(view.list.items.begin(), view.list.items.end(),
                                    [](const std::string& s) { return s.ends_with("=Q +"); });
    ASSERT_NE(queen, view.list.items.end());
    PlaySelected(session, *queen, false);
    EXPECT_EQ(session.position.At(5, 8), piece::WhiteQueen);
}

// A click on a piece and then on a square it can reach plays the move; the release of the
// second click then finds nothing picked.
TEST_F(MoveEntry, ClickOnAPieceThenOnASquareItReachesPlaysTheMove) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> before;  // dragged first
        const char* piece;
        const char* target;
        const char* played;  // the current node's LongMove afterwards
    };
    const Case cases[] = {
        {"a pawn two squares", {}, "e2", "e4", " e2-e4"},
        {"a knight", {}, "g1", "f3", "Ng1-f3"},
        {"a capture", {{"e2", "e4"}, {"d7", "d5"}}, "e4", "d5", " e4xd5"},
        {"the king two files castles",
         {{"e2", "e4"}, {"e7", "e5"}, {"g1", "f3"}, {"b8", "c6"}, {"f1", "c4"}, {"f8", "c5"}},
         "e1",
         "g1",
         " O-O"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a new game, and the legal moves are rebuilt before the first drag
        // because picks and drops are matched against that list. Otherwise a row would run on the
        // position left by the row before it.
        NewGame(session, false);
        session.view->Redraw();
        RebuildLegalMoves(session);
        for (const auto& [from, to] : c.before)
            ASSERT_EQ(Drag(from, to), DropOutcome::Played) << from << "-" << to;
        // These four calls are two complete clicks. The first release lands on the picked square
        // and keeps the pick, the second press plays the move, and the second release must be
        // ignored or it would be handled as another drop.
        ASSERT_EQ(Pick(c.piece).outcome, PickOutcome::Picked);
        EXPECT_EQ(Drop(c.piece), DropOutcome::SameSquare);
        EXPECT_EQ(Pick(c.target).outcome, PickOutcome::Played);
        EXPECT_EQ(Drop(c.target), DropOutcome::Ignored);
        EXPECT_EQ(session.app.currentNode->LongMove, c.played);
        EXPECT_TRUE(session.app.legalMoves.isFullList);
        EXPECT_TRUE(platform.messages.empty()) << platform.MessageTexts().front();
    }
}

TEST_F(MoveEntry, ClickOnASquareThePieceCannotReachIsRefusedAsBefore) {
    Pick("e2");
    // With e2 picked, an empty square out of reach is an error and brings up a message. Each
    // refusal ends the pick, so e2 is picked again before the next try.
    EXPECT_EQ(Pick("e5").outcome, PickOutcome::EmptySquare);
    Pick("e2");
    EXPECT_EQ(Pick("d7").outcome, PickOutcome::NotItsTurn);
    // A failed drag ends the pick: the next click is a pick of its own.
    Pick("e2");
    EXPECT_EQ(Drop("e5"), DropOutcome::NotValid);
    // Had the e2 pick survived the failed drop, this press would have played e2-e4. As nothing is
    // picked, it is a plain empty square and adds no fourth message.
    EXPECT_EQ(Pick("e4").outcome, PickOutcome::EmptySquare);
    EXPECT_EQ(platform.MessageTexts(),
              (std::vector<std::string>{"e5 : This square is empty", "d7 : Not its turn to move!",
                                        "e2 to e5, this is not a valid move"}));
    EXPECT_EQ(session.app.currentNode, session.app.rootNode);
}

TEST_F(MoveEntry, ClickOnThePromotionSquareOffersThePromotionsOnce) {
    StartFromSetUp({{"e1", piece::WhiteKing}, {"a8", piece::BlackKing}, {"e7", piece::WhitePawn}},
                   true);
    Pick("e7");
    EXPECT_EQ(Pick("e8").outcome, PickOutcome::SeveralOptions);
    // The press has already offered the promotions. If the release counted as a drop from e7, the
    // same message would appear a second time.
    EXPECT_EQ(Drop("e8"), DropOutcome::Ignored);
    EXPECT_EQ(platform.MessageTexts(),
              std::vector<std::string>{
                  "There are several options available - please choose from the list"});
    EXPECT_EQ(LongEntries().size(), 4u);
    EXPECT_EQ(session.app.currentNode, session.app.rootNode);
}

// For two clicks, ctrl is read at the second press, the one that plays the move. For a drag it is
// read at the release.
TEST_F(MoveEntry, CtrlClickStoresANewMoveAsVariation) {
    Pick("e2");
    const Pixel p = Centre("e4");
    EXPECT_EQ(BoardMouseDown(session, p.x, p.y, MouseButton::Left, kCtrl).outcome,
              PickOutcome::Played);
    EXPECT_EQ(session.app.currentNode->IsGameMove, 0);
}

TEST_F(MoveEntry, PieceFilterNarrowsTheListAndTitlesIt) {
    EXPECT_EQ(Pick("g1").outcome, PickOutcome::Picked);
    EXPECT_EQ(LongEntries(), (std::vector<std::string>{"Ng1-f3", "Ng1-h3"}));
    EXPECT_EQ(session.app.legalMoves.shortList.size(), 2u);
    EXPECT_FALSE(session.app.legalMoves.isFullList);
    EXPECT_EQ(session.app.pickedSquare, Sq("g1"));
    EXPECT_EQ(view.list.movesTitle, "2 moves from g1");
    EXPECT_FALSE(view.list.nextGameVisible);

    // The same knight again: the same list.
    Pick("g1");
    EXPECT_EQ(LongEntries(), (std::vector<std::string>{"Ng1-f3", "Ng1-h3"}));
    // Another piece: its own moves, not a narrowing of the knight's.
    Pick("e2");
    // Each pick filters the full set of moves again. Filtering the knight's two entries by e2
    // would leave an empty list.
    EXPECT_EQ(LongEntries(), (std::vector<std::string>{" e2-e3", " e2-e4"}));
}

TEST_F(MoveEntry, OneMoveGivesTheSingularTitle) {
    // The black pawn on h4 blocks the double step and there is nothing to capture on g3, so h2-h3
    // is the pawn's only move.
    StartFromSetUp({{"e1", piece::WhiteKing},
                    {"a8", piece::BlackKing},
                    {"h2", piece::WhitePawn},
                    {"h4", piece::BlackPawn}},
                   true);
    Pick("h2");
    EXPECT_EQ(view.list.movesTitle, "1 move from h2");
}

TEST_F(MoveEntry, DropOnThePickedSquareKeepsTheNarrowedList) {
    Pick("g1");
    const int shown = view.moveListsShown;
    EXPECT_EQ(Drop("g1"), DropOutcome::SameSquare);
    EXPECT_EQ(LongEntries().size(), 2u);
    // The unchanged count shows that a release on the picked square does not show the list again.
    EXPECT_EQ(view.moveListsShown, shown);
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(MoveEntry, RefusedPicksAndDropsSayWhy) {
    // An empty square with nothing picked is no error: its note is for the board's strip.
    const PickResult empty = Pick("e4");
    EXPECT_EQ(empty.outcome, PickOutcome::EmptySquare);
    EXPECT_EQ(empty.hint, "e4 : This square is empty");
    EXPECT_EQ(Pick("e7").outcome, PickOutcome::NotItsTurn);
    Pick("e2");
    EXPECT_EQ(Drop("e5"), DropOutcome::NotValid);
    EXPECT_EQ(platform.MessageTexts(),
              (std::vector<std::string>{"e7 : Not its turn to move!",
                                        "e2 to e5, this is not a valid move"}));
    // Each refusal leaves the full list.
    EXPECT_TRUE(session.app.legalMoves.isFullList);
    EXPECT_EQ(session.app.legalMoves.longList.size(), 20u);
}

TEST_F(MoveEntry, DropOffTheBoard) {
    Pick("a2");
    EXPECT_EQ(BoardMouseUp(session, -5, 300, MouseButton::Left, {}), DropOutcome::OffBoard);
    // No press comes between the two releases, yet the second is reported off the board as well
    // and not ignored.
    EXPECT_EQ(BoardMouseUp(session, 100, 390, MouseButton::Left, {}), DropOutcome::OffBoard);
    EXPECT_EQ(platform.MessageTexts(),
              (std::vector<std::string>{"Please keep on the board", "Please keep on the board"}));
    EXPECT_EQ(session.app.currentNode, session.app.rootNode);
}

TEST_F(MoveEntry, RightButtonNeitherPicksNorDrops) {
    const Pixel p = Centre("e2");
    EXPECT_EQ(BoardMouseDown(session, p.x, p.y, MouseButton::Right).outcome, PickOutcome::None);
    EXPECT_EQ(BoardMouseUp(session, p.x, p.y - 96, MouseButton::Right, {}), DropOutcome::Ignored);
    EXPECT_EQ(session.app.currentNode, session.app.rootNode);
}

TEST_F(MoveEntry, SetUpModeHandsTheSquareToTheSetUpPanel) {
    // In this mode the press only reports its square. It is not judged as a pick, so the empty d4
    // gives no EmptySquare.
    session.app.setUpMode = true;
    const PickResult result = Pick("d4");
    EXPECT_EQ(result.outcome, PickOutcome::SetUpSquare);
    EXPECT_EQ(result.square, Sq("d4"));
}

// Ctrl at the release turns a new move that would extend the game line into a variation;
// a move that already has its node is followed as it is.
TEST_F(MoveEntry, CtrlDropStoresANewMoveAsVariation) {
    EXPECT_EQ(Drag("e2", "e4", kCtrl), DropOutcome::Played);
    EXPECT_EQ(session.app.currentNode->IsGameMove, 0);

    GoToStart(session);
    // Going back to the start changes the position, so the legal moves are rebuilt before e2 can
    // be dragged again.
    RebuildLegalMoves(session);
    session.view->Redraw();
    const int nodes = session.tree.NodeCount;
    EXPECT_EQ(Drag("e2", "e4", kCtrl), DropOutcome::Played);
    // The same node count shows that the existing e4 node was followed. It was stored as a
    // variation and stays one.
    EXPECT_EQ(session.tree.NodeCount, nodes);
    EXPECT_EQ(session.app.currentNode->IsGameMove, 0);
}

TEST_F(MoveEntry, CtrlWithOtherModifiersIsNotCtrl) {
    EXPECT_EQ(Drag("e2", "e4", Modifiers{.shift = true, .ctrl = true}), DropOutcome::Played);
    EXPECT_EQ(session.app.currentNode->IsGameMove, 1);
}

TEST_F(MoveEntry, ChoosingFromTheListInShortAndLongNotation) {
    // Short algebraic (the default): the displayed "Nf3" finds its long entry.
    auto line = [this](std::string_view move) {
        for (const std::string& item : view.list.items)
            if (std::string_view(item).substr(2) == move) return item;
        ADD_FAILURE() << "no line " << move;
        return std::string();
    };
    PlaySelected(session, line("Nf3"), false);
    EXPECT_EQ(session.app.currentNode->LongMove, "Ng1-f3");

    session.settings.shortAlgebraic = false;
    // The list is rebuilt after the notation changes, so that it offers " d7-d5" and not the short
    // form.
    RebuildLegalMoves(session);
    PlaySelected(session, line(" d7-d5"), false);
    EXPECT_EQ(session.app.currentNode->LongMove, " d7-d5");
}

TEST_F(MoveEntry, Win9xMarkerTurnsBackIntoTheNewMoveMarker) {
    session.settings.win9xOrdering = true;
    session.view->ShowMoveList();
    const auto it = std::find_if(view.list.items.begin(), view.list.items.end(),
                                 [](const std::string& s) { return s.substr(2) == " e4"; });
    ASSERT_NE(it, view.list.items.end());
    // With this setting the list shows '_' in place of the new move marker. PlaySelected must turn
    // it back, or the line would match no entry.
    EXPECT_EQ((*it)[0], '_');
    PlaySelected(session, *it, false);
    EXPECT_EQ(session.app.currentNode->LongMove, " e2-e4");
    EXPECT_EQ(session.app.currentNode->IsGameMove, 1);
}

TEST_F(MoveEntry, CtrlEnterOnANewMoveMakesAVariationEnterAloneAGameMove) {
    // Of the two blanks after the marker, the first separates it from the move and the second
    // belongs to the pawn move " e4".
    const std::string entry = std::string(1, kNewMoveMarker) + "  e4";
    PlaySelected(session, entry, /*asVariation=*/true);
    EXPECT_EQ(session.app.currentNode->IsGameMove, 0);

    session.app.currentNode = nullptr;  // no node: nothing to play from
    PlaySelected(session, entry, false);
    EXPECT_EQ(session.app.currentNode, nullptr);
}

TEST_F(MoveEntry, EnterAloneExtendsTheGameLine) {
    PlaySelected(session, std::string(1, kNewMoveMarker) + "  e4", false);
    EXPECT_EQ(session.app.currentNode->IsGameMove, 1);
}

// White has no e5 in the first position. A line that matches no entry is raised as a FatalError
// carrying the function name and the whole line, and is not quietly passed over.
TEST_F(MoveEntry, ALineWithoutItsEntryIsFatal) {
    try {
        PlaySelected(session, "*  e5", false);
        FAIL() << "no FatalError";
    } catch (const FatalError& error) {
        EXPECT_EQ(error.Text(), "PlaySelected *  e5");
    }
}

TEST_F(MoveEntry, CommentBoxCleansCutsAndCounts) {
    DragMoves({{"e2", "e4"}});
    session.app.modified = false;
    CommentChanged(session, "line one\r\nline\ftwo");
    // The carriage return and the line feed each become a blank, which gives two after "one". The
    // form feed becomes a single blank.
    EXPECT_EQ(session.app.currentNode->Comment, "line one  line two");
    EXPECT_TRUE(session.app.modified);

    CommentChanged(session, std::string(300, 'x'));
    EXPECT_EQ(session.app.currentNode->Comment.size(), 300u);
    CommentChanged(session, std::string(5000, 'x'));
    EXPECT_EQ(session.app.currentNode->Comment.size(), 4096u);
    session.app.modified = false;
    // At 4096 characters the key is refused with a beep and the game is not marked as modified.
    // Below that width, the key press alone marks it.
    EXPECT_FALSE(CommentKeyPress(session));
    EXPECT_FALSE(session.app.modified);
    EXPECT_EQ(platform.beeps, (std::vector<Beep>{Beep::Default}));

    CommentChanged(session, "short");
    session.app.modified = false;
    EXPECT_TRUE(CommentKeyPress(session));
    EXPECT_TRUE(session.app.modified);
}

}  // namespace
}  // namespace qor::shell_test
