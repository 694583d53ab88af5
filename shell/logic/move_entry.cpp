/*
 * Turns mouse presses on the board and lines of the move list into moves of the game, and takes
 * the edits of the comment box. A press on a piece of the side to move narrows the legal move list
 * to that square and notes it in pickedSquare. The release, or a second press elsewhere, looks for
 * the one entry in that list which fits. Both ways, like a chosen line, end in PlayEntry, which
 * makes the move and rebuilds the list.
 */
#include "shell/logic/move_entry.h"

#include <algorithm>

#include "core/fatal_error.h"
#include "core/notation.h"
#include "core/refresh.h"
#include "game/game_tree.h"
#include "shell/logic/board_display.h"

namespace qor {

namespace {

// EntryForLine accepts this at the front of a displayed line in place of kNewMoveMarker.
constexpr char kWin9xMarker = '_';

// Files and ranks count from 1, so the empty Square, whose file is 0, is never on the board.
bool OnBoard(Square square) {
    return square.file >= 1 && square.file <= 8 && square.rank >= 1 && square.rank <= 8;
}

std::string NameOf(Square square) {
    return SquareName(square.file, square.rank);
}

// Entry positions (0-based): marker 0, blank 1, piece letter 2, from-square 3-4, separator 5,
// to-square 6-7; castling entries hold "O-O" from 3 on.
bool FromSquareIs(std::string_view entry, std::string_view square) {
    // After the marker and the blank, "Ng1-f3" has "g1" at 3 and "f3" at 6. The length test comes
    // first because substr throws when it starts beyond the end.
    return entry.size() >= 5 && entry.substr(3, 2) == square;
}
bool ToSquareIs(std::string_view entry, std::string_view square) {
    return entry.size() >= 8 && entry.substr(6, 2) == square;
}
bool IsCastlingEntry(std::string_view entry) {
    return entry.size() > 3 && entry[3] == 'O';
}
bool IsShortCastlingEntry(std::string_view entry) {
    // "O-O-O" begins with "O-O" as well, so the place after it must be the end or a blank. The
    // start is held to the entry's length so that substr cannot throw on a short entry.
    return entry.substr(std::min<std::size_t>(3, entry.size())).starts_with("O-O") &&
           (entry.size() == 6 || entry[6] == ' ');
}
bool IsLongCastlingEntry(std::string_view entry) {
    return entry.substr(std::min<std::size_t>(3, entry.size())).starts_with("O-O-O");
}

enum class CastlingDrop { None, Short, Long };

// A king on file e dropped on file g or c castles, whatever the drop rank, when it stands on
// its home square.
CastlingDrop CastlingDropOf(PieceCode piece, Square from, Square to) {
    const bool homeKing = (piece == piece::WhiteKing && from.rank == 1) ||
                          (piece == piece::BlackKing && from.rank == 8);
    if (!homeKing || from.file != 5) return CastlingDrop::None;
    if (to.file == 7) return CastlingDrop::Short;
    if (to.file == 3) return CastlingDrop::Long;
    return CastlingDrop::None;
}

// The entries of the (narrowed) list that a move of the piece on `from` to `to` stands for:
// how many, and the last of them.
struct DropMatch {
    // The entry stands for the move only when count is 1; with more it is merely the last that
    // fitted.
    int count = 0;
    std::string entry;
};
// Several entries fit when they differ only outside the two squares. Castling is looked up by its
// notation, since those entries name no squares.
DropMatch MatchDrop(const Session& session, Square from, Square to) {
    const CastlingDrop castling =
        CastlingDropOf(session.position.At(from.file, from.rank), from, to);
    const std::string fromName = NameOf(from);
    const std::string toName = NameOf(to);
    DropMatch match;
    for (const std::string& entry : session.app.legalMoves.longList) {
        bool fits = false;
        switch (castling) {
            case CastlingDrop::Short:
                fits = IsShortCastlingEntry(entry);
                break;
            case CastlingDrop::Long:
                fits = IsLongCastlingEntry(entry);
                break;
            case CastlingDrop::None:
                fits = FromSquareIs(entry, fromName) && ToSquareIs(entry, toName);
                break;
        }
        if (fits) {
            ++match.count;
            match.entry = entry;
        }
    }
    return match;
}

constexpr std::string_view kSeveralOptionsMessage =
    "There are several options available - please choose from the list";

}  // namespace

std::string FilteredMovesTitle(int count, Square square) {
    // Only 1 is singular: "1 move from e2", but "0 moves from e2".
    return std::to_string(count) + " move" + (count == 1 ? "" : "s") + " from " + NameOf(square);
}

void FilterMovesFrom(Session& session, Square square) {
    AppState& app = session.app;
    // A list already narrowed to another square holds none of this square's moves, so the full one
    // is needed before filtering.
    if (!app.legalMoves.isFullList) RebuildLegalMoves(session);
    LegalMoveList& list = app.legalMoves;
    const std::string name = NameOf(square);
    const Colour toMove = session.position.SideToMove();
    // Castling entries carry no from-square, so they are tied to the king's home square of the
    // side to move.
    const bool castlingSquare =
        (toMove == Colour::White && name == "e1") || (toMove == Colour::Black && name == "e8");

    LegalMoveList narrowed;
    for (std::size_t i = 0; i < list.longList.size(); ++i) {
        const std::string& entry = list.longList[i];
        if (FromSquareIs(entry, name) || (castlingSquare && IsCastlingEntry(entry))) {
            narrowed.longList.push_back(entry);
            // The two lists run in step by index, so an entry kept in one must be kept in the
            // other.
            if (i < list.shortList.size()) narrowed.shortList.push_back(list.shortList[i]);
        }
    }
    // Marks the list as belonging to a pick: BoardMouseDown trusts pickedSquare only while this is
    // false, and the next pick rebuilds the list first.
    narrowed.isFullList = false;
    list = std::move(narrowed);
    app.pickedSquare = square;
    session.view->ShowMoveList();
}

PickResult BoardMouseDown(Session& session, int x, int y, MouseButton button, Modifiers modifiers) {
    AppState& app = session.app;
    PickResult result;
    // Leaves an earlier pick and its narrowed list untouched.
    if (button == MouseButton::Right) return result;
    result.square = PixelToSquare(x, y, app.whiteAtBottom);
    if (app.setUpMode) {
        result.outcome = PickOutcome::SetUpSquare;
        return result;
    }
    // The earlier pick is copied before it is cleared below. A full list means that no pick is in
    // force, whatever pickedSquare still holds.
    const Square picked = app.legalMoves.isFullList ? Square{} : app.pickedSquare;
    app.pickedSquare = Square{};
    if (!app.gameActive || !OnBoard(result.square)) return result;

    const PieceCode piece = session.position.At(result.square.file, result.square.rank);
    const Colour toMove = session.position.SideToMove();
    // With a pick in force, a press on another piece of the same side is a new pick and not a
    // move.
    const bool ownPiece = piece != piece::Empty && IsWhitePiece(piece) == (toMove == Colour::White);
    // A click on a square the picked piece can reach moves it there, as a drop would; the
    // release that follows finds nothing picked.
    if (picked.file != 0 && !ownPiece) {
        // The list is still the one narrowed by the earlier press, as nothing has rebuilt it yet.
        const DropMatch match = MatchDrop(session, picked, result.square);
        if (match.count == 1) {
            PlayEntry(session, match.entry, modifiers.IsCtrlOnly());
            result.outcome = PickOutcome::Played;
            return result;
        }
        // The narrowed list stays in view so that the user can choose from it. With no match at
        // all the press is handled below like a first one.
        if (match.count > 1) {
            session.platform.ShowMessage(std::string(kSeveralOptionsMessage));
            result.outcome = PickOutcome::SeveralOptions;
            return result;
        }
    }
    if (piece == piece::Empty) {
        // Brings back the full list in place of one narrowed by an earlier pick.
        RebuildLegalMoves(session);
        result.outcome = PickOutcome::EmptySquare;
        // With nothing picked the click only gives the board the keyboard: the note goes
        // to the board's strip. After a pick it is a move that cannot be made, and says so.
        const std::string note = NameOf(result.square) + " : This square is empty";
        if (picked.file == 0)
            result.hint = note;
        else
            session.platform.ShowMessage(note);
    } else if (IsWhitePiece(piece) != (toMove == Colour::White)) {
        RebuildLegalMoves(session);
        session.platform.ShowMessage(NameOf(result.square) + " : Not its turn to move!");
        result.outcome = PickOutcome::NotItsTurn;
    } else {
        // Sets pickedSquare again, which is what lets the coming release act.
        FilterMovesFrom(session, result.square);
        result.outcome = PickOutcome::Picked;
    }
    return result;
}

DropOutcome BoardMouseUp(Session& session, int x, int y, MouseButton button, Modifiers modifiers) {
    AppState& app = session.app;
    const Square from = app.pickedSquare;
    // File 0 means that the press picked nothing, or already played its move, so this release has
    // nothing to do.
    if (button == MouseButton::Right || app.setUpMode || from.file == 0) {
        return DropOutcome::Ignored;
    }
    const Square to = PixelToSquare(x, y, app.whiteAtBottom);
    // The pick and the narrowed list both stay, so a click on a piece followed by a click on its
    // target also makes the move.
    if (to == from) return DropOutcome::SameSquare;
    if (!OnBoard(to)) {
        session.platform.ShowMessage("Please keep on the board");
        return DropOutcome::OffBoard;
    }

    const std::string fromName = NameOf(from);
    const std::string toName = NameOf(to);
    const DropMatch match = MatchDrop(session, from, to);
    if (match.count == 0) {
        session.platform.ShowMessage(fromName + " to " + toName + ", this is not a valid move");
        // The full list also ends the pick for the next press, which then starts afresh.
        RebuildLegalMoves(session);
        return DropOutcome::NotValid;
    }
    if (match.count > 1) {
        session.platform.ShowMessage(std::string(kSeveralOptionsMessage));
        return DropOutcome::SeveralOptions;
    }
    // Ctrl counts as it is held at the release, not at the press.
    PlayEntry(session, match.entry, modifiers.IsCtrlOnly());
    return DropOutcome::Played;
}

void PlayEntry(Session& session, const std::string& entryText, bool asVariation) {
    const std::string entry = entryText;  // the list it may come from is rebuilt below
    AddOrFollowMove(session, entry);
    AppState& app = session.app;
    // Only a move that has just been added becomes a variation. Following a move already in the
    // tree leaves its IsGameMove alone, even with Ctrl held.
    if (asVariation && !entry.empty() && entry[0] == kNewMoveMarker && app.currentNode != nullptr &&
        app.currentNode == app.lastAddedNode) {
        app.currentNode->IsGameMove = 0;
    }
    // Comes after the flag is set, so the redraw already sees the move as a variation.
    session.view->Redraw();
    RebuildLegalMoves(session);
}

std::string EntryForLine(const Session& session, std::string_view line) {
    std::string pattern = PatternFromDisplay(session, line, 2);
    if (!pattern.empty() && pattern[0] == kWin9xMarker) pattern[0] = kNewMoveMarker;
    for (const std::string& entry : session.app.legalMoves.longList) {
        // Under short algebraic the line is matched as a pattern; otherwise it must equal the
        // entry exactly. The first fit wins, and no fit gives an empty string.
        const bool fits =
            session.settings.shortAlgebraic ? MatchPattern(pattern, entry) : entry == pattern;
        if (fits) return entry;
    }
    return {};
}

void PlaySelected(Session& session, std::string_view line, bool asVariation) {
    if (line.empty() || session.app.currentNode == nullptr) return;
    const std::string entry = EntryForLine(session, line);
    // A chosen line that matches no legal move means that the display and the list have parted, so
    // it stops here and does not play a wrong move.
    if (entry.empty()) throw FatalError("PlaySelected " + std::string(line));
    PlayEntry(session, entry, asVariation);
}

std::string CleanComment(std::string_view text) {
    std::string result(text);
    // Each break becomes one blank, so the length stays the same and "\r\n" leaves two. The cut to
    // kCommentLimit follows.
    std::replace_if(
        result.begin(), result.end(), [](char c) { return c == '\r' || c == '\n' || c == '\f'; },
        ' ');
    if (result.size() > kCommentLimit) result.resize(kCommentLimit);
    return result;
}

void CommentChanged(Session& session, std::string_view text) {
    MoveNode* node = session.app.currentNode;
    // Without a current node the text is dropped and the game is not marked modified.
    if (node == nullptr) return;
    node->Comment = CleanComment(text);
    session.app.modified = true;
}

bool CommentKeyPress(Session& session) {
    const MoveNode* node = session.app.currentNode;
    // With no node the key is let through. At the limit it is refused with a beep, and modified
    // stays as it was.
    if (node == nullptr || node->Comment.size() < kCommentLimit) {
        session.app.modified = true;
        return true;
    }
    session.platform.Sound(Beep::Default);
    return false;
}

void BackgroundClicked(Session& session) {
    // Brings back the full list, which gives up a pick in force; without a game there are no moves
    // to list.
    if (session.app.gameActive) RebuildLegalMoves(session);
}

void CoordinateLabelClicked(Session& session) {
    if (session.app.gameActive) RebuildLegalMoves(session);
}

}  // namespace qor
