/*
 * Works out everything the board window shows as plain data, and changes the view options that
 * affect it. ComputeBoardDisplay settles the side to move first, derives the orientation from it,
 * and then uses both for labels, pictures and the auto-play frame. The orientation is also stored
 * in the session. Set-up mode swaps in another board and side to move. The option functions change
 * their setting before they call the view, so that it works with the new value.
 */
#include "shell/logic/board_display.h"

#include "core/fatal_error.h"
#include "core/notation.h"
#include "core/refresh.h"
#include "game/comment_marks.h"
#include "game/game_tree.h"

namespace qor {

namespace {

constexpr int kLeftHalfEnd = kBoardSize / 2;  // pixel column 192

const Position& ShownBoard(const Session& session) {
    return session.app.setUpMode ? session.setUp.board : session.position;
}

// The square a move starts from, for the auto-play frame; the king's square for castling.
Square FromSquareOf(const MoveNode& node, Colour mover) {
    const std::string_view move = node.LongMove.View();
    // The first character is passed over, and the from-square stands at positions 1 and 2: 'g' and
    // '1' give file 7, rank 1. File letters are lower case, so a capital O there can only mean
    // castling.
    if (move.size() >= 2 && move[1] == 'O') {
        return Square{5, mover == Colour::White ? 1 : 8};
    }
    if (move.size() < 3) return Square{};
    return Square{move[1] - 'a' + 1, move[2] - '0'};
}

}  // namespace

Colour SideToMove(const Session& session) {
    if (session.app.setUpMode) return session.setUp.whiteMove ? Colour::White : Colour::Black;
    return session.position.SideToMove();
}

bool WhiteAtBottom(ViewOrientation view, Colour sideToMove) {
    switch (view) {
        case ViewOrientation::White:
            return true;
        case ViewOrientation::Black:
            return false;
        case ViewOrientation::SideToMove:
            return sideToMove == Colour::White;
        case ViewOrientation::SideNotToMove:
            return sideToMove == Colour::Black;
    }
    return true;
}

// Gives the top left corner of the square. Counted in squares, e4 lies 4 across and 4 down with
// White at the bottom, but 3 across and 3 down with Black there.
Pixel SquareToPixel(Square square, bool whiteAtBottom) {
    if (whiteAtBottom) {
        return Pixel{(square.file - 1) * kSquareSize, (8 - square.rank) * kSquareSize};
    }
    return Pixel{(8 - square.file) * kSquareSize, (square.rank - 1) * kSquareSize};
}

namespace {
// Integer division rounding towards minus infinity, so that a pixel left of or above the
// board lands outside it rather than on its edge squares.
int FloorDiv(int a, int b) {
    const int q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}
}  // namespace

// The inverse of SquareToPixel for any point within a square. Points off the board give a file or
// rank outside 1 to 8, so callers must check the range: x = -1 with White at the bottom gives file
// 0.
Square PixelToSquare(int x, int y, bool whiteAtBottom) {
    const int column = FloorDiv(x, kSquareSize);
    const int row = FloorDiv(y, kSquareSize);
    if (whiteAtBottom) return Square{column + 1, 8 - row};
    return Square{8 - column, row + 1};
}

int PictureIndex(PieceCode piece, bool dark) {
    if (piece == piece::Empty) return dark ? 25 : 24;
    if (piece > piece::BlackKing) throw FatalError("Unrecognised piece");
    const int type = PieceType(piece);
    // Each piece type takes four entries: white and black on light, then white and black on dark.
    // A white knight, type 3, on a dark square gives 2 * 4 + 2 + 0 = 10, which is "wnd" in
    // kBoardPictureStems.
    return (type - 1) * 4 + (dark ? 2 : 0) + (IsBlackPiece(piece) ? 1 : 0);
}

int MirroredKnightSlot(int pictureIndex) {
    for (std::size_t slot = 0; slot < kMirroredKnightSources.size(); ++slot) {
        if (kMirroredKnightSources[slot] == pictureIndex) return static_cast<int>(slot);
    }
    return -1;
}

std::vector<FrameRect> AutoPlayFrame(Pixel corner) {
    std::vector<FrameRect> rects;
    auto inset = [&rects, corner](int by, FrameColour colour) {
        rects.push_back(FrameRect{corner.x + by, corner.y + by, corner.x + kSquareSize - 1 - by,
                                  corner.y + kSquareSize - 1 - by, colour});
    };
    // The order of the list matters: the lime rectangles repeat insets 2 and 3, and cover the red
    // ones there only when drawn after them.
    for (int by = 0; by <= 5; ++by)
        inset(by, FrameColour::Red);
    inset(2, FrameColour::Lime);
    inset(3, FrameColour::Lime);
    return rects;
}

std::optional<BoardDisplay> ComputeBoardDisplay(Session& session) {
    AppState& app = session.app;
    // Leaves before anything is changed, so the stored orientation stays as it was.
    if (app.refreshSuspended) return std::nullopt;
    BoardDisplay display;

    display.boardHint = app.setUpMode ? "Copy to an empty square or remove a piece"
                                      : "Click on piece to show just its moves (see F9)";
    display.libHitVisible = false;

    const Colour toMove = SideToMove(session);
    display.idMover =
        toMove == Colour::White ? session.header.White.Str() : session.header.Black.Str();

    const MoveNode* current = app.currentNode;
    // The root has no move to describe. The move shown was made by the side that is not to move
    // now, hence byBlack when White is to move.
    if (current != nullptr && current != app.rootNode) {
        display.nextMove = "After " + DisplayText(session, *current) +
                           MoveGlyphText(current->Marks) +
                           International(session, current->LongMove.View(),
                                         /*byBlack=*/toMove == Colour::White);
    }

    // A ply count of 0 or 1 gives move 1, and 2 gives move 2.
    display.nextMove2 = std::to_string((session.position.PlyCount + 2) / 2) + ": " +
                        (toMove == Colour::White ? "White" : "Black") + " to move";

    app.whiteAtBottom = WhiteAtBottom(app.viewSide, toMove);
    display.whiteAtBottom = app.whiteAtBottom;
    if (current != nullptr && !app.setUpMode) {
        display.arrows = current->Marks.arrows;
        display.markedSquares = current->Marks.squares;
    }
    // Labels run from the left and from the bottom, so index 0 is 'a' and '1' with White at the
    // bottom, 'h' and '8' with Black there.
    for (int i = 0; i < 8; ++i) {
        const char file = static_cast<char>(app.whiteAtBottom ? 'a' + i : 'h' - i);
        const char rank = static_cast<char>(app.whiteAtBottom ? '1' + i : '8' - i);
        display.fileLabels[static_cast<std::size_t>(i)] = std::string(1, file);
        display.rankLabels[static_cast<std::size_t>(i)] = std::string(1, rank);
    }

    const Position& board = ShownBoard(session);
    for (int f = 1; f <= 8; ++f) {
        for (int r = 1; r <= 8; ++r) {
            const PieceCode piece = board.At(f, r);
            SquarePicture& picture =
                display.squares[static_cast<std::size_t>(f - 1)][static_cast<std::size_t>(r - 1)];
            picture.index = PictureIndex(piece, IsDarkSquare(f, r));
            // Mirroring depends on where the knight appears on the screen, not on its file: one on
            // b1 is in the left half with White at the bottom and in the right half after the
            // board is turned.
            picture.mirrored = session.settings.reversedKnights && PieceType(piece) == 3 &&
                               SquareToPixel(Square{f, r}, app.whiteAtBottom).x < kLeftHalfEnd;
        }
    }

    if (current != nullptr) display.comment = current->Comment.Str();
    display.highlights = HighlightsFor(session);

    if (app.autoplayRunning && current != nullptr) {
        if (const MoveNode* next = NextGameChild(*current); next != nullptr) {
            const Square from = FromSquareOf(*next, toMove);
            // Move text too short to hold a square, or with other characters in its place, must
            // not put a frame off the board.
            if (from.file >= 1 && from.file <= 8 && from.rank >= 1 && from.rank <= 8) {
                display.autoPlayFrame = AutoPlayFrame(SquareToPixel(from, app.whiteAtBottom));
            }
        }
    }
    return display;
}

std::string WindowCaption(const Session& session) {
    // Suspension is tested first, so it decides the caption even while a game is active.
    if (session.app.refreshSuspended) return "Analysing : " + session.app.gameFileName.Str();
    if (session.app.gameActive) return "QOR Chess : " + session.app.gameFileName.Str();
    return std::string(kInitialCaption);
}

void SetViewSide(Session& session, ViewOrientation view) {
    session.app.viewSide = view;
    session.app.modified = true;
    session.view->Redraw();
}

void SwapView(Session& session) {
    session.app.viewSide = Swapped(session.app.viewSide);
    session.view->Redraw();
}

void ToggleShortAlgebraic(Session& session) {
    session.settings.shortAlgebraic = !session.settings.shortAlgebraic;
    // The legal moves are rebuilt before the redraw, so that anything drawn from them follows the
    // new setting.
    if (session.app.gameActive) RebuildLegalMoves(session);
    session.view->Redraw();
}

void ToggleMovesOnly(Session& session) {
    session.settings.markedMovesOnly = !session.settings.markedMovesOnly;
    // This option concerns the move list alone, so the board is not redrawn.
    if (session.app.gameActive) session.view->ShowMoveList();
}

void ToggleWin9xOrdering(Session& session) {
    session.settings.win9xOrdering = !session.settings.win9xOrdering;
    if (session.app.gameActive) session.view->ShowMoveList();
}

void ToggleInternational(Session& session) {
    session.app.internationalAsWell = !session.app.internationalAsWell;
    session.app.modified = true;
    session.view->Redraw();
}

void ToggleReversedKnights(Session& session) {
    session.settings.reversedKnights = !session.settings.reversedKnights;
    session.view->Redraw();
}

}  // namespace qor
