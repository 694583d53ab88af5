// What the redraw of the main window shows: orientation, the picture of each square, the
// coordinate labels, the move labels beside the board, the caption and the auto-play frame.
// The window draws exactly this; it decides nothing.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "core/session.h"
#include "shell/logic/board_highlights.h"

namespace qor {

inline constexpr int kSquareSize = 48;
inline constexpr int kBoardSize = 8 * kSquareSize;  // BoardImage is 384 x 384

inline constexpr std::string_view kInitialCaption = "QOR Chess";
inline constexpr std::string_view kValidBoxHint = "Click on required move";
inline constexpr std::string_view kCommentHint = "Max 4096 chars";

// In set-up mode the WhiteMove box of the set-up panel, otherwise White when PlyCount is even.
Colour SideToMove(const Session& session);

// White: true; Black: false; SideToMove: White to move; SideNotToMove: Black to move.
bool WhiteAtBottom(ViewOrientation view, Colour sideToMove);

struct Pixel {
    int x = 0;
    int y = 0;
    bool operator==(const Pixel&) const = default;
};

// Top-left corner of a square (file, rank 1..8) in BoardImage.
Pixel SquareToPixel(Square square, bool whiteAtBottom);
// The square under a board pixel. Not limited to the board: a pixel outside it gives a file
// or rank outside 1..8 (the drop's "Please keep on the board").
Square PixelToSquare(int x, int y, bool whiteAtBottom);
// a1 is dark: file + rank even.
inline constexpr bool IsDarkSquare(int file, int rank) {
    return (file + rank) % 2 == 0;
}

// Picture index 0..25 of the board set for a square's contents and shade.
// FatalError "Unrecognised piece" for a value outside 0..12.
int PictureIndex(PieceCode piece, bool dark);

// MirroredKnights are made from pictures 8, 10, 9 and 11 (in this order) by mirroring each
// row left to right. Slot 0..3 of a knight picture index; -1 for any other index.
inline constexpr std::array<int, 4> kMirroredKnightSources = {8, 10, 9, 11};
int MirroredKnightSlot(int pictureIndex);

struct SquarePicture {
    int index = 24;         // 0..25
    bool mirrored = false;  // draw MirroredKnights[MirroredKnightSlot(index)] instead
};

// A one-pixel rectangle of the auto-play frame, in board pixels (right and bottom inclusive).
enum class FrameColour { Red, Lime };
struct FrameRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    FrameColour colour = FrameColour::Red;
};

// Everything one redraw shows.
struct BoardDisplay {
    std::string boardHint;  // set-up: "Copy to an empty square or remove a piece"
    bool libHitVisible = false;
    std::string idMover;    // the header's White or Black, by the side to move
    std::string nextMove;   // "" at the root, else "After " + DisplayText (+ International)
    std::string nextMove2;  // "1: White to move"
    bool whiteAtBottom = true;
    std::array<std::string, 8> fileLabels;  // la .. lh: "a".."h" or "h".."a"
    std::array<std::string, 8> rankLabels;  // l1 .. l8: "1".."8" or "8".."1"
    // squares[file - 1][rank - 1]; the square is drawn at SquareToPixel.
    std::array<std::array<SquarePicture, 8>, 8> squares{};
    std::string comment;  // the current node's comment for CommentMemo
    // During auto play: the frame on the from-square of the next game move; otherwise empty.
    std::vector<FrameRect> autoPlayFrame;
    // The screen's marks of the last move and of a picked piece.
    BoardHighlights highlights;
    // The arrows and coloured squares of the move shown ("Ga2a8,Re1e2", "Ga8"), drawn over
    // the pieces (see ForEachMark).
    std::string arrows;
    std::string markedSquares;
};

// The redraw (TChess's Redraw). Sets app.whiteAtBottom. nullopt while refreshSuspended:
// then nothing at all is drawn. Throws FatalError "Unrecognised piece".
std::optional<BoardDisplay> ComputeBoardDisplay(Session& session);

// The six red and two lime rectangles around a square's corner.
std::vector<FrameRect> AutoPlayFrame(Pixel corner);

// The main window's caption: "Analysing : " + gameFileName while refreshSuspended,
// "QOR Chess : " + gameFileName once a game has been started, opened or set up, else
// "QOR Chess".
std::string WindowCaption(const Session& session);

// ---- View and option commands ---------------------------------------------------------------

// White1Click .. SideNottoMove1Click: viewSide := view, modified, redraw.
void SetViewSide(Session& session, ViewOrientation view);
// Swap: White <-> Black, SideToMove <-> SideNotToMove; redraw; modified unchanged.
void SwapView(Session& session);

// ShortAlgebraicClick: toggle, RebuildLegalMoves, redraw.
void ToggleShortAlgebraic(Session& session);
// MovesOnly1Click: toggle, the move list shown again.
void ToggleMovesOnly(Session& session);
// Win95ordering1Click: toggle, the move list shown again.
void ToggleWin9xOrdering(Session& session);
// InternationalaswellClick: toggle, modified, redraw. (The analysis document's check box
// follows it when that window exists.)
void ToggleInternational(Session& session);
// ReversedKnightsClick: toggle, redraw.
void ToggleReversedKnights(Session& session);

}  // namespace qor
