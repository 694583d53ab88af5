// Entering moves with the mouse and the move list: pick a piece (the piece filter), drop it
// on a square, or choose a line of ValidBox; and the comment box. Every way ends in
// AddOrFollowMove; messages go through session.platform, redraws through session.view.
#pragma once

#include <string>
#include <string_view>

#include "core/session.h"

namespace qor {

enum class MouseButton { Left, Right, Middle };

// The modifier keys held, compared as a whole by the rules that use them.
struct Modifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool IsCtrlOnly() const { return ctrl && !shift && !alt; }
    bool operator==(const Modifiers&) const = default;
};

enum class PickOutcome {
    None,         // the right button (the window opens the pop-up menu)
    SetUpSquare,  // set-up mode: the window edits `square` as the set-up panel says, redraws
    // Full list rebuilt; "e4 : This square is empty" as the hint when no piece was picked,
    // else as a message.
    EmptySquare,
    NotItsTurn,  // full list rebuilt; message "e7 : Not its turn to move!"
    Picked,      // list narrowed to the piece's moves, pickedSquare set, list shown
    // A piece was picked (the list still narrowed) and the click is on a square it can
    // reach: the move is played as a drop there plays it, or, for a promotion, the message
    // of several options and the list stays narrowed to the promotions.
    Played,
    SeveralOptions,
};
struct PickResult {
    PickOutcome outcome = PickOutcome::None;
    Square square;
    std::string hint;  // a note for the board's strip, never a box
};

// BoardImageMouseDown at a board pixel. Uses app.whiteAtBottom of the last redraw. With
// exactly Ctrl held, a new move played by the click becomes a variation.
PickResult BoardMouseDown(Session& session, int x, int y, MouseButton button,
                          Modifiers modifiers = {});

enum class DropOutcome {
    Ignored,         // no piece picked, set-up mode, or the right button
    SameSquare,      // dropped where it was picked: nothing happens, the narrowed list stays
    OffBoard,        // "Please keep on the board"
    NotValid,        // "e2 to e5, this is not a valid move"; full list rebuilt
    Played,          // AddOrFollowMove, redraw, RebuildLegalMoves
    SeveralOptions,  // "There are several options available - please choose from the list"
};

// BoardImageMouseUp at a board pixel (not limited to the board). A king on file e dropped
// on file g or c castles whatever the drop rank. With exactly Ctrl held, a new move becomes
// a variation.
DropOutcome BoardMouseUp(Session& session, int x, int y, MouseButton button, Modifiers modifiers);

// Narrows the LegalMoveList (both forms) to the moves from the square, castling entries kept
// on e1 (White to move) and e8 (Black to move); rebuilds first when already narrowed. Marks
// the list narrowed, sets pickedSquare and shows the list (its MovesTitle then reads
// FilteredMovesTitle).
void FilterMovesFrom(Session& session, Square square);

// "2 moves from g1": the MovesTitle of a narrowed list.
std::string FilteredMovesTitle(int count, Square square);

// Choosing the ValidBox line `line` (mouse or Enter): the line back into a LegalMoveList
// entry, AddOrFollowMove, a new move as a variation when asVariation (exactly Ctrl at the
// press, or Ctrl+Enter), redraw, RebuildLegalMoves. Does nothing when there is no
// currentNode or the line is empty. FatalError "PlaySelected " + line when no entry fits.
void PlaySelected(Session& session, std::string_view line, bool asVariation);

// The LegalMoveList entry a displayed line stands for, or an empty text when none.
std::string EntryForLine(const Session& session, std::string_view line);

// Plays a LegalMoveList entry as every way of entry does: AddOrFollowMove, a newly created
// node made a variation when asVariation, redraw, RebuildLegalMoves.
void PlayEntry(Session& session, const std::string& entry, bool asVariation);

// ---- Comment box ---------------------------------------------------------------------------

// As much as a move's comment holds.
inline constexpr std::size_t kCommentLimit = decltype(MoveNode::Comment)::Capacity();

// CR, LF and FF become blanks and the text is cut to what a comment holds.
std::string CleanComment(std::string_view text);

// CommentMemoChange: the cleaned text into the current node's comment; modified.
void CommentChanged(Session& session, std::string_view text);

// CommentMemoKeyPress: modified while the stored comment is shorter than kCommentLimit,
// otherwise the default beep. Returns false when the limit is reached (the memo refuses
// the character itself).
bool CommentKeyPress(Session& session);

// ---- Other mouse actions -------------------------------------------------------------------

// A click on the form's background with a button other than the right one, while the board
// is enabled (FormMouseDown): RebuildLegalMoves. The window remembers LastFew1's check and
// applies it to LastFewBox at the following click.
void BackgroundClicked(Session& session);

// A click on a coordinate label while a game is active: RebuildLegalMoves.
void CoordinateLabelClicked(Session& session);

}  // namespace qor
