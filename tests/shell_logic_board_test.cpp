// The board display model: orientation, squares and pixels, the pictures with the reversed
// knights, the labels and the captions.
#include <gtest/gtest.h>

#include "core/fatal_error.h"
#include "shell_logic_fixture.h"

namespace qor::shell_test {
namespace {

using BoardDisplayTest = ShellSession;

// The eight rows are the four views with each side to move. The White and Black views ignore who
// is to move; SideToMove puts the mover at the bottom, and SideNotToMove gives the opposite answer
// for the same side.
TEST(BoardGeometry, WhiteAtBottomByViewAndSideToMove) {
    struct Row {
        ViewOrientation view;
        Colour toMove;
        bool whiteAtBottom;
    };
    const Row rows[] = {
        {ViewOrientation::White, Colour::White, true},
        {ViewOrientation::White, Colour::Black, true},
        {ViewOrientation::Black, Colour::White, false},
        {ViewOrientation::Black, Colour::Black, false},
        {ViewOrientation::SideToMove, Colour::White, true},
        {ViewOrientation::SideToMove, Colour::Black, false},
        {ViewOrientation::SideNotToMove, Colour::White, false},
        {ViewOrientation::SideNotToMove, Colour::Black, true},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(WhiteAtBottom(row.view, row.toMove), row.whiteAtBottom)
            << static_cast<int>(row.view) << " " << static_cast<int>(row.toMove);
    }
}

// A pixel here is the top left corner of a square 48 pixels wide, with y growing downwards, on a
// board of 384 pixels. With White at the bottom x is (file - 1) * 48 and y is (8 - rank) * 48;
// turned round, x is (8 - file) * 48 and y is (rank - 1) * 48. So e2 on the turned board is at 3 *
// 48 = 144 and 1 * 48 = 48.
TEST(BoardGeometry, SquaresAndPixelsMapBothWays) {
    EXPECT_EQ(SquareToPixel({1, 1}, true), (Pixel{0, 336}));
    EXPECT_EQ(SquareToPixel({8, 8}, true), (Pixel{336, 0}));
    EXPECT_EQ(SquareToPixel({1, 1}, false), (Pixel{336, 0}));
    EXPECT_EQ(SquareToPixel({5, 2}, false), (Pixel{144, 48}));
    for (bool white : {true, false}) {
        for (int f = 1; f <= 8; ++f) {
            for (int r = 1; r <= 8; ++r) {
                const Pixel p = SquareToPixel({f, r}, white);
                EXPECT_EQ(PixelToSquare(p.x, p.y, white), (Square{f, r}));
                // An offset of 47 is the last pixel inside the square both ways; 48 would already
                // belong to the next one.
                EXPECT_EQ(PixelToSquare(p.x + 47, p.y + 47, white), (Square{f, r}));
            }
        }
    }
    // Outside the board the square is off it, not clamped to an edge square.
    EXPECT_EQ(PixelToSquare(-1, 10, true).file, 0);
    // Pixels run from 0 to 383, so 384 is the first one past the edge. File or rank 0 is the sign
    // for off the board, and callers have to test for it.
    EXPECT_EQ(PixelToSquare(10, 384, true).rank, 0);
    EXPECT_EQ(PixelToSquare(384, 10, false).file, 0);
    EXPECT_TRUE(IsDarkSquare(1, 1));
    EXPECT_FALSE(IsDarkSquare(1, 2));
}

// Each kind of piece has four pictures in a row: white on light, black on light, white on dark,
// black on dark. The black knight on a dark square is thus 8 + 2 + 1 = 11, and the white king on a
// dark one 20 + 2 = 22. The empty squares follow after all the pieces, at 24 and 25.
TEST(BoardPictures, IndexByPieceColourAndShade) {
    EXPECT_EQ(PictureIndex(piece::Empty, false), 24);
    EXPECT_EQ(PictureIndex(piece::Empty, true), 25);
    EXPECT_EQ(PictureIndex(piece::WhitePawn, false), 0);
    EXPECT_EQ(PictureIndex(piece::BlackPawn, false), 1);
    EXPECT_EQ(PictureIndex(piece::WhitePawn, true), 2);
    EXPECT_EQ(PictureIndex(piece::BlackKnight, true), 11);
    EXPECT_EQ(PictureIndex(piece::WhiteKing, true), 22);
    EXPECT_EQ(PictureIndex(piece::BlackKing, true), 23);
    // The slots go by piece colour first and shade second, the other way round from the picture
    // indexes, so 9 and 10 change places. An index that is not a knight gives -1.
    EXPECT_EQ(MirroredKnightSlot(8), 0);
    EXPECT_EQ(MirroredKnightSlot(10), 1);
    EXPECT_EQ(MirroredKnightSlot(9), 2);
    EXPECT_EQ(MirroredKnightSlot(11), 3);
    EXPECT_EQ(MirroredKnightSlot(12), -1);
    // The error's text is checked as well as its type, hence the catch; FAIL is reached only when
    // nothing was thrown.
    try {
        PictureIndex(piece::OffBoard, false);
        FAIL() << "no FatalError";
    } catch (const FatalError& error) {
        EXPECT_EQ(error.Text(), "Unrecognised piece");
    }
}

TEST_F(BoardDisplayTest, UnrecognisedPieceOnTheBoardIsFatal) {
    // The code 14 is put straight on d4, as no legal move could do it, and the error must pass out
    // of ComputeBoardDisplay to its caller.
    session.position.Put(4, 4, 14);
    EXPECT_THROW(ComputeBoardDisplay(session), FatalError);
}

TEST_F(BoardDisplayTest, InitialPositionTexts) {
    session.header.White = "Anna";
    session.header.Black = "Bert";
    const BoardDisplay board = *ComputeBoardDisplay(session);
    EXPECT_EQ(board.nextMove, "");
    EXPECT_EQ(board.nextMove2, "1: White to move");
    EXPECT_EQ(board.idMover, "Anna");
    EXPECT_EQ(board.boardHint, "Click on piece to show just its moves (see F9)");
    // The array is indexed by file - 1, then rank - 1, so [4][7] is e8. It keeps this order
    // whichever way the board is turned.
    EXPECT_EQ(board.squares[0][0].index, 6);   // white rook on a1, a dark square
    EXPECT_EQ(board.squares[4][7].index, 21);  // black king on e8, a light square
    EXPECT_EQ(board.squares[3][3].index, 25);  // d4 empty, dark
    EXPECT_EQ(board.squares[4][3].index, 24);  // e4 empty, light
}

TEST_F(BoardDisplayTest, SideToMoveTurnsTheBoardAndItsLabels) {
    SetViewSide(session, ViewOrientation::SideToMove);
    EXPECT_TRUE(session.app.modified);
    ASSERT_TRUE(view.board);
    EXPECT_TRUE(view.board->whiteAtBottom);
    // Both lists start at the bottom left corner of the board as shown: a and 1 with White at the
    // bottom, h and 8 once it is turned.
    EXPECT_EQ(view.board->fileLabels.front(), "a");
    EXPECT_EQ(view.board->rankLabels.front(), "1");

    DragMoves({{"e2", "e4"}});
    ASSERT_TRUE(view.board);
    EXPECT_FALSE(view.board->whiteAtBottom);
    EXPECT_FALSE(session.app.whiteAtBottom);
    EXPECT_EQ(view.board->fileLabels,
              (std::array<std::string, 8>{"h", "g", "f", "e", "d", "c", "b", "a"}));
    EXPECT_EQ(view.board->rankLabels,
              (std::array<std::string, 8>{"8", "7", "6", "5", "4", "3", "2", "1"}));
    EXPECT_EQ(view.board->nextMove, "After  e4");  // a pawn move keeps its blank letter
    EXPECT_EQ(view.board->nextMove2, "1: Black to move");

    // The turned board still takes moves from the squares under the mouse.
    DragMoves({{"e7", "e5"}});
    EXPECT_TRUE(view.board->whiteAtBottom);
    EXPECT_EQ(view.board->nextMove2, "2: White to move");
}

TEST_F(BoardDisplayTest, NextMoveInLongFormWithInternational) {
    session.settings.shortAlgebraic = false;
    session.app.internationalAsWell = true;
    DragMoves({{"g1", "f3"}});
    // The international form gives file and rank as digits: g1 is 71 and f3 is 63, which makes
    // 7163.
    EXPECT_EQ(view.board->nextMove, "After Ng1-f3 (7163)");
}

// Left means left on the screen, not the queen's side. The b file is there with White at the
// bottom and the g file with Black at the bottom, so turning the board moves the mirroring to the
// other knights. Only the flag changes; the index still names the ordinary picture.
TEST_F(BoardDisplayTest, ReversedKnightsMirrorTheLeftHalf) {
    session.settings.reversedKnights = true;
    BoardDisplay board = *ComputeBoardDisplay(session);
    const SquarePicture b1 = board.squares[1][0];
    const SquarePicture g1 = board.squares[6][0];
    EXPECT_EQ(b1.index, 8);  // white knight, light square
    EXPECT_TRUE(b1.mirrored);
    EXPECT_EQ(g1.index, 10);  // white knight, dark square
    EXPECT_FALSE(g1.mirrored);
    EXPECT_TRUE(board.squares[1][7].mirrored);   // black knight on b8
    EXPECT_FALSE(board.squares[0][0].mirrored);  // a rook is never mirrored

    SetViewSide(session, ViewOrientation::Black);
    board = *view.board;
    EXPECT_FALSE(board.squares[1][0].mirrored);
    EXPECT_TRUE(board.squares[6][0].mirrored);

    session.settings.reversedKnights = false;
    // The display is a value worked out once, so a changed setting shows only in a new one.
    board = *ComputeBoardDisplay(session);
    EXPECT_FALSE(board.squares[6][0].mirrored);
}

TEST_F(BoardDisplayTest, SetUpModeShowsTheSetUpBoardAndItsSide) {
    session.app.setUpMode = true;
    ClearBoard(session.setUp.board);
    // All 64 squares are written as Empty, so that each has a picture before the queen is put on
    // d4.
    for (int f = 1; f <= 8; ++f)
        for (int r = 1; r <= 8; ++r)
            session.setUp.board.Put(f, r, piece::Empty);
    session.setUp.board.Put(4, 4, piece::BlackQueen);
    // The side comes from the set-up, not from the game, where White is still to move. That is why
    // the SideToMove view puts Black at the bottom.
    session.setUp.whiteMove = false;
    session.app.viewSide = ViewOrientation::SideToMove;
    const BoardDisplay board = *ComputeBoardDisplay(session);
    EXPECT_EQ(board.boardHint, "Copy to an empty square or remove a piece");
    // A black queen on dark d4 is 16 + 2 + 1 = 19. The empty a1 below also shows that the game's
    // own position, with its rook there, is not what is drawn.
    EXPECT_EQ(board.squares[3][3].index, 19);
    EXPECT_EQ(board.squares[0][0].index, 25);
    EXPECT_FALSE(board.whiteAtBottom);
}

TEST_F(BoardDisplayTest, NothingIsDrawnWhileRefreshIsSuspended) {
    session.app.refreshSuspended = true;
    // No value at all is returned, so code that may run while refreshing is suspended must test
    // the result before using it.
    EXPECT_FALSE(ComputeBoardDisplay(session).has_value());
}

TEST_F(BoardDisplayTest, AutoPlayFramesTheNextGameMoveFromSquare) {
    DragMoves({{"g1", "f3"}});
    // Going back to the start leaves the knight's move in the game as the next one to play, and
    // its from-square g1 is what gets framed.
    GoToStart(session);
    RebuildLegalMoves(session);
    session.app.autoplayRunning = true;
    const BoardDisplay board = *ComputeBoardDisplay(session);
    ASSERT_EQ(board.autoPlayFrame.size(), 8u);
    const Pixel g1 = SquareToPixel({7, 1}, true);
    // With White at the bottom g1 is at x = 6 * 48 = 288 and y = 336. The first piece of the frame
    // therefore starts at 288 and ends at 336 + 47 = 383, while the later ones checked lie further
    // in, at 288 + 5 = 293 and 336 + 3 = 339.
    EXPECT_EQ(board.autoPlayFrame[0].left, g1.x);
    EXPECT_EQ(board.autoPlayFrame[0].bottom, g1.y + 47);
    EXPECT_EQ(board.autoPlayFrame[5].left, g1.x + 5);
    EXPECT_EQ(board.autoPlayFrame[6].colour, FrameColour::Lime);
    EXPECT_EQ(board.autoPlayFrame[7].top, g1.y + 3);
}

TEST_F(BoardDisplayTest, SwapTurnsTheViewWithoutModifying) {
    struct Row {
        ViewOrientation from, to;
    };
    for (const Row row : {Row{ViewOrientation::White, ViewOrientation::Black},
                          Row{ViewOrientation::Black, ViewOrientation::White},
                          Row{ViewOrientation::SideToMove, ViewOrientation::SideNotToMove},
                          Row{ViewOrientation::SideNotToMove, ViewOrientation::SideToMove}}) {
        session.app.viewSide = row.from;
        // Cleared for each row, so that a swap cannot hide behind the row before it. SetViewSide,
        // in contrast, does mark the game as modified.
        session.app.modified = false;
        SwapView(session);
        EXPECT_EQ(session.app.viewSide, row.to);
        EXPECT_FALSE(session.app.modified);
    }
}

TEST_F(BoardDisplayTest, Captions) {
    Session fresh(platform);
    EXPECT_EQ(WindowCaption(fresh), "QOR Chess");
    session.app.gameFileName = "/games/corr/g1.qor";
    EXPECT_EQ(WindowCaption(session), "QOR Chess : /games/corr/g1.qor");
    // The same flag that stops the drawing also changes the caption's prefix; the file's path
    // stays.
    session.app.refreshSuspended = true;
    EXPECT_EQ(WindowCaption(session), "Analysing : /games/corr/g1.qor");
}

TEST_F(BoardDisplayTest, OptionCommandsToggleAndShowAgain) {
    // The view's counters may already have moved while the fixture was set up, so only the
    // differences from here on are compared.
    const int lists = view.moveListsShown;
    ToggleMovesOnly(session);
    EXPECT_TRUE(session.settings.markedMovesOnly);
    ToggleWin9xOrdering(session);
    EXPECT_TRUE(session.settings.win9xOrdering);
    EXPECT_EQ(view.moveListsShown, lists + 2);

    const int redraws = view.redraws;
    ToggleShortAlgebraic(session);
    EXPECT_FALSE(session.settings.shortAlgebraic);
    // Changing the notation needs a redraw as well as a new move list. The list count is 3 because
    // it includes the two toggles above.
    EXPECT_EQ(view.redraws, redraws + 1);
    EXPECT_EQ(view.moveListsShown, lists + 3);

    session.app.modified = false;
    ToggleInternational(session);
    EXPECT_TRUE(session.app.internationalAsWell);
    EXPECT_TRUE(session.app.modified);
    ToggleReversedKnights(session);
    EXPECT_TRUE(session.settings.reversedKnights);
}

}  // namespace
}  // namespace qor::shell_test
